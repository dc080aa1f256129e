#pragma once
// GlyphBuffer: the glyphs of a run ready to draw: for each, its face, its id and its advance.
// Ordinary runs fit the inline room and allocate nothing.

#include "core/graphics/geometry/FloatSize.h"
#include "graphics/fonts/GlyphPage.h"
#include "zarn/Vector.h"

#include <utility>

namespace Tessaron {

class SimpleFontData;

class GlyphBuffer {
public:
    static constexpr size_t inlineCapacity = 2048;

    bool isEmpty() const { return m_fontData.isEmpty(); }
    int size() const { return static_cast<int>(m_fontData.size()); }

    // Empties the buffer and gives back any heap storage.
    void clear() {
        m_fontData.clear();
        m_glyphs.clear();
        m_advances.clear();
    }

    const SimpleFontData* fontDataAt(int index) const { return m_fontData[index]; }
    Glyph glyphAt(int index) const { return m_glyphs[index]; }
    float advanceAt(int index) const { return m_advances[index].width(); }

    void add(Glyph glyph, const SimpleFontData* fontData, float width) {
        m_fontData.append(fontData);
        m_glyphs.append(glyph);
        m_advances.append(FloatSize(width, 0));
    }

    void swap(int index1, int index2) {
        std::swap(m_fontData[index1], m_fontData[index2]);
        std::swap(m_glyphs[index1], m_glyphs[index2]);
        std::swap(m_advances[index1], m_advances[index2]);
    }

private:
    Zarn::Vector<const SimpleFontData*, inlineCapacity> m_fontData;
    Zarn::Vector<Glyph, inlineCapacity> m_glyphs;
    Zarn::Vector<FloatSize, inlineCapacity> m_advances;
};

} // namespace Tessaron
