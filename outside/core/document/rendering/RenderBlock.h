#pragma once
// Stand-in: blocks with children and lines, numbered list items and table shells; no layout.
// List items number themselves among their siblings; tables, sections and rows are blocks here
// that are no block flow, which is all the units tell them apart by. The table shells hold what
// the fixed table layout reads (columns and spans, sections, spacing), as tests set them.

#include "core/document/rendering/RenderBox.h"
#include "document/rendering/RenderLineBoxList.h"
#include "document/rendering/RenderObjectChildList.h"

namespace Tessaron {

class RenderBlock : public RenderBox {
public:
    explicit RenderBlock(Node* node) : RenderBox(node) { setDisplay(DisplayBlock); }

    const char* renderName() const override { return "RenderBlock"; }
    bool isRenderBlock() const override { return true; }
    bool isBlockFlow() const override { return true; }

    RenderObjectChildList* virtualChildren() override { return &m_children; }
    RenderObjectChildList* children() { return &m_children; }
    RenderLineBoxList* virtualLineBoxes() override { return &m_lineBoxes; }
    RenderLineBoxList* lineBoxes() { return &m_lineBoxes; }

    void dirtyLinesFromChangedChild(RenderObject* child) override {
        m_lineBoxes.dirtyLinesFromChangedChild(this, child);
    }
    void paint(PaintInfo&, int tx, int ty) override;

protected:
    void willBeDestroyed() override;

private:
    RenderObjectChildList m_children;
    RenderLineBoxList m_lineBoxes;
};

class RenderListItem : public RenderBlock {
public:
    explicit RenderListItem(Node* node) : RenderBlock(node) { setDisplay(DisplayListItem); }

    const char* renderName() const override { return "RenderListItem"; }
    bool isListItem() const override { return true; }

    // The number shown: one more than the list items before it among its siblings, unless an
    // explicit value is set; worked out again after `updateValue`.
    int value() const;
    void setExplicitValue(int value) {
        m_explicitValue = value;
        m_hasExplicitValue = true;
    }
    // The number may have changed: work it out again when next asked.
    void updateValue();
    int updateValueCalls() const { return m_updateValueCalls; }

private:
    mutable int m_value = 0;
    mutable bool m_isValueUpToDate = false;
    bool m_hasExplicitValue = false;
    int m_explicitValue = 0;
    int m_updateValueCalls = 0;
};

class RenderTableSection;

// A table as its layout algorithms see it: effective columns (each standing for a span of
// columns), the column positions (one more than the columns), borders, spacing and sections.
class RenderTable : public RenderBlock {
public:
    explicit RenderTable(Node* node) : RenderBlock(node) { setDisplay(DisplayTable); }
    const char* renderName() const override { return "RenderTable"; }
    bool isTable() const override { return true; }
    bool isBlockFlow() const override { return false; }

    int numEffCols() const { return static_cast<int>(m_columnSpans.size()); }
    // 0 past the last column.
    int spanOfEffCol(int column) const {
        return column >= 0 && column < numEffCols() ? m_columnSpans[column] : 0;
    }
    // Starts over with one effective column per span (each at least 1).
    void setEffectiveColumns(const Zarn::Vector<int>& spans);
    // A new last column of `span`.
    void appendColumn(int span);
    // Column `column` keeps `firstSpan`; a new column after it takes the rest of its span.
    void splitColumn(int column, int firstSpan);
    Zarn::Vector<int>& columnPositions() { return m_columnPositions; }

    short hBorderSpacing() const { return m_hBorderSpacing; }
    void setHBorderSpacing(short spacing) { m_hBorderSpacing = spacing; }
    bool collapseBorders() const { return m_collapseBorders; }
    void setCollapseBorders(bool collapse) { m_collapseBorders = collapse; }

    RenderTableSection* header() const { return m_head; }
    RenderTableSection* firstBody() const { return m_firstBody; }
    RenderTableSection* footer() const { return m_foot; }
    void setSections(RenderTableSection* head, RenderTableSection* firstBody,
                     RenderTableSection* foot) {
        m_head = head;
        m_firstBody = firstBody;
        m_foot = foot;
    }
    // The next section down in display order (the head first, the foot last), optionally
    // passing over sections without rows.
    RenderTableSection* sectionBelow(const RenderTableSection*, bool skipEmptySections) const;

private:
    Zarn::Vector<int> m_columnSpans;
    Zarn::Vector<int> m_columnPositions;
    short m_hBorderSpacing = 0;
    bool m_collapseBorders = false;
    RenderTableSection* m_head = nullptr;
    RenderTableSection* m_firstBody = nullptr;
    RenderTableSection* m_foot = nullptr;
};

class RenderTableSection : public RenderBlock {
public:
    explicit RenderTableSection(Node* node) : RenderBlock(node) {}
    const char* renderName() const override { return "RenderTableSection"; }
    bool isRenderBlock() const override { return false; }
    bool isTableSection() const override { return true; }
    bool isBlockFlow() const override { return false; }
    // Rows are the section's children here.
    int numRows() const;
};

class RenderTableRow : public RenderBlock {
public:
    explicit RenderTableRow(Node* node) : RenderBlock(node) {}
    const char* renderName() const override { return "RenderTableRow"; }
    bool isRenderBlock() const override { return false; }
    bool isTableRow() const override { return true; }
    bool isBlockFlow() const override { return false; }
};

// A column or, with column children, a column group.
class RenderTableCol : public RenderBlock {
public:
    explicit RenderTableCol(Node* node, int span = 1) : RenderBlock(node) { setSpan(span); }
    const char* renderName() const override { return "RenderTableCol"; }
    bool isRenderBlock() const override { return false; }
    bool isBlockFlow() const override { return false; }
    bool isTableCol() const override { return true; }

    int span() const { return m_span; }
    void setSpan(int span) { m_span = span < 1 ? 1 : span; }
    void calcPrefWidths() {
        ++m_prefWidthsCalls;
        setPrefWidthsDirty(false, false);
    }
    int prefWidthsCalls() const { return m_prefWidthsCalls; }

private:
    int m_span = 1;
    int m_prefWidthsCalls = 0;
};

class RenderTableCell : public RenderBlock {
public:
    explicit RenderTableCell(Node* node, int colSpan = 1) : RenderBlock(node) {
        setColSpan(colSpan);
    }
    const char* renderName() const override { return "RenderTableCell"; }
    bool isBlockFlow() const override { return false; }
    bool isTableCell() const override { return true; }

    int colSpan() const { return m_colSpan; }
    void setColSpan(int span) { m_colSpan = span < 1 ? 1 : span; }
    // The cell's own width, or the width of the column it starts in when its own is auto.
    Length styleOrColWidth() const { return styleWidth().isAuto() ? m_colWidth : styleWidth(); }
    void setColWidth(Length width) { m_colWidth = width; }
    void calcPrefWidths() {
        ++m_prefWidthsCalls;
        setPrefWidthsDirty(false, false);
    }
    int prefWidthsCalls() const { return m_prefWidthsCalls; }

private:
    int m_colSpan = 1;
    Length m_colWidth;
    int m_prefWidthsCalls = 0;
};

} // namespace Tessaron
