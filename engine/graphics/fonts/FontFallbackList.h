#pragma once
// FontFallbackList: the faces a font has realized so far, in family order, and where its glyph
// lookups last ended in each page. Shared by every copy of a font; `invalidate` starts it afresh.

#include "core/graphics/fonts/FontSelector.h"
#include "core/platform/text/StringImpl.h"
#include "zarn/FastMalloc.h"
#include "zarn/HashMap.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

#include <utility>

namespace Tessaron {

class Font;
class FontData;
class FontPlatformData;
class GlyphPageTreeNode;
class SimpleFontData;

class FontFallbackList : public Zarn::RefCounted<FontFallbackList>, public Zarn::FastAllocBase {
public:
    static Zarn::PassRefPtr<FontFallbackList> create() {
        return Zarn::adoptRef(new FontFallbackList);
    }
    ~FontFallbackList();

    void invalidate(Zarn::PassRefPtr<FontSelector>);
    // Hands every realized face that is not a custom font back to the font cache.
    void releaseFontData();

    // The realized font at the index, realizing the next family when the index is the next one
    // (callers walk indices upwards); null once the families are exhausted.
    const FontData* fontDataAt(const Font*, unsigned index) const;
    const FontData* fontDataForCharacters(const Font*, const UChar*, int length) const;
    void setPlatformFont(const FontPlatformData&);

    bool isFixedPitch(const Font* font) const {
        if (m_pitch == UnknownPitch)
            determinePitch(font);
        return m_pitch == FixedPitch;
    }
    void determinePitch(const Font*) const;

    bool loadingCustomFonts() const { return m_loadingCustomFonts; }
    FontSelector* fontSelector() const { return m_fontSelector.get(); }
    unsigned generation() const { return m_generation; }
    unsigned realizedCount() const { return static_cast<unsigned>(m_fontList.size()); }

private:
    friend class Font;
    enum Pitch { UnknownPitch, FixedPitch, VariablePitch };

    FontFallbackList();

    // Where the last lookup in a page ended; page 0 is kept apart since 0 is the map's empty key.
    GlyphPageTreeNode* pageNode(unsigned pageNumber) const {
        return pageNumber ? m_pageNodes.get(static_cast<int>(pageNumber)) : m_pageZeroNode;
    }
    void setPageNode(unsigned pageNumber, GlyphPageTreeNode* node) const {
        if (pageNumber)
            m_pageNodes.set(static_cast<int>(pageNumber), node);
        else
            m_pageZeroNode = node;
    }

    // Realized fonts with their custom-font flag; index 0 is the primary font.
    mutable Zarn::Vector<std::pair<const FontData*, bool>, 1> m_fontList;
    mutable Zarn::HashMap<int, GlyphPageTreeNode*> m_pageNodes;
    mutable GlyphPageTreeNode* m_pageZeroNode = nullptr;
    mutable const SimpleFontData* m_cachedPrimarySimpleFontData = nullptr;
    Zarn::RefPtr<FontSelector> m_fontSelector;
    mutable int m_familyIndex = 0;
    mutable int m_pitch = UnknownPitch;
    mutable bool m_loadingCustomFonts = false;
    unsigned m_generation;
};

} // namespace Tessaron
