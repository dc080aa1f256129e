#pragma once
// Stand-in: the face base class with its questions and the glyph page tree's level.
// FontData: what every face a font can draw with answers, whether one face (SimpleFontData) or
// a custom font made of ranges (SegmentedFontData). The glyph page tree keeps the deepest tree
// level it has made a node at for each font data, so a prune can stop early.

#include "core/platform/text/StringImpl.h"
#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"

namespace Tessaron {

class SimpleFontData;

class FontData : public Zarn::FastAllocBase, public Zarn::Noncopyable {
public:
    FontData();
    virtual ~FontData();

    virtual const SimpleFontData* fontDataForCharacter(UChar32) const = 0;
    virtual bool containsCharacters(const UChar*, int length) const = 0;
    virtual bool isCustomFont() const = 0;
    virtual bool isLoading() const = 0;
    virtual bool isSegmented() const = 0;

    unsigned maxGlyphPageTreeLevel() const { return m_maxGlyphPageTreeLevel; }
    void setMaxGlyphPageTreeLevel(unsigned level) const { m_maxGlyphPageTreeLevel = level; }

private:
    // Kept by the glyph page tree, also for faces that are otherwise read-only.
    mutable unsigned m_maxGlyphPageTreeLevel = 0;
};

} // namespace Tessaron
