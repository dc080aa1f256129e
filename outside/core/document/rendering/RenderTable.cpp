/*
 * Keeps a table's effective columns in two arrays and finds the section that follows another from
 * head to foot. setEffectiveColumns() makes the positions one longer than the spans;
 * appendColumn() and splitColumn() grow both by one, which keeps that difference.
 */
#include "core/document/rendering/RenderBlock.h"

namespace Tessaron {

void RenderTable::setEffectiveColumns(const Zarn::Vector<int>& spans) {
    m_columnSpans.clear();
    for (int span : spans)
        m_columnSpans.append(span < 1 ? 1 : span);
    m_columnPositions.clear();
    m_columnPositions.resize(m_columnSpans.size() + 1);
    for (auto& position : m_columnPositions)
        position = 0;
}

void RenderTable::appendColumn(int span) {
    m_columnSpans.append(span < 1 ? 1 : span);
    m_columnPositions.append(0);
}

// With spans {3, 2}, splitColumn(0, 1) gives {1, 2, 2}: the total stays 5. A split that would
// leave either part empty is ignored.
void RenderTable::splitColumn(int column, int firstSpan) {
    if (column < 0 || column >= numEffCols() || firstSpan < 1 || firstSpan >= m_columnSpans[column])
        return;
    int rest = m_columnSpans[column] - firstSpan;
    m_columnSpans[column] = firstSpan;
    m_columnSpans.insert(column + 1, rest);
    m_columnPositions.append(0);
}

RenderTableSection* RenderTable::sectionBelow(const RenderTableSection* section,
                                              bool skipEmptySections) const {
    if (!section || section == m_foot)
        return nullptr;
    // The head may sit anywhere among the children, so from it the search starts at the first
    // child; the foot is held back until no body section is left.
    RenderObject* next = section == m_head ? firstChild() : section->nextSibling();
    for (; next; next = next->nextSibling()) {
        if (!next->isTableSection() || next == m_head || next == m_foot)
            continue;
        auto candidate = static_cast<RenderTableSection*>(next);
        if (!skipEmptySections || candidate->numRows())
            return candidate;
    }
    if (m_foot && (!skipEmptySections || m_foot->numRows()))
        return m_foot;
    return nullptr;
}

int RenderTableSection::numRows() const {
    int rows = 0;
    for (RenderObject* child = firstChild(); child; child = child->nextSibling())
        rows += child->isTableRow();
    return rows;
}

} // namespace Tessaron
