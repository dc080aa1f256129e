#pragma once
// The column-width algorithm a table uses: it gives the table's preferred widths and lays out
// its column positions.

#include "zarn/FastMalloc.h"

namespace Tessaron {

class RenderTable;

class TableLayout : public Zarn::FastAllocBase {
public:
    explicit TableLayout(RenderTable* table) : m_table(table) {}
    virtual ~TableLayout() = default;

    virtual void calcPrefWidths(int& minWidth, int& maxWidth) = 0;
    virtual void layout() = 0;

protected:
    RenderTable* m_table;
};

} // namespace Tessaron
