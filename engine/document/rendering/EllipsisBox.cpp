/*
 * Draws the truncation string and then the optional markup box, and hit tests them in the opposite
 * order. Painting and hit testing both place the markup box through markupOffset, so it is hit
 * where it is drawn. The tx and ty passed in are an origin to which the box's own x and y are
 * still to be added.
 */
#include "document/rendering/EllipsisBox.h"

#include "core/document/dom/Document.h"
#include "core/document/style/RenderStyle.h"
#include "core/document/style/ShadowData.h"
#include "core/graphics/GraphicsContext.h"
#include "core/graphics/fonts/TextRun.h"
#include "document/rendering/HitTestResult.h"
#include "graphics/fonts/Font.h"
#include "graphics/fonts/SimpleFontData.h"

namespace Tessaron {

EllipsisBox::EllipsisBox(RenderObject* renderer, const String& ellipsis, int x, int y, int width,
                         int height, bool firstLine, InlineBox* markupBox)
    : InlineBox(renderer), m_height(height), m_str(ellipsis), m_markupBox(markupBox) {
    setX(x);
    setY(y);
    setWidth(width);
    setFirstLineStyleBit(firstLine);
}

const RenderStyle* EllipsisBox::lineStyle(const RenderObject* renderer) const {
    return renderer->style(isFirstLineStyle() && renderer->document() &&
                           renderer->document()->usesFirstLineRules());
}

// The markup box's own x and y are taken off because they count again from the returned origin.
// With tx 0, x 80, width 12 and a markup x of 30 the result is 62, and 62 + 30 is 92, this box's
// right edge. Vertically the two ascents put both texts on one baseline.
IntPoint EllipsisBox::markupOffset(int tx, int ty) const {
    int ascent = lineStyle(m_renderer)->font().primaryFont()->ascent();
    int markupAscent = lineStyle(m_markupBox->renderer())->font().primaryFont()->ascent();
    return IntPoint(tx + x() + width() - m_markupBox->x(),
                    ty + y() + ascent - (m_markupBox->y() + markupAscent));
}

void EllipsisBox::paint(PaintInfo& info, int tx, int ty) {
    GraphicsContext* context = info.context;
    const RenderStyle* style = lineStyle(m_renderer);
    if (context->fillColor() != style->color())
        context->setFillColor(style->color());
    const ShadowData* shadow = style->textShadow();
    if (shadow)
        context->setShadow(IntSize(shadow->x(), shadow->y()), shadow->blur(), shadow->color());

    const Font& font = style->font();
    TextRun run(m_str.characters(), m_str.length(), false, 0, 0, false, style->visuallyOrdered());
    font.drawText(context, run, FloatPoint(tx + x(), ty + y() + font.primaryFont()->ascent()));
    // Cleared before the markup box paints, so that the ellipsis's shadow does not fall on it too.
    if (shadow)
        context->clearShadow();

    if (m_markupBox) {
        IntPoint offset = markupOffset(tx, ty);
        m_markupBox->paint(info, offset.x(), offset.y());
    }
}

bool EllipsisBox::nodeAtPoint(const HitTestRequest& request, HitTestResult& result, int x, int y,
                              int tx, int ty) {
    tx += this->x();
    ty += this->y();
    // The markup box lies on top of the ellipsis.
    if (m_markupBox) {
        // tx and ty already include this box's position, which markupOffset adds itself, so it is
        // taken off again.
        IntPoint offset = markupOffset(tx - this->x(), ty - this->y());
        if (m_markupBox->nodeAtPoint(request, result, x, y, offset.x(), offset.y())) {
            m_renderer->updateHitTestResult(result, IntPoint(x - offset.x(), y - offset.y()));
            return true;
        }
    }
    // Visibility and pointer events of this style decide for the ellipsis alone; the markup box
    // was asked before they are looked at.
    const RenderStyle* style = m_renderer->style();
    if (style->visibility() == RenderObject::Visible && style->pointerEvents() &&
        IntRect(tx, ty, width(), m_height).contains(x, y)) {
        m_renderer->updateHitTestResult(result, IntPoint(x - tx, y - ty));
        return true;
    }
    return false;
}

} // namespace Tessaron
