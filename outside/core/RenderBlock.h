#pragma once
// Block renderers (stand-in): a block keeps its children and, when they are inline, its lines.
// List items number themselves among their siblings; tables, sections and rows are blocks here
// that are no block flow, which is all the units tell them apart by.

#include "core/RenderBox.h"
#include "document/RenderLineBoxList.h"
#include "document/RenderObjectChildList.h"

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

class RenderTable : public RenderBlock {
public:
    explicit RenderTable(Node* node) : RenderBlock(node) { setDisplay(DisplayTable); }
    const char* renderName() const override { return "RenderTable"; }
    bool isTable() const override { return true; }
    bool isBlockFlow() const override { return false; }
};

class RenderTableSection : public RenderBlock {
public:
    explicit RenderTableSection(Node* node) : RenderBlock(node) {}
    const char* renderName() const override { return "RenderTableSection"; }
    bool isRenderBlock() const override { return false; }
    bool isTableSection() const override { return true; }
    bool isBlockFlow() const override { return false; }
};

class RenderTableRow : public RenderBlock {
public:
    explicit RenderTableRow(Node* node) : RenderBlock(node) {}
    const char* renderName() const override { return "RenderTableRow"; }
    bool isRenderBlock() const override { return false; }
    bool isTableRow() const override { return true; }
    bool isBlockFlow() const override { return false; }
};

} // namespace Tessaron
