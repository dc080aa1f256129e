/*
 * Counts outline paints of an inline renderer and takes down its line boxes.
 */
#include "core/document/rendering/RenderInline.h"

#include "core/document/rendering/InlineBox.h"
#include "core/document/rendering/RenderArena.h"

namespace Tessaron {

void RenderInline::paintOutline(GraphicsContext*, int, int) {
    ++m_outlinePaints;
}

void RenderInline::willBeDestroyed() {
    RenderObject::willBeDestroyed();
    // Boxes leave their parent boxes first, so no parent keeps a deleted child.
    for (InlineFlowBox* box = m_lineBoxes.firstLineBox(); box; box = box->nextLineBox())
        box->remove();
    if (RenderArena* arena = renderArena())
        m_lineBoxes.deleteLineBoxes(arena);
}

} // namespace Tessaron
