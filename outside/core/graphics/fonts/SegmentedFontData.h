#pragma once
// Stand-in: the custom font of ranges, as the font code and the glyph page tree read it.
// SegmentedFontData: a custom font put together from faces that each serve a range of
// characters, in the order the ranges were declared. It does not own the faces.

#include "core/graphics/fonts/FontData.h"
#include "zarn/Vector.h"

namespace Tessaron {

class FontDataRange {
public:
    FontDataRange(UChar32 from, UChar32 to, const SimpleFontData* fontData)
        : m_from(from), m_to(to), m_fontData(fontData) {}

    UChar32 from() const { return m_from; }
    UChar32 to() const { return m_to; }
    const SimpleFontData* fontData() const { return m_fontData; }

private:
    UChar32 m_from;
    UChar32 m_to;
    const SimpleFontData* m_fontData;
};

class SegmentedFontData final : public FontData {
public:
    SegmentedFontData() = default;
    ~SegmentedFontData() override;

    void appendRange(const FontDataRange& range) { m_ranges.append(range); }
    unsigned numRanges() const { return static_cast<unsigned>(m_ranges.size()); }
    const FontDataRange& rangeAt(unsigned i) const { return m_ranges[i]; }

    // The face of the first range holding the character, else that of the first range.
    const SimpleFontData* fontDataForCharacter(UChar32) const override;
    // True when every character of the text lies in some range.
    bool containsCharacters(const UChar*, int length) const override;
    bool isCustomFont() const override { return true; }
    bool isLoading() const override;
    bool isSegmented() const override { return true; }

private:
    bool containsCharacter(UChar32) const;

    Zarn::Vector<FontDataRange, 1> m_ranges;
};

} // namespace Tessaron
