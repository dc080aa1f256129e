#pragma once
// Fixed table layout: column widths come from the column elements and the first row's cells
// only, and the table's width is spread over fixed, percent and auto columns without looking at
// any other content. Arithmetic runs in 64 bits and each result is clamped to int, so huge
// widths saturate instead of wrapping.

#include "core/graphics/Length.h"
#include "document/rendering/TableLayout.h"
#include "zarn/Vector.h"

namespace Tessaron {

class FixedTableLayout final : public TableLayout {
public:
    explicit FixedTableLayout(RenderTable* table) : TableLayout(table) {}

    // Fills the width array, one entry per effective column, and gives the width the fixed
    // entries use. The argument is not used.
    int calcWidthArray(int tableWidth);
    // Both are the same: the used width plus borders, paddings and spacing, at least the
    // table's own fixed width.
    void calcPrefWidths(int& minWidth, int& maxWidth) override;
    void layout() override;

    const Zarn::Vector<Length>& widths() const { return m_width; }

private:
    int bordersPaddingAndSpacing() const;

    Zarn::Vector<Length> m_width;
};

} // namespace Tessaron
