#pragma once
// Stand-in: inline renderers' children, line boxes and continuation; outline paints are counted.
// One flow box per line; the continuation carries the rest of a split inline.

#include "core/document/rendering/RenderObject.h"
#include "document/rendering/RenderLineBoxList.h"
#include "document/rendering/RenderObjectChildList.h"

namespace Tessaron {

class RenderInline : public RenderObject {
public:
    explicit RenderInline(Node* node) : RenderObject(node) {}

    const char* renderName() const override { return "RenderInline"; }
    bool isRenderInline() const override { return true; }

    RenderObjectChildList* virtualChildren() override { return &m_children; }
    RenderObjectChildList* children() { return &m_children; }
    RenderLineBoxList* virtualLineBoxes() override { return &m_lineBoxes; }
    RenderLineBoxList* lineBoxes() { return &m_lineBoxes; }
    InlineFlowBox* firstLineBox() const { return m_lineBoxes.firstLineBox(); }
    InlineFlowBox* lastLineBox() const { return m_lineBoxes.lastLineBox(); }

    void dirtyLinesFromChangedChild(RenderObject* child) override {
        m_lineBoxes.dirtyLinesFromChangedChild(this, child);
    }

    RenderObject* continuation() const { return m_continuation; }
    void setContinuation(RenderObject* continuation) { m_continuation = continuation; }

    // Whether the style draws an outline; the flow boxes collect such renderers as they paint.
    bool hasOutline() const { return m_hasOutline; }
    void setHasOutline(bool outline) { m_hasOutline = outline; }
    void paintOutline(GraphicsContext*, int tx, int ty);
    int outlinePaints() const { return m_outlinePaints; }

protected:
    void willBeDestroyed() override;

private:
    RenderObjectChildList m_children;
    RenderLineBoxList m_lineBoxes;
    RenderObject* m_continuation = nullptr;
    bool m_hasOutline = false;
    int m_outlinePaints = 0;
};

} // namespace Tessaron
