#pragma once
// Stand-in: a face record for a fixed-cell backend: a cell size and a coverage set, no font file.
// FontPlatformData: the platform's record of one concrete face. The coverage set says which
// characters the face has and under which glyph ids.
//
// Cells: a face of rounded pixel size n has cells of n / 2 × n (so an 8 × 16 cell is size 16).
// Sizes are rounded to whole pixels and clamped to [0, maxCellSize]; NaN counts as 0.

#include "core/platform/text/StringImpl.h"
#include "platform/text/AtomicString.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

#include <cstdint>

namespace Tessaron {

class FontDescription;

// Which characters a face has: ordered, disjoint ranges of code points, each mapped to
// consecutive glyph ids. Glyph 0 is "no glyph", so no range maps a character to it.
class FontCoverage : public Zarn::RefCounted<FontCoverage>, public Zarn::FastAllocBase {
public:
    static Zarn::PassRefPtr<FontCoverage> create() { return Zarn::adoptRef(new FontCoverage); }

    // Printable ASCII, the Latin-1 letters and signs and the zero width space, as a console
    // bitmap font has them; each glyph id is the code point (the zero width space is 0x100).
    static FontCoverage* basic();

    // Adds first..last with glyphs firstGlyph, firstGlyph + 1, ... Refuses (false) an empty or
    // reversed range, one beyond U+10FFFF, glyph 0, glyph ids past 0xFFFF, and overlaps.
    bool addRange(UChar32 first, UChar32 last, uint16_t firstGlyph);

    // The glyph of c, or 0 when the face does not have it.
    uint16_t glyphForCharacter(UChar32 c) const;

private:
    FontCoverage() = default;

    struct Range {
        UChar32 first;
        UChar32 last;
        uint16_t firstGlyph;
    };
    Zarn::Vector<Range> m_ranges;
};

// The backend's cell record: cell width, then cell height, then what the cells can show.
class FontCellRecord : public Zarn::RefCounted<FontCellRecord>, public Zarn::FastAllocBase {
public:
    static Zarn::PassRefPtr<FontCellRecord> create(int cellWidth, int cellHeight,
                                                   FontCoverage* coverage) {
        return Zarn::adoptRef(new FontCellRecord(cellWidth, cellHeight, coverage));
    }

    int cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }
    FontCoverage* coverage() const { return m_coverage.get(); }

private:
    FontCellRecord(int cellWidth, int cellHeight, FontCoverage* coverage)
        : m_cellWidth(cellWidth), m_cellHeight(cellHeight), m_coverage(coverage) {}

    int m_cellWidth;
    int m_cellHeight;
    Zarn::RefPtr<FontCoverage> m_coverage;
};

class FontPlatformData {
public:
    static constexpr int maxCellSize = 4096;

    // No cell and no coverage: a face that has nothing.
    FontPlatformData() = default;
    // A face of the family at the description's specified size, with the basic coverage. The
    // specified size, not the computed one, is what a small-caps companion changes.
    FontPlatformData(const FontDescription&, const AtomicString& family);
    // A face of the given size and coverage (null: the basic coverage).
    FontPlatformData(float size, bool fixedPitch, FontCoverage* = nullptr,
                     const AtomicString& family = AtomicString());

    const AtomicString& family() const { return m_family; }
    // The rounded, clamped pixel size.
    float size() const { return m_size; }
    bool isFixedPitch() const { return m_fixedPitch; }

    // An untyped handle the platform may hang on the record; the backend never reads it.
    void* font() const { return m_font; }
    void setFont(void* font) { m_font = font; }

    // Bold and italic that the backend makes from a face that has neither (downloaded fonts).
    bool syntheticBold() const { return m_syntheticBold; }
    void setSyntheticBold(bool bold) { m_syntheticBold = bold; }
    bool syntheticOblique() const { return m_syntheticOblique; }
    void setSyntheticOblique(bool oblique) { m_syntheticOblique = oblique; }

    const FontCellRecord* cell() const { return m_cell.get(); }
    int cellWidth() const { return m_cell ? m_cell->cellWidth() : 0; }
    int cellHeight() const { return m_cell ? m_cell->cellHeight() : 0; }
    uint16_t glyphForCharacter(UChar32 c) const {
        return m_cell ? m_cell->coverage()->glyphForCharacter(c) : 0;
    }

    bool operator==(const FontPlatformData&) const;

private:
    void init(float size, FontCoverage*);

    AtomicString m_family;
    float m_size = 0;
    bool m_fixedPitch = false;
    void* m_font = nullptr;
    Zarn::RefPtr<FontCellRecord> m_cell;
    bool m_syntheticBold = false;
    bool m_syntheticOblique = false;
};

} // namespace Tessaron
