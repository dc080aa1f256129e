/*
 * Supplies the empty defaults of an event target, plus a dispatch that calls no listeners and just
 * validates and marks the event.
 */
#include "core/document/dom/EventTarget.h"

#include "core/document/dom/Event.h"

namespace Tessaron {

void EventTarget::addEventListener(const AtomicString&, PassRefPtr<EventListener>, bool) {}

void EventTarget::removeEventListener(const AtomicString&, EventListener*, bool) {}

bool EventTarget::dispatchEvent(PassRefPtr<Event> event, ExceptionCode& ec) {
    // Targets without listeners only mark the event as dispatched.
    RefPtr<Event> dispatched = event;
    ec = 0;
    if (!dispatched || dispatched->type().isEmpty()) {
        ec = UNSPECIFIED_EVENT_TYPE_ERR;
        return false;
    }
    dispatched->setTarget(this);
    // True unless preventDefault() has taken effect on a cancelable event, since no listener runs
    // here.
    return !dispatched->defaultPrevented();
}

void* EventTarget::preDispatchEventHandler(Event*) {
    return nullptr;
}

void EventTarget::postDispatchEventHandler(Event*, void*) {}

} // namespace Tessaron
