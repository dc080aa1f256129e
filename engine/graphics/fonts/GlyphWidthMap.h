#pragma once
// GlyphWidthMap: the advance width of each glyph of one face, measured once. Widths of glyphs
// 0-255 live in the map itself; the rest in pages of 256 made on first use. A width of -1
// means "not yet measured"; every other value, NaN included, is a measurement.

#include "graphics/fonts/GlyphPage.h"
#include "zarn/FastMalloc.h"
#include "zarn/HashMap.h"
#include "zarn/Noncopyable.h"

namespace Tessaron {

class GlyphWidthMap : public Zarn::Noncopyable {
public:
    static constexpr float unmeasured = -1.0f;

    GlyphWidthMap() = default;
    ~GlyphWidthMap();

    float widthForGlyph(Glyph glyph) { return pageFor(glyph)->widths[glyph % pageSize]; }
    void setWidthForGlyph(Glyph glyph, float width) {
        pageFor(glyph)->widths[glyph % pageSize] = width;
    }

    struct GlyphWidthPage : public Zarn::FastAllocBase {
        float widths[256];
    };

    // The page of widths for a page number (glyph >> 8). Page 0 is reset to unmeasured and
    // marked filled, so it is asked for here only while it is not; another page is made,
    // unmeasured, on first use and returned unchanged afterwards.
    GlyphWidthPage* locatePageSlowCase(unsigned pageNumber);

private:
    static constexpr unsigned pageSize = 256;

    GlyphWidthPage* pageFor(Glyph glyph) {
        if (glyph < pageSize && m_filledPrimaryPage)
            return &m_primaryPage;
        return locatePageSlowCase(glyph / pageSize);
    }

    bool m_filledPrimaryPage = false;
    GlyphWidthPage m_primaryPage;
    Zarn::HashMap<int, GlyphWidthPage*>* m_pages = nullptr;
};

} // namespace Tessaron
