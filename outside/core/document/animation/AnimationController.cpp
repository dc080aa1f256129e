/*
 * Queues animation and transition events to be dispatched later, and notes each one in a shared
 * recorder before it joins the queue.
 */
#include "core/document/animation/AnimationController.h"

#include "core/document/dom/Element.h"
#include "core/recorders/AnimationRecorder.h"

namespace Tessaron {

AnimationRecorder& animationRecorder() {
    // Allocated once and never deleted, so the recorder stays usable while other static objects
    // are being destroyed.
    static AnimationRecorder& recorder = *new AnimationRecorder;
    return recorder;
}

AnimationControllerPrivate::AnimationControllerPrivate() = default;
AnimationControllerPrivate::~AnimationControllerPrivate() = default;

void AnimationControllerPrivate::addEventToDispatch(PassRefPtr<Element> passedElement,
                                                    const AtomicString& eventType,
                                                    const String& name, double elapsedTime) {
    // The reference is taken over first because the element is needed twice below, and the queue
    // entry's own reference then keeps it alive.
    RefPtr<Element> element = passedElement;
    animationRecorder().record({AnimationCall::EventQueued, element.get(), 0, elapsedTime, nullptr,
                                nullptr, eventType, name});
    m_eventsToDispatch.append(EventToDispatch{element, eventType, name, elapsedTime});
}

} // namespace Tessaron
