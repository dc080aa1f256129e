#pragma once
// The flow boxes of a block or inline renderer, one per line, first to last: kept as lines are
// laid out, extracted and attached again as layout redoes a tail of lines, dirtied after a
// child change, painted and hit-tested line by line.

#include "core/document/rendering/RenderObject.h"

namespace Tessaron {

class InlineFlowBox;

class RenderLineBoxList {
public:
    RenderLineBoxList() = default;
    RenderLineBoxList(const RenderLineBoxList&) = delete;
    RenderLineBoxList& operator=(const RenderLineBoxList&) = delete;

    InlineFlowBox* firstLineBox() const { return m_firstLineBox; }
    InlineFlowBox* lastLineBox() const { return m_lastLineBox; }

    void appendLineBox(InlineFlowBox*);
    // Takes `box` and every box after it out of the list (they keep their links among
    // themselves, marked extracted) ...
    void extractLineBox(InlineFlowBox*);
    // ... and puts such a chain back at the end.
    void attachLineBox(InlineFlowBox*);
    void removeLineBox(InlineFlowBox*);

    // Destroys every box; the tree variant deletes each line's boxes below it too.
    void deleteLineBoxes(RenderArena*);
    void deleteLineBoxTree(RenderArena*);
    void dirtyLineBoxes();
    // Marks the lines that a change of `child` (a child of `container`) affects.
    void dirtyLinesFromChangedChild(RenderObject* container, RenderObject* child);

    void paint(RenderObject*, PaintInfo&, int tx, int ty) const;
    bool hitTest(RenderObject*, const HitTestRequest&, HitTestResult&, int x, int y, int tx, int ty,
                 HitTestAction) const;

private:
    InlineFlowBox* m_firstLineBox = nullptr;
    InlineFlowBox* m_lastLineBox = nullptr;
};

} // namespace Tessaron
