/*
 * Queues animation events on the controller's private object and logs each one in a process-wide
 * recorder as it is queued.
 */
#include "core/AnimationController.h"

#include "core/AnimationRecorder.h"
#include "core/Element.h"

namespace Tessaron {

AnimationRecorder& animationRecorder() {
    // Never deleted, so the reference stays valid during static destruction.
    static AnimationRecorder& recorder = *new AnimationRecorder;
    return recorder;
}

AnimationControllerPrivate::AnimationControllerPrivate() = default;
AnimationControllerPrivate::~AnimationControllerPrivate() = default;

void AnimationControllerPrivate::addEventToDispatch(PassRefPtr<Element> passedElement,
                                                    const AtomicString& eventType,
                                                    const String& name, double elapsedTime) {
    // The local RefPtr holds the element, which is needed twice: raw for the record, then held by
    // the queue entry.
    RefPtr<Element> element = passedElement;
    animationRecorder().record({AnimationCall::EventQueued, element.get(), 0, elapsedTime, nullptr,
                                nullptr, eventType, name});
    m_eventsToDispatch.append(EventToDispatch{element, eventType, name, elapsedTime});
}

} // namespace Tessaron
