#pragma once
// Stand-in: resuming a document's animations and the queue of events to dispatch, both recorded.
// AnimationController is a frame's running animations, reduced to resuming a document's.
// AnimationControllerPrivate queues the animation and transition events waiting for dispatch;
// nothing here dispatches them.

#include "core/platform/text/String.h"
#include "core/recorders/PageCallRecorder.h"
#include "platform/text/AtomicString.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class Document;
class Element;

class AnimationControllerPrivate {
public:
    struct EventToDispatch {
        RefPtr<Element> element;
        AtomicString eventType;
        String name;
        double elapsedTime;
    };

    AnimationControllerPrivate();
    ~AnimationControllerPrivate();

    // `name` is the animation's name, or the transition's property name.
    void addEventToDispatch(PassRefPtr<Element>, const AtomicString& eventType, const String& name,
                            double elapsedTime);
    const Zarn::Vector<EventToDispatch>& eventsToDispatch() const { return m_eventsToDispatch; }

private:
    Zarn::Vector<EventToDispatch> m_eventsToDispatch;
};

class AnimationController : public Zarn::FastAllocBase {
public:
    void resumeAnimations(Document* document) {
        pageCallRecorder().record("AnimationController::resumeAnimations", document);
    }
};

} // namespace Tessaron
