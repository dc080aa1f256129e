#include "core/rendering/RenderInline.h"

#include "core/rendering/InlineBox.h"
#include "core/rendering/RenderArena.h"

namespace Tessaron {

void RenderInline::paintOutline(GraphicsContext*, int, int) {
    ++m_outlinePaints;
}

void RenderInline::willBeDestroyed() {
    RenderObject::willBeDestroyed();
    for (InlineFlowBox* box = m_lineBoxes.firstLineBox(); box; box = box->nextLineBox())
        box->remove();
    if (RenderArena* arena = renderArena())
        m_lineBoxes.deleteLineBoxes(arena);
}

} // namespace Tessaron
