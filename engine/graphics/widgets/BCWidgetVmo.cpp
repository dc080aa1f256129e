// Widget's parenting, root lookup and coordinate conversions between a widget, its containing
// scroll view and the window.
#include "core/graphics/widgets/ScrollView.h"
#include "core/graphics/widgets/Widget.h"

namespace Tessaron {

namespace {

// Coordinates wrap as 32-bit values rather than overflow, so every conversion stays exactly
// invertible.
int wrappingAdd(int a, int b) {
    // Signed overflow is undefined in C++, so the sum is taken as unsigned: INT_MAX + 1 gives
    // INT_MIN, and wrappingSubtract takes it back to INT_MAX.
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

int wrappingSubtract(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
}

// Works out point + add - subtract on each axis. Swapping the two offsets undoes the move: x = 10
// with add 100 and subtract 30 gives 80, and 80 + 30 - 100 is 10 again.
IntPoint movedBy(const IntPoint& point, const IntPoint& add, const IntPoint& subtract) {
    return IntPoint(wrappingSubtract(wrappingAdd(point.x(), add.x()), subtract.x()),
                    wrappingSubtract(wrappingAdd(point.y(), add.y()), subtract.y()));
}

// The parent's scroll offset applies to every child but its own scrollbars.
IntPoint scrollOffsetFor(const Widget& child, const ScrollView& parent) {
    // Compared by address, so a view without scrollbars, whose pointers are null, matches no child
    // here.
    if (&child == parent.horizontalScrollbar() || &child == parent.verticalScrollbar())
        return IntPoint();
    return parent.visibleContentRect().location();
}

// The frame location places the child in its parent's scrolled content, so the parent's scroll
// offset comes off to give a position in the view itself. Without a parent the point stays as it
// is.
IntPoint toContainingView(const Widget& child, const IntPoint& point) {
    const ScrollView* parent = child.parent();
    if (!parent)
        return point;
    return movedBy(point, child.frameRect().location(), scrollOffsetFor(child, *parent));
}

// The inverse of toContainingView, with the same two offsets in swapped roles. A change to one of
// the two functions needs the matching change in the other, or round trips stop returning the
// starting point.
IntPoint fromContainingView(const Widget& child, const IntPoint& point) {
    const ScrollView* parent = child.parent();
    if (!parent)
        return point;
    return movedBy(point, scrollOffsetFor(child, *parent), child.frameRect().location());
}

} // namespace

// Sets the parent and visibility fields directly rather than through setParent, so no
// setParentVisible call is made here.
void Widget::init(PlatformWidget widget) {
    m_parent = nullptr;
    m_selfVisible = false;
    m_parentVisible = false;
    m_widget = widget;
    if (m_widget)
        retainPlatformWidget();
}

// SDL surfaces are not counted, so there is nothing to retain or release.
void Widget::retainPlatformWidget() {}

void Widget::releasePlatformWidget() {}

// The order around the assignment matters: setParentVisible(false) runs while m_parent is still
// the old parent, and setParentVisible(true) once the new one is in place. A null or hidden view
// leaves the widget marked as having no visible parent.
void Widget::setParent(ScrollView* view) {
    if (!view || !view->isVisible())
        setParentVisible(false);
    m_parent = view;
    if (view && view->isVisible())
        setParentVisible(true);
}

// The removal goes through the parent, which is the one holding the child, instead of just
// resetting m_parent here. A widget without a parent is left alone.
void Widget::removeFromParent() {
    if (m_parent)
        m_parent->removeChild(this);
}

// Climbs the parent links to the topmost widget, which may be this one. The result is null when
// that widget is no frame view, as for a tree not attached to one.
ScrollView* Widget::root() const {
    const Widget* top = this;
    while (top->parent())
        top = top->parent();
    if (!top->isFrameView())
        return nullptr;
    // Only scroll views answer true to isFrameView.
    return static_cast<ScrollView*>(const_cast<Widget*>(top));
}

// Conversions are pure shifts, so the location moves and the size is kept.
IntRect Widget::convertToContainingView(const IntRect& rect) const {
    return IntRect(toContainingView(*this, rect.location()), rect.size());
}

IntRect Widget::convertFromContainingView(const IntRect& rect) const {
    return IntRect(fromContainingView(*this, rect.location()), rect.size());
}

IntPoint Widget::convertToContainingView(const IntPoint& point) const {
    return toContainingView(*this, point);
}

IntPoint Widget::convertFromContainingView(const IntPoint& point) const {
    return fromContainingView(*this, point);
}

// Goes one level up, then lets the parent carry the result on towards the window. A widget without
// a parent ends the climb: its own coordinates are taken as the window's.
IntRect Widget::convertToContainingWindow(const IntRect& rect) const {
    if (!m_parent)
        return rect;
    return m_parent->convertToContainingWindow(convertToContainingView(rect));
}

// Undoes convertToContainingWindow in reverse order: the parent first brings the rectangle down to
// its own coordinates, then this widget's step is applied. Doing its own step first would mix
// coordinates of different levels.
IntRect Widget::convertFromContainingWindow(const IntRect& rect) const {
    if (!m_parent)
        return rect;
    return convertFromContainingView(m_parent->convertFromContainingWindow(rect));
}

IntPoint Widget::convertToContainingWindow(const IntPoint& point) const {
    if (!m_parent)
        return point;
    return m_parent->convertToContainingWindow(convertToContainingView(point));
}

IntPoint Widget::convertFromContainingWindow(const IntPoint& point) const {
    if (!m_parent)
        return point;
    return convertFromContainingView(m_parent->convertFromContainingWindow(point));
}

// Root and window coordinates are the same here, so this and the three conversions below return
// their input and ignore the widget.
IntRect Widget::convertFromRootToContainingWindow(const Widget*, const IntRect& rect) {
    return rect;
}

IntRect Widget::convertFromContainingWindowToRoot(const Widget*, const IntRect& rect) {
    return rect;
}

IntPoint Widget::convertFromRootToContainingWindow(const Widget*, const IntPoint& point) {
    return point;
}

IntPoint Widget::convertFromContainingWindowToRoot(const Widget*, const IntPoint& point) {
    return point;
}

} // namespace Tessaron
