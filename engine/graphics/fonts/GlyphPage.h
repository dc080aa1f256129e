#pragma once
// GlyphPage: the glyphs of 256 consecutive characters and the face that draws each one, shared
// by reference between glyph page tree nodes that map the page the same way.

#include "core/platform/text/StringImpl.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

#include <cstdint>

namespace Tessaron {

class GlyphPageTreeNode;
class SimpleFontData;

// Glyph ids are 16-bit; glyph 0 means no glyph.
using Glyph = uint16_t;

struct GlyphData {
    Glyph glyph = 0;
    const SimpleFontData* fontData = nullptr;
};

class GlyphPage : public Zarn::RefCounted<GlyphPage>, public Zarn::FastAllocBase {
public:
    static constexpr unsigned size = 256;

    static Zarn::PassRefPtr<GlyphPage> create(GlyphPageTreeNode* owner) {
        return Zarn::adoptRef(new GlyphPage(owner));
    }

    GlyphData glyphDataForCharacter(UChar32 c) const { return glyphDataForIndex(c % size); }
    GlyphData glyphDataForIndex(unsigned index) const {
        return GlyphData{m_glyphs[index], m_glyphFontData[index]};
    }
    Glyph glyphAt(unsigned index) const { return m_glyphs[index]; }
    const SimpleFontData* fontDataForCharacter(UChar32 c) const {
        return m_glyphFontData[c % size];
    }

    // An entry is a pair: setting one writes both halves.
    void setGlyphDataForIndex(unsigned index, Glyph glyph, const SimpleFontData* fontData) {
        m_glyphs[index] = glyph;
        m_glyphFontData[index] = fontData;
    }
    void setGlyphDataForIndex(unsigned index, const GlyphData& data) {
        setGlyphDataForIndex(index, data.glyph, data.fontData);
    }
    void clearForIndex(unsigned index) { setGlyphDataForIndex(index, 0, nullptr); }

    void copyFrom(const GlyphPage& other);
    void clear();

    GlyphPageTreeNode* owner() const { return m_owner; }

    // Sets entries offset .. offset + length - 1 from UTF-16 text of those characters (one unit
    // each, or two each when the buffer holds twice as many units) to the face's glyph and the
    // face, or to (0, null). True when at least one glyph was found. Provided by the platform.
    bool fill(unsigned offset, unsigned length, const UChar* buffer, unsigned bufferLength,
              const SimpleFontData*);

private:
    explicit GlyphPage(GlyphPageTreeNode* owner) : m_owner(owner) {}

    Glyph m_glyphs[size] = {};
    const SimpleFontData* m_glyphFontData[size] = {};
    GlyphPageTreeNode* m_owner;
};

inline void GlyphPage::copyFrom(const GlyphPage& other) {
    for (unsigned i = 0; i < size; ++i) {
        m_glyphs[i] = other.m_glyphs[i];
        m_glyphFontData[i] = other.m_glyphFontData[i];
    }
}

inline void GlyphPage::clear() {
    for (unsigned i = 0; i < size; ++i)
        clearForIndex(i);
}

} // namespace Tessaron
