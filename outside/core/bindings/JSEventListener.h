#pragma once
// Stand-in: the listener a script function becomes, calling it without an event wrapper.
// It does not keep its function alive: the function sits in a weak slot of the heap
// (Heap::addWeakSlot), the wrapper of the object that holds the listener marks it
// (markJSFunction), and a collection that does not reach the function clears it.

#include "core/document/dom/Event.h"

namespace Qvl {
class JSObject;
}

namespace Tessaron {

class JSDOMGlobalObject;

class JSEventListener : public EventListener {
public:
    static PassRefPtr<JSEventListener> create(Qvl::JSObject* function,
                                              JSDOMGlobalObject* globalObject) {
        return adoptRef(new JSEventListener(function, globalObject));
    }
    ~JSEventListener() override;

    // Null once collected, or once the global object has gone.
    Qvl::JSObject* jsFunction() const { return m_jsFunction; }
    JSDOMGlobalObject* globalObject() const { return m_globalObject; }

    // Calls the function with the global object as this-value and no arguments (there are no
    // event wrappers here); an exception is reported. Does nothing for an object that is no
    // function.
    void handleEvent(Event*, bool isWindowEvent) override;
    void markJSFunction() override;

    // The global object is going.
    void clearGlobalObject();

private:
    JSEventListener(Qvl::JSObject* function, JSDOMGlobalObject*);

    Qvl::JSObject* m_jsFunction;       // a weak slot of the heap while there is a global object
    JSDOMGlobalObject* m_globalObject; // not held; it clears itself from its listeners
};

} // namespace Tessaron
