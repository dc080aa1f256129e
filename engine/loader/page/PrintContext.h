#pragma once
// Printing a frame: splits its laid-out document into page rectangles for a paper shape,
// switches the frame into and out of print layout, and paints one page into a context. Used
// as begin, computePageRects, any number of spoolPage calls, then end.

#include "core/graphics/geometry/IntRect.h"
#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"
#include "zarn/Vector.h"

namespace Tessaron {

class FloatRect;
class Frame;
class GraphicsContext;

class PrintContext : public Zarn::FastAllocBase, public Zarn::Noncopyable {
public:
    explicit PrintContext(Frame*);
    ~PrintContext();

    int pageCount() const { return static_cast<int>(m_pageRects.size()); }
    const Zarn::Vector<IntRect>& pageRects() const { return m_pageRects; }

    // Lays the frame out for printing between 1.25 and 2 times the available width.
    void begin(float availableWidth);
    void end();

    // Replaces the page rectangles: pages as wide as the document divided by the user scale
    // factor, each at least 1 pixel high and ended where the view would not cut a line; at
    // least one page once the frame can print. outPageHeight is the page height before the
    // header and footer are taken off (0 when the frame cannot print).
    void computePageRects(const FloatRect& printRect, float headerHeight, float footerHeight,
                          float userScaleFactor, float& outPageHeight);

    // Paints page `pageNumber` scaled to the available width; nothing for a page number
    // outside the list or a page without width.
    void spoolPage(GraphicsContext&, int pageNumber, float availableWidth);

private:
    Frame* m_frame;
    Zarn::Vector<IntRect> m_pageRects;
};

} // namespace Tessaron
