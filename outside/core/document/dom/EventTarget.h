#pragma once
// Stand-in: the event target interface as the units call it; nodes and windows override it.
// What events can be sent to: nodes and windows. The operations are declared in the order
// callers rely on; everything but the casts has a do-nothing default here.

#include "core/document/dom/ExceptionCode.h"
#include "zarn/PassRefPtr.h"

namespace Tessaron {

class AtomicString;
class DOMWindow;
class Event;
class EventListener;
class MessagePort;
class Node;
class ScriptExecutionContext;
class XMLHttpRequest;
class XMLHttpRequestUpload;

class EventTarget {
public:
    virtual MessagePort* toMessagePort() { return nullptr; }
    virtual Node* toNode() { return nullptr; }
    virtual DOMWindow* toDOMWindow() { return nullptr; }
    virtual XMLHttpRequest* toXMLHttpRequest() { return nullptr; }
    virtual XMLHttpRequestUpload* toXMLHttpRequestUpload() { return nullptr; }
    virtual ScriptExecutionContext* scriptExecutionContext() const { return nullptr; }

    virtual void addEventListener(const AtomicString& eventType, PassRefPtr<EventListener>,
                                  bool useCapture);
    virtual void removeEventListener(const AtomicString& eventType, EventListener*,
                                     bool useCapture);
    // False when a listener cancelled the event; code UNSPECIFIED_EVENT_TYPE_ERR without a type.
    virtual bool dispatchEvent(PassRefPtr<Event>, ExceptionCode&);

    // Data a target keeps across one dispatch, handed back after it.
    virtual void* preDispatchEventHandler(Event*);
    virtual void postDispatchEventHandler(Event*, void* dataFromPreDispatch);

    virtual ~EventTarget() = default;

    // Counted holders (RefPtr<EventTarget>) go through these.
    void ref() { refEventTarget(); }
    void deref() { derefEventTarget(); }

protected:
    EventTarget() = default;
    EventTarget(const EventTarget&) = delete;
    EventTarget& operator=(const EventTarget&) = delete;

    virtual void refEventTarget() = 0;
    virtual void derefEventTarget() = 0;
};

} // namespace Tessaron
