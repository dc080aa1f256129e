// The generic half of a face: its space and zero-width glyphs, its character widths and its
// teardown.

#include "graphics/fonts/SimpleFontData.h"

#include "core/graphics/fonts/FontCache.h"
#include "graphics/fonts/GlyphPageTreeNode.h"

#include <cmath>

namespace Tessaron {

SimpleFontData::SimpleFontData(const FontPlatformData& platformData, bool customFont, bool loading,
                               SVGFontData*)
    : m_platformData(platformData), m_isCustomFont(customFont), m_isLoading(loading) {
    platformInit();
    platformGlyphInit();
    platformCharWidthInit();
}

SimpleFontData::~SimpleFontData() {
    platformDestroy();
    if (m_isCustomFont) {
        // Nobody else knows the companion a custom font made for itself.
        delete m_smallCapsFontData;
    } else {
        // The font cache adopts the companion it did not make and deletes it.
        if (m_smallCapsFontData)
            fontCache()->releaseFontData(m_smallCapsFontData);
        GlyphPageTreeNode::pruneTreeFontData(this);
    }
    // The width map and then the platform record go with the members.
}

void SimpleFontData::platformGlyphInit() {
    GlyphPage* page = GlyphPageTreeNode::getRootChild(this, 0)->page();
    if (!page) {
        m_spaceGlyph = 0;
        m_spaceWidth = 0;
        m_adjustedSpaceWidth = 0;
        determinePitch();
    } else {
        m_spaceGlyph = page->glyphAt(' ');
        m_spaceWidth = widthForGlyph(m_spaceGlyph);
        determinePitch();
        m_adjustedSpaceWidth = m_treatAsFixedPitch ? ceilf(m_spaceWidth) : roundf(m_spaceWidth);

        // Page 0 maps the control characters to the zero width space, which must not advance,
        // unless the face draws it with its space glyph.
        Glyph zeroWidthSpaceGlyph = page->glyphAt(0);
        if (zeroWidthSpaceGlyph && zeroWidthSpaceGlyph != m_spaceGlyph)
            m_glyphToWidthMap.setWidthForGlyph(zeroWidthSpaceGlyph, 0);
    }
    m_missingGlyphData = GlyphData{0, this};
}

void SimpleFontData::initCharWidths() {
    GlyphPage* page = GlyphPageTreeNode::getRootChild(this, 0)->page();
    if (!(m_avgCharWidth > 0) && page) {
        if (Glyph digitZeroGlyph = page->glyphAt('0'))
            m_avgCharWidth = widthForGlyph(digitZeroGlyph);
    }
    if (!(m_avgCharWidth > 0))
        m_avgCharWidth = m_xHeight;
    if (!(m_maxCharWidth > 0))
        m_maxCharWidth = std::fmax(static_cast<float>(m_ascent), m_avgCharWidth);
}

} // namespace Tessaron
