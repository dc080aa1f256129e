#pragma once
// Stand-in: a renderer's layer: tree, visible content, scrolling, marquee; requests are counted.
// Full repaints and visible-content re-examinations are counted for tests. The layer tree keeps
// children in order of addition; the real engine sorts them by the render tree, which nothing
// here reads.
//
// Scrolling keeps the offsets as given (no clamping to the content, no scroll bars) and records
// every request, with its scroll-bar and repaint flags, for tests. A layer whose renderer has
// marquee style owns the marquee that scrolls it.

#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"
#include "zarn/OwnPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class RenderMarquee;
class RenderObject;

class RenderLayer : public Zarn::FastAllocBase, public Zarn::Noncopyable {
public:
    // Out of line: the marquee it owns is only declared here.
    explicit RenderLayer(RenderObject* renderer);
    // Leaves its parent; its children are left without one.
    ~RenderLayer();

    RenderObject* renderer() const { return m_renderer; }
    RenderLayer* parent() const { return m_parent; }
    const Zarn::Vector<RenderLayer*>& children() const { return m_children; }
    void addChild(RenderLayer*);
    void removeChild(RenderLayer*);

    // The height of what the layer covers; what layout (or a test) set.
    int height() const { return m_height; }
    void setHeight(int height) { m_height = height; }

    bool hasVisibleContent() const { return m_hasVisibleContent; }
    void setHasVisibleContent(bool visible) { m_hasVisibleContent = visible; }
    // The visible-content status is stale: the layer will look at its renderers again.
    void dirtyVisibleContentStatus() { ++m_visibleContentStatusDirtied; }
    int visibleContentStatusDirtied() const { return m_visibleContentStatusDirtied; }

    void setNeedsFullRepaint() { ++m_fullRepaints; }
    int fullRepaints() const { return m_fullRepaints; }

    int scrollXOffset() const { return m_scrollX; }
    int scrollYOffset() const { return m_scrollY; }
    void scrollToOffset(int x, int y, bool updateScrollbars = true, bool repaint = true);
    void scrollToXOffset(int x) { scrollToOffset(x, m_scrollY); }
    void scrollToYOffset(int y) { scrollToOffset(m_scrollX, y); }
    struct ScrollRequest {
        int x;
        int y;
        bool updateScrollbars;
        bool repaint;
        bool operator==(const ScrollRequest&) const = default;
    };
    const Zarn::Vector<ScrollRequest>& scrollRequests() const { return m_scrollRequests; }
    void clearScrollRequests() { m_scrollRequests.clear(); }

    // The marquee, made on first use; null until then.
    RenderMarquee* marquee() const { return m_marquee.get(); }
    RenderMarquee* ensureMarquee();

private:
    RenderObject* m_renderer;
    RenderLayer* m_parent = nullptr;
    Zarn::Vector<RenderLayer*> m_children;
    int m_height = 0;
    bool m_hasVisibleContent = false;
    int m_visibleContentStatusDirtied = 0;
    int m_fullRepaints = 0;
    int m_scrollX = 0;
    int m_scrollY = 0;
    Zarn::Vector<ScrollRequest> m_scrollRequests;
    Zarn::OwnPtr<RenderMarquee> m_marquee;
};

} // namespace Tessaron
