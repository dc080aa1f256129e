// Stand-in for the rest of the engine's half of Widget: the constructor, the frame rectangle
// and the default virtual operations. The engine's own half is graphics/widgets/BCWidgetVmo.cpp.
#include "core/graphics/widgets/Widget.h"

namespace Tessaron {

Widget::Widget(PlatformWidget widget) {
    init(widget);
}

Widget::~Widget() {
    releasePlatformWidget();
}

void Widget::setFrameRect(const IntRect& rect) {
    m_frame = rect;
}

IntRect Widget::frameRect() const {
    return m_frame;
}

void Widget::paint(GraphicsContext*, const IntRect&) {}

void Widget::invalidateRect(const IntRect&) {}

void Widget::setFocus() {}

void Widget::show() {
    setSelfVisible(true);
}

void Widget::hide() {
    setSelfVisible(false);
}

void Widget::setParentVisible(bool visible) {
    m_parentVisible = visible;
}

bool Widget::isFrameView() const {
    return false;
}

bool Widget::isPluginView() const {
    return false;
}

bool Widget::isScrollbar() const {
    return false;
}

void Widget::handleEvent(Event*) {}

void Widget::frameRectsChanged() {}

} // namespace Tessaron
