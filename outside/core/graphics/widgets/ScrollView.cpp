// Stand-in for the rest of the engine's ScrollView: child bookkeeping, scrollbars, the scroll
// offset and visibility passed down to the children.
#include "core/graphics/widgets/ScrollView.h"

#include "core/recorders/PageCallRecorder.h"

#include <algorithm>

namespace Tessaron {

ScrollView::~ScrollView() {
    // Children that outlive the view must not point back at it.
    for (auto& child : m_children)
        child->setParent(nullptr);
}

void ScrollView::addChild(PassRefPtr<Widget> prpChild) {
    RefPtr<Widget> child = prpChild;
    if (!child || child.get() == this)
        return;
    // The local reference keeps the child alive if leaving its old view drops the last other one.
    child->removeFromParent();
    m_children.append(child);
    child->setParent(this);
}

void ScrollView::removeChild(Widget* child) {
    size_t index = m_children.find(child);
    if (index == Zarn::notFound)
        return;
    // Keeps the child alive until it has let go of this view.
    RefPtr<Widget> protect = m_children[index];
    m_children.remove(index);
    protect->setParent(nullptr);
}

// Asking for the state already in place does nothing, so repeated calls never stack scrollbars.
void ScrollView::setHasScrollbar(RefPtr<Scrollbar>& scrollbar, bool has) {
    if (has && !scrollbar) {
        scrollbar = Scrollbar::create();
        addChild(scrollbar);
    } else if (!has && scrollbar) {
        // The member must still be set here, since removeChild looks the scrollbar up by this
        // pointer.
        removeChild(scrollbar.get());
        scrollbar = nullptr;
    }
}

void ScrollView::setHasHorizontalScrollbar(bool has) {
    setHasScrollbar(m_horizontalScrollbar, has);
}

void ScrollView::setHasVerticalScrollbar(bool has) {
    setHasScrollbar(m_verticalScrollbar, has);
}

IntRect ScrollView::visibleContentRect(bool includeScrollbars) const {
    IntSize size = frameRect().size();
    // A 100 × 80 frame with a vertical scrollbar 15 wide gives 85 × 80; a frame narrower than its
    // scrollbar gives width 0, not a negative one.
    if (!includeScrollbars) {
        if (m_verticalScrollbar)
            size.setWidth(std::max(0, size.width() - m_verticalScrollbar->frameRect().width()));
        if (m_horizontalScrollbar)
            size.setHeight(
                std::max(0, size.height() - m_horizontalScrollbar->frameRect().height()));
    }
    return IntRect(IntPoint(m_scrollOffset.width(), m_scrollOffset.height()), size);
}

void ScrollView::notifyChildrenOfVisibility(bool visible) {
    for (auto& child : m_children)
        child->setParentVisible(visible);
}

void ScrollView::show() {
    if (isSelfVisible())
        return;
    setSelfVisible(true);
    // Under a hidden parent the children stay unseen; setParentVisible tells them once that
    // changes.
    if (isParentVisible())
        notifyChildrenOfVisibility(true);
}

void ScrollView::hide() {
    if (!isSelfVisible())
        return;
    // With the parent hidden, the children already count as hidden and there is nothing to pass
    // on.
    if (isParentVisible())
        notifyChildrenOfVisibility(false);
    setSelfVisible(false);
}

void ScrollView::setParentVisible(bool visible) {
    if (isParentVisible() == visible)
        return;
    Widget::setParentVisible(visible);
    // While this view is hidden its children stay hidden whatever its parent does; show() reads
    // the stored flag later.
    if (isSelfVisible())
        notifyChildrenOfVisibility(visible);
}

void FrameView::clearFrame() {
    pageCallRecorder().record("FrameView::clearFrame", this);
    m_frame = nullptr;
}

void FrameView::layoutIfNeededRecursive() {
    pageCallRecorder().record("FrameView::layoutIfNeededRecursive", this);
}

void FrameView::pauseScheduledEvents() {
    pageCallRecorder().record("FrameView::pauseScheduledEvents", this);
    ++m_scheduledEventPauses;
}

void FrameView::resumeScheduledEvents() {
    pageCallRecorder().record("FrameView::resumeScheduledEvents", this);
    // A resume without a matching pause is recorded but leaves the count at 0, so the next pause
    // still takes effect.
    if (m_scheduledEventPauses > 0)
        --m_scheduledEventPauses;
}

void FrameView::updateControlTints() {
    pageCallRecorder().record("FrameView::updateControlTints", this);
}

void FrameView::adjustPageHeight(float* newBottom, float, float, float) {
    pageCallRecorder().record("FrameView::adjustPageHeight", this);
    // Moving the bottom up may cut an earlier run: repeat until none is cut.
    for (bool moved = true; moved;) {
        moved = false;
        // With runs 10 to 30 and 25 to 50 and the bottom at 40, the first pass moves it to 25, the
        // second to 10, and the third changes nothing. Both comparisons are strict, so a bottom
        // exactly on a run's edge does not cut it. Each move lowers the value to some run's top,
        // so the loop ends.
        for (const auto& [top, bottom] : m_runs) {
            if (top < *newBottom && *newBottom < bottom) {
                *newBottom = top;
                moved = true;
            }
        }
    }
}

void FrameView::paintContents(GraphicsContext*, const IntRect& rect) {
    pageCallRecorder().record("FrameView::paintContents", this);
    m_paintedRects.append(rect);
}

} // namespace Tessaron
