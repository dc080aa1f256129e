// The fixed-cell backend's face record and its coverage sets.

#include "core/graphics/fonts/FontPlatformData.h"

#include "graphics/fonts/FontDescription.h"

#include <cmath>

namespace Tessaron {

FontCoverage* FontCoverage::basic() {
    static FontCoverage* coverage = [] {
        FontCoverage* c = new FontCoverage;
        c->addRange(0x20, 0x7E, 0x20);
        c->addRange(0xA0, 0xFF, 0xA0);
        c->addRange(0x200B, 0x200B, 0x100);
        return c;
    }();
    return coverage;
}

bool FontCoverage::addRange(UChar32 first, UChar32 last, uint16_t firstGlyph) {
    if (first < 0 || last > 0x10FFFF || first > last || !firstGlyph)
        return false;
    // The last glyph id must fit in 16 bits: 17 characters from glyph 0xFFF0 would end at 0x10000
    // and are refused.
    if (static_cast<int64_t>(firstGlyph) + (last - first) > 0xFFFF)
        return false;
    size_t position = 0;
    // Stops at the first range that ends at or after `first`, the only one that needs checking for
    // overlap. Inserting there keeps the ranges sorted, which the binary search in
    // glyphForCharacter depends on. Against 0x20-0x7E and 0xA0-0xFF, adding 0x90-0xA0 stops at the
    // second range and is refused.
    while (position < m_ranges.size() && m_ranges[position].last < first)
        ++position;
    if (position < m_ranges.size() && m_ranges[position].first <= last)
        return false;
    m_ranges.insert(position, Range{first, last, firstGlyph});
    return true;
}

// Binary search over the half-open span [low, high); an empty set falls straight through to 0.
uint16_t FontCoverage::glyphForCharacter(UChar32 c) const {
    size_t low = 0;
    size_t high = m_ranges.size();
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        const Range& range = m_ranges[middle];
        if (c < range.first)
            high = middle;
        else if (c > range.last)
            low = middle + 1;
        else
            return static_cast<uint16_t>(range.firstGlyph + (c - range.first));
    }
    return 0;
}

FontPlatformData::FontPlatformData(const FontDescription& description, const AtomicString& family)
    : m_family(family), m_fixedPitch(true) {
    init(description.specifiedSize(), nullptr);
}

FontPlatformData::FontPlatformData(float size, bool fixedPitch, FontCoverage* coverage,
                                   const AtomicString& family)
    : m_family(family), m_fixedPitch(fixedPitch) {
    init(size, coverage);
}

// NaN and the limits are dealt with before the cast, since converting an out-of-range float to int
// is undefined. Size 15.5 rounds to 16 and gives 8 × 16 cells; 15 gives 7 × 15, as the halving
// drops the remainder.
void FontPlatformData::init(float size, FontCoverage* coverage) {
    float rounded = std::isnan(size) ? 0 : std::round(size);
    int pixels = static_cast<int>(std::fmin(std::fmax(rounded, 0.0f), maxCellSize));
    m_size = static_cast<float>(pixels);
    m_cell =
        FontCellRecord::create(pixels / 2, pixels, coverage ? coverage : FontCoverage::basic());
}

// Each record creates its own cell, so cells are compared by dimensions and coverage, not by
// address. Coverage is compared by pointer: two sets with the same ranges still make records
// unequal.
bool FontPlatformData::operator==(const FontPlatformData& other) const {
    return m_family == other.m_family && m_size == other.m_size &&
           m_fixedPitch == other.m_fixedPitch && m_font == other.m_font &&
           m_syntheticBold == other.m_syntheticBold &&
           m_syntheticOblique == other.m_syntheticOblique && cellWidth() == other.cellWidth() &&
           cellHeight() == other.cellHeight() &&
           (m_cell ? m_cell->coverage() : nullptr) ==
               (other.m_cell ? other.m_cell->coverage() : nullptr);
}

} // namespace Tessaron
