#pragma once
// Stand-in: Event, UIEvent and EventListener: flags, phases, target and view; no other event kinds.
// Events: a type, the bubbling and cancel flags, the target once dispatched, and the phase
// bookkeeping of a dispatch. UIEvent adds the view (a counted window) and the detail. The
// operations are declared in the order callers rely on.

#include "core/document/dom/DOMWindow.h"
#include "core/document/dom/EventTarget.h"
#include "platform/text/AtomicString.h"
#include "zarn/FastMalloc.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class Clipboard;

class Event : public RefCounted<Event>, public Zarn::FastAllocBase {
public:
    enum PhaseType { CAPTURING_PHASE = 1, AT_TARGET = 2, BUBBLING_PHASE = 3 };

    static PassRefPtr<Event> create(const AtomicString& type, bool canBubble, bool cancelable) {
        return adoptRef(new Event(type, canBubble, cancelable));
    }
    virtual ~Event();

    virtual bool isUIEvent() const { return false; }
    virtual bool isMouseEvent() const { return false; }
    virtual bool isMutationEvent() const { return false; }
    virtual bool isKeyboardEvent() const { return false; }
    virtual bool isTextEvent() const { return false; }
    virtual bool isDragEvent() const { return false; }
    virtual bool isClipboardEvent() const { return false; }
    virtual bool isMessageEvent() const { return false; }
    virtual bool isWheelEvent() const { return false; }
    virtual bool isBeforeTextInsertedEvent() const { return false; }
    virtual bool isOverflowEvent() const { return false; }
    virtual bool isProgressEvent() const { return false; }
    virtual bool isXMLHttpRequestProgressEvent() const { return false; }
    virtual bool isVelmoraAnimationEvent() const { return false; }
    virtual bool isVelmoraTransitionEvent() const { return false; }
    virtual bool storesResultAsString() const { return false; }
    virtual void storeResult(const String&) {}
    virtual Clipboard* clipboard() const;
    virtual void receivedTarget() {}

    // Ignored once the event has been dispatched.
    void initEvent(const AtomicString& type, bool canBubble, bool cancelable);

    const AtomicString& type() const { return m_type; }
    bool bubbles() const { return m_canBubble; }
    bool cancelable() const { return m_cancelable; }

    EventTarget* target() const { return m_target.get(); }
    void setTarget(PassRefPtr<EventTarget>);
    // An event with a target has been dispatched.
    bool dispatched() const { return !!m_target; }

    EventTarget* currentTarget() const { return m_currentTarget; }
    void setCurrentTarget(EventTarget* target) { m_currentTarget = target; }
    unsigned short eventPhase() const { return m_eventPhase; }
    void setEventPhase(unsigned short phase) { m_eventPhase = phase; }

    void stopPropagation() { m_propagationStopped = true; }
    bool propagationStopped() const { return m_propagationStopped; }
    void preventDefault() {
        if (m_cancelable)
            m_defaultPrevented = true;
    }
    bool defaultPrevented() const { return m_defaultPrevented; }
    bool defaultHandled() const { return m_defaultHandled; }
    void setDefaultHandled() { m_defaultHandled = true; }

protected:
    Event() = default;
    Event(const AtomicString& type, bool canBubble, bool cancelable);

private:
    AtomicString m_type;
    bool m_canBubble = false;
    bool m_cancelable = false;
    bool m_propagationStopped = false;
    bool m_defaultPrevented = false;
    bool m_defaultHandled = false;
    unsigned short m_eventPhase = 0;
    EventTarget* m_currentTarget = nullptr;
    RefPtr<EventTarget> m_target;
};

class UIEvent : public Event {
public:
    static PassRefPtr<UIEvent> create() { return adoptRef(new UIEvent); }
    static PassRefPtr<UIEvent> create(const AtomicString& type, bool canBubble, bool cancelable,
                                      PassRefPtr<DOMWindow> view, int detail) {
        return adoptRef(new UIEvent(type, canBubble, cancelable, view, detail));
    }
    ~UIEvent() override;

    // Ignored once the event has been dispatched.
    void initUIEvent(const AtomicString& type, bool canBubble, bool cancelable,
                     PassRefPtr<DOMWindow> view, int detail);

    DOMWindow* view() const { return m_view.get(); }
    int detail() const { return m_detail; }

    bool isUIEvent() const override { return true; }
    virtual int keyCode() const { return 0; }
    virtual int charCode() const { return 0; }
    virtual int layerX() const { return 0; }
    virtual int layerY() const { return 0; }
    virtual int pageX() const { return 0; }
    virtual int pageY() const { return 0; }
    virtual int which() const { return 0; }

protected:
    UIEvent() = default;
    UIEvent(const AtomicString& type, bool canBubble, bool cancelable, PassRefPtr<DOMWindow> view,
            int detail);

private:
    RefPtr<DOMWindow> m_view;
    int m_detail = 0;
};

// What listens for events on a target. handleEvent may change the tree, drop references or
// dispatch again; the dispatcher holds what it needs.
class EventListener : public RefCounted<EventListener>, public Zarn::FastAllocBase {
public:
    virtual ~EventListener() = default;
    virtual void handleEvent(Event*, bool isWindowEvent) = 0;
    // Marks the script function behind the listener for the collector, for the wrapper of the
    // object that owns the listener; listeners that keep none do nothing.
    virtual void markJSFunction() {}
};

} // namespace Tessaron
