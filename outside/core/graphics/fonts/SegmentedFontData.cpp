// A custom font made of ranges of faces.

#include "core/graphics/fonts/SegmentedFontData.h"

#include "graphics/fonts/SimpleFontData.h"

#include <unicode/utf16.h>

namespace Tessaron {

SegmentedFontData::~SegmentedFontData() = default;

// Both ends of a range count as inside it.
bool SegmentedFontData::containsCharacter(UChar32 c) const {
    for (const FontDataRange& range : m_ranges) {
        if (range.from() <= c && c <= range.to())
            return true;
    }
    return false;
}

// Where ranges overlap, the one appended earlier wins. Null comes back when there are no ranges or
// when the chosen range stores a null face, so callers must allow for it.
const SimpleFontData* SegmentedFontData::fontDataForCharacter(UChar32 c) const {
    for (const FontDataRange& range : m_ranges) {
        if (range.from() <= c && c <= range.to())
            return range.fontData();
    }
    return m_ranges.isEmpty() ? nullptr : m_ranges[0].fontData();
}

bool SegmentedFontData::containsCharacters(const UChar* characters, int length) const {
    int i = 0;
    while (i < length) {
        UChar32 c;
        // U16_NEXT moves i past one or two code units, so a surrogate pair is tested as one
        // character. An empty text passes.
        U16_NEXT(characters, i, length, c);
        if (!containsCharacter(c))
            return false;
    }
    return true;
}

bool SegmentedFontData::isLoading() const {
    for (const FontDataRange& range : m_ranges) {
        // A range may hold a null face, which counts as loaded.
        if (range.fontData() && range.fontData()->isLoading())
            return true;
    }
    return false;
}

} // namespace Tessaron
