#include "document/rendering/FixedTableLayout.h"

#include "core/document/rendering/RenderBlock.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Tessaron {

namespace {

int clampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Entry `index` takes the kind and `value` of a width, keeping its own quirk flag.
void setEntry(Length& entry, const Length& width, int64_t value) {
    entry = Length(clampToInt(value), width.type(), entry.quirk());
}

} // namespace

int FixedTableLayout::bordersPaddingAndSpacing() const {
    int64_t sum = int64_t{m_table->borderLeft()} + m_table->borderRight();
    if (!m_table->collapseBorders())
        sum += int64_t{m_table->paddingLeft()} + m_table->paddingRight() +
               (int64_t{m_table->numEffCols()} + 1) * m_table->hBorderSpacing();
    return clampToInt(sum);
}

int FixedTableLayout::calcWidthArray(int) {
    int columns = m_table->numEffCols();
    m_width.resize(columns);
    for (auto& width : m_width)
        width = Length();

    int64_t usedWidth = 0;
    int column = 0;
    Length groupWidth;

    RenderObject* child = m_table->firstChild();
    while (child && child->isTableCol()) {
        auto col = static_cast<RenderTableCol*>(child);
        if (col->firstChild()) {
            groupWidth = col->styleWidth();
        } else {
            Length width = col->styleWidth();
            if (width.isAuto())
                width = groupWidth;
            int64_t effectiveWidth = width.isFixed() && width.value() > 0 ? width.value() : 0;
            bool counts = (width.isFixed() || width.isPercent()) && width.value() > 0;
            for (int span = col->span(); span > 0;) {
                int used;
                if (column >= columns) {
                    m_table->appendColumn(span);
                    ++columns;
                    m_width.append(Length());
                    used = span;
                } else {
                    if (span < m_table->spanOfEffCol(column)) {
                        m_table->splitColumn(column, span);
                        ++columns;
                        m_width.append(Length());
                    }
                    used = m_table->spanOfEffCol(column);
                }
                if (used < 1)
                    break;
                if (counts) {
                    setEntry(m_width[column], width, int64_t{width.value()} * used);
                    usedWidth += effectiveWidth * used;
                }
                span -= used;
                ++column;
            }
        }
        col->calcPrefWidths();

        RenderObject* next = child->firstChild();
        if (!next)
            next = child->nextSibling();
        if (!next && child->parent() && child->parent()->isTableCol()) {
            next = child->parent()->nextSibling();
            groupWidth = Length();
        }
        child = next;
    }

    RenderTableSection* section = m_table->header();
    if (!section)
        section = m_table->firstBody();
    if (!section)
        section = m_table->footer();
    if (section && !section->numRows())
        section = m_table->sectionBelow(section, true);
    if (!section)
        return clampToInt(usedWidth);

    RenderObject* firstRow = section->firstChild();
    column = 0;
    for (RenderObject* cellChild = firstRow ? firstRow->firstChild() : nullptr; cellChild;
         cellChild = cellChild->nextSibling()) {
        if (!cellChild->isTableCell())
            continue;
        auto cell = static_cast<RenderTableCell*>(cellChild);
        if (cell->prefWidthsDirty())
            cell->calcPrefWidths();
        Length width = cell->styleOrColWidth();
        int span = cell->colSpan();
        int64_t effectiveWidth = width.isFixed() && width.value() > 0 ? width.value() : 0;
        // A span that runs past the last column stops there. Spans near the int limit add up
        // past it, hence 64 bits.
        int64_t usedSpan = 0;
        for (; usedSpan < span && column < columns; ++column) {
            int effectiveSpan = m_table->spanOfEffCol(column);
            if (m_width[column].isAuto() && !width.isAuto()) {
                setEntry(m_width[column], width, int64_t{width.value()} * effectiveSpan / span);
                usedWidth += effectiveWidth * effectiveSpan / span;
            }
            usedSpan += effectiveSpan;
        }
    }
    return clampToInt(usedWidth);
}

void FixedTableLayout::calcPrefWidths(int& minWidth, int& maxWidth) {
    // The width array first: column elements may append or split columns, and the spacing
    // counts them all.
    int64_t used = calcWidthArray(0);
    int bps = bordersPaddingAndSpacing();
    used += bps;
    Length tableStyleWidth = m_table->styleWidth();
    int64_t tableWidth = tableStyleWidth.isFixed() ? int64_t{tableStyleWidth.value()} - bps : 0;
    minWidth = clampToInt(std::max(used, tableWidth));
    maxWidth = minWidth;
}

void FixedTableLayout::layout() {
    // A table narrower than its own borders and spacing has no room to share, not less.
    int64_t tableWidth =
        std::max<int64_t>(int64_t{m_table->width()} - bordersPaddingAndSpacing(), 0);
    int columns = std::min(static_cast<int>(m_width.size()), m_table->numEffCols());
    Zarn::Vector<int> calcWidth(columns);
    for (auto& width : calcWidth)
        width = 0;

    int numAuto = 0;
    int64_t autoSpan = 0;
    int64_t totalFixedWidth = 0;
    int64_t totalPercentWidth = 0;
    int64_t totalPercent = 0;
    for (int i = 0; i < columns; ++i) {
        const Length& width = m_width[i];
        if (width.isFixed()) {
            calcWidth[i] = width.value();
            totalFixedWidth += calcWidth[i];
        } else if (width.isPercent()) {
            calcWidth[i] = clampToInt(tableWidth * width.value() / (100 * Length::percentScale));
            totalPercentWidth += calcWidth[i];
            totalPercent += width.value();
        } else if (width.isAuto()) {
            ++numAuto;
            autoSpan += m_table->spanOfEffCol(i);
        }
    }

    int64_t spacing = m_table->hBorderSpacing();
    int64_t totalWidth = totalFixedWidth + totalPercentWidth;
    if (numAuto && totalWidth <= tableWidth) {
        // What fixed and percent columns leave goes to the auto columns by span; the last one
        // handled takes what integer division left over. Negative widths or spacing (which no
        // style holds) could lift it past the table's width, and its products past 64 bits.
        int64_t remaining = std::clamp<int64_t>(
            tableWidth - totalWidth - spacing * (autoSpan - numAuto), 0, INT_MAX);
        int lastAuto = 0;
        for (int i = 0; i < columns; ++i) {
            if (!m_width[i].isAuto())
                continue;
            int64_t span = m_table->spanOfEffCol(i);
            int64_t share = autoSpan > 0 ? remaining * span / autoSpan : 0;
            calcWidth[i] = clampToInt(share + spacing * (span - 1));
            remaining -= share;
            if (!remaining)
                break;
            lastAuto = i;
            autoSpan -= span;
        }
        if (remaining)
            calcWidth[lastAuto] = clampToInt(int64_t{calcWidth[lastAuto]} + remaining);
        // Usually the table's width. It falls short when the spacing inside spanned auto
        // columns did not fit (the remainder was raised to 0), and also when nothing was raised
        // but the shares ran out at 0 before a spanned column took its inner spacing (width 5,
        // collapsed borders, spacing 5, auto spans 1 and 2: widths 0 and 0). Either way the
        // spread below makes up what is missing, so that the total is the table's width.
        totalWidth = 0;
        for (int width : calcWidth)
            totalWidth += width;
    } else if (totalWidth != tableWidth) {
        // Fixed columns only ever grow; percent columns share what the fixed ones leave.
        if (totalFixedWidth > 0 && totalWidth < tableWidth && totalWidth > 0) {
            int64_t scaledFixed = 0;
            for (int i = 0; i < columns; ++i) {
                if (m_width[i].isFixed()) {
                    calcWidth[i] = clampToInt(int64_t{calcWidth[i]} * tableWidth / totalWidth);
                    scaledFixed += calcWidth[i];
                }
            }
            totalFixedWidth = scaledFixed;
        }
        if (totalPercent > 0) {
            // Scaled negative fixed widths (no style holds them) could lift it past the table's.
            int64_t left = std::clamp<int64_t>(tableWidth - totalFixedWidth, 0, INT_MAX);
            totalPercentWidth = 0;
            for (int i = 0; i < columns; ++i) {
                if (m_width[i].isPercent()) {
                    calcWidth[i] = clampToInt(int64_t{m_width[i].value()} * left / totalPercent);
                    totalPercentWidth += calcWidth[i];
                }
            }
        }
        totalWidth = totalFixedWidth + totalPercentWidth;
    }

    if (totalWidth < tableWidth && columns > 0) {
        // Spread the rest from the last column to the first.
        int64_t remaining = tableWidth - totalWidth;
        for (int left = columns; left > 0; --left) {
            int64_t share = remaining / left;
            remaining -= share;
            calcWidth[left - 1] = clampToInt(calcWidth[left - 1] + share);
        }
        calcWidth[columns - 1] = clampToInt(calcWidth[columns - 1] + remaining);
    }

    Zarn::Vector<int>& positions = m_table->columnPositions();
    int size = static_cast<int>(positions.size());
    int64_t position = 0;
    for (int i = 0; i < columns; ++i) {
        if (i < size)
            positions[i] = clampToInt(position);
        position += int64_t{calcWidth[i]} + spacing;
    }
    if (size > 0)
        positions[size - 1] = clampToInt(position);
}

} // namespace Tessaron
