/*
 * Holds an event's type, flags and target; the target doubles as the mark of a dispatched event,
 * and while it is set the init methods change nothing.
 */
#include "core/document/dom/Event.h"

namespace Tessaron {

Event::Event(const AtomicString& type, bool canBubble, bool cancelable)
    : m_type(type), m_canBubble(canBubble), m_cancelable(cancelable) {}

Event::~Event() = default;

void Event::initEvent(const AtomicString& type, bool canBubble, bool cancelable) {
    if (dispatched())
        return;
    m_type = type;
    m_canBubble = canBubble;
    m_cancelable = cancelable;
}

void Event::setTarget(PassRefPtr<EventTarget> target) {
    m_target = target;
    // Clearing the target skips the hook and makes dispatched() false, so the event can be
    // initialised again.
    if (m_target)
        receivedTarget();
}

UIEvent::UIEvent(const AtomicString& type, bool canBubble, bool cancelable,
                 PassRefPtr<DOMWindow> view, int detail)
    : Event(type, canBubble, cancelable), m_view(view), m_detail(detail) {}

UIEvent::~UIEvent() = default;

void UIEvent::initUIEvent(const AtomicString& type, bool canBubble, bool cancelable,
                          PassRefPtr<DOMWindow> view, int detail) {
    // initEvent repeats this test, but the view and detail below need it too.
    if (dispatched())
        return;
    initEvent(type, canBubble, cancelable);
    m_view = view;
    m_detail = detail;
}

} // namespace Tessaron
