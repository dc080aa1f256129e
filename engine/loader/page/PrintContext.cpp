/*
 * Cuts the document into page rectangles in document coordinates, from top to bottom, and later
 * maps one of them at a time onto the paper. The rectangles stay in m_pageRects between
 * computePageRects and spoolPage. They are measured from the current layout, so the frame has to
 * be in print layout before they are computed and must stay in it until the last page is painted.
 */
#include "loader/page/PrintContext.h"

#include "core/document/rendering/RenderLayer.h"
#include "core/document/rendering/RenderView.h"
#include "core/graphics/GraphicsContext.h"
#include "core/loader/page/Frame.h"
#include "graphics/geometry/FloatRect.h"
#include "zarn/MathExtras.h"

#include <algorithm>

namespace Tessaron {

PrintContext::PrintContext(Frame* frame) : m_frame(frame) {}

PrintContext::~PrintContext() = default;

void PrintContext::begin(float availableWidth) {
    // An available width of 600 lets the layout be between 750 and 1200 wide; spoolPage later
    // scales the pages down to fit.
    m_frame->setPrinting(true, availableWidth * 1.25f, availableWidth * 2, true);
}

void PrintContext::end() {
    m_frame->setPrinting(false, 0, 0, true);
}

void PrintContext::computePageRects(const FloatRect& printRect, float headerHeight,
                                    float footerHeight, float userScaleFactor,
                                    float& outPageHeight) {
    // Cleared before the early returns, so a frame that cannot print ends with no pages instead of
    // those of an earlier call.
    m_pageRects.clear();
    outPageHeight = 0;

    Document* document = m_frame->document();
    FrameView* view = m_frame->view();
    RenderView* root = document ? document->renderView() : nullptr;
    // Written as a negated comparison so that a NaN scale factor is turned away along with zero
    // and negative ones, before it is used as a divisor.
    if (!view || !root || !root->layer() || !(userScaleFactor > 0))
        return;

    float ratio = printRect.height() / printRect.width();
    int pageWidth = root->overflowWidth(true);
    // A print rectangle of 600 by 800 and a document 900 wide give a page height of 1200; a header
    // and footer of 50 each then leave 1100 for content.
    float pageHeight = pageWidth * ratio;
    outPageHeight = pageHeight;

    pageHeight -= headerHeight + footerHeight;
    // NaN (from a print rectangle without size) is not above 0 either.
    if (!(pageHeight > 0))
        return;

    int docHeight = root->layer()->height();
    int pageRectWidth = clampToInteger(pageWidth / userScaleFactor);

    // In double: a float sum stops moving once it passes 2^24, and short pages never end.
    double printed = 0;
    // The test comes last, so a document of height 0 still gets one page. With a height of 2500
    // and pages of 1100, the bottoms are proposed at 1100, 2200 and 2500, if the view moves none
    // of them.
    do {
        float proposedBottom =
            static_cast<float>(std::min<double>(docHeight, printed + pageHeight));
        view->adjustPageHeight(&proposedBottom, static_cast<float>(printed), proposedBottom,
                               static_cast<float>(printed));
        double currentHeight = proposedBottom - printed;
        // The minimum of 1 keeps the loop moving when the view pulls the bottom up to the top of
        // the page.
        if (!(currentHeight > 1))
            currentHeight = 1;
        m_pageRects.append(
            IntRect(0, clampToInteger(printed), pageRectWidth, clampToInteger(currentHeight)));
        printed += currentHeight;
    } while (printed < docHeight);
}

void PrintContext::spoolPage(GraphicsContext& context, int pageNumber, float availableWidth) {
    if (pageNumber < 0 || pageNumber >= pageCount())
        return;
    IntRect pageRect = m_pageRects[pageNumber];
    if (!pageRect.width() || !m_frame->view())
        return;
    // A page 900 wide on 600 available gives about 0.67. The width test above keeps this from
    // dividing by zero.
    float scale = availableWidth / pageRect.width();

    context.save();
    context.scale(scale, scale);
    // Follows the scale, so the offset is in document units and brings the page's corner to the
    // origin. The clip then keeps content of neighbouring pages out.
    context.translate(-pageRect.x(), -pageRect.y());
    context.clip(FloatRect(pageRect));
    m_frame->view()->paintContents(&context, pageRect);
    context.restore();
}

} // namespace Tessaron
