#pragma once
// Stand-in: the render tree's root with the print state a paginated paint reads; no layout.
// The document's own renderer: the print rectangle, the current truncation point and the best
// one found, the overflow width a test set, and a count of the selections it cleared.

#include "core/document/rendering/RenderBlock.h"

namespace Tessaron {

class RenderView : public RenderBlock {
public:
    // Anonymous, as the document is its node; becomes the document's renderer.
    explicit RenderView(Document*);
    ~RenderView() override;

    const char* renderName() const override { return "RenderView"; }
    bool isRenderView() const override { return true; }

    // Empty unless printing.
    const IntRect& printRect() const { return m_printRect; }
    void setPrintRect(const IntRect& rect) { m_printRect = rect; }
    int truncatedAt() const { return m_truncatedAt; }
    void setTruncatedAt(int y) {
        m_truncatedAt = y;
        m_bestTruncatedAt = 0;
        m_truncatorWidth = 0;
        m_forcedPageBreak = false;
    }
    int bestTruncatedAt() const { return m_bestTruncatedAt; }
    // A candidate page break at `y`: a forced break wins and stays; otherwise the widest
    // renderer that asks sets it.
    void setBestTruncatedAt(int y, RenderObject* forRenderer, bool forcedBreak = false);

    // How wide the laid-out content reaches (with the view's own interior); the view's width
    // unless a test set more.
    int overflowWidth(bool includeInterior = true) const {
        (void)includeInterior;
        return width() > m_overflowWidth ? width() : m_overflowWidth;
    }
    void setOverflowWidth(int width) { m_overflowWidth = width; }

    void clearSelection() { ++m_selectionClears; }
    int selectionClears() const { return m_selectionClears; }

    // The document lets go of its root renderer, as when it is being destroyed.
    void detachFromDocument();

private:
    IntRect m_printRect;
    int m_truncatedAt = 0;
    int m_bestTruncatedAt = 0;
    int m_truncatorWidth = 0;
    bool m_forcedPageBreak = false;
    int m_selectionClears = 0;
    int m_overflowWidth = 0;
};

} // namespace Tessaron
