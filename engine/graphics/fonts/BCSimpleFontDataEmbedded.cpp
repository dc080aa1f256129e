// The fixed-cell backend of a face: every glyph is one cell wide, and the metrics follow from
// the cell height.

#include "graphics/fonts/SimpleFontData.h"

#include "graphics/fonts/FontDescription.h"

namespace Tessaron {

// Runs first in the constructor, because platformWidthForGlyph answers the space width set here
// whatever the glyph, so it must be in place before the later steps ask for widths.
void SimpleFontData::platformInit() {
    int cellHeight = m_platformData.cellHeight();
    m_ascent = cellHeight + 5;
    m_descent = 2;
    m_lineSpacing = cellHeight;
    m_lineGap = 4;
    m_xHeight = static_cast<float>(cellHeight);
    m_spaceWidth = static_cast<float>(m_platformData.cellWidth());
}

void SimpleFontData::platformCharWidthInit() {
    // Zero counts as unknown in initCharWidths, which then takes the width of '0' or else the
    // x-height, and for the maximum the larger of ascent and average.
    m_avgCharWidth = 0;
    m_maxCharWidth = 0;
    initCharWidths();
}

void SimpleFontData::determinePitch() {
    m_treatAsFixedPitch = m_platformData.isFixedPitch();
}

void SimpleFontData::platformDestroy() {}

float SimpleFontData::platformWidthForGlyph(Glyph) const {
    return m_spaceWidth;
}

bool SimpleFontData::containsCharacters(const UChar*, int) const {
    return false;
}

SimpleFontData* SimpleFontData::smallCapsFontData(const FontDescription& fontDescription) const {
    // Made once: the first caller's description settles the face, and later ones are not looked
    // at.
    if (!m_smallCapsFontData) {
        FontDescription description = fontDescription;
        description.setSpecifiedSize(0.7f * description.computedSize());
        FontPlatformData platformData(description, description.family().family());
        m_smallCapsFontData = new SimpleFontData(platformData);
    }
    return m_smallCapsFontData;
}

} // namespace Tessaron
