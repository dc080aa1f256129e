/*
 * Lets a script function act as an event listener without keeping that function alive. The
 * function pointer is a weak slot in the global object's heap, so a collection can null it at any
 * time between calls. Listener and global object can die in either order, and whichever goes first
 * unhooks the other.
 */
#include "core/bindings/JSEventListener.h"

#include "core/bindings/JSDOMBinding.h"
#include "core/bindings/JSDOMGlobalObject.h"
#include "qvl/ArgList.h"

namespace Tessaron {

using namespace Qvl;

JSEventListener::JSEventListener(JSObject* function, JSDOMGlobalObject* globalObject)
    : m_jsFunction(function), m_globalObject(globalObject) {
    Heap::heap(m_globalObject)->addWeakSlot(&m_jsFunction);
    m_globalObject->listenerCreated(this);
}

JSEventListener::~JSEventListener() {
    if (!m_globalObject)
        return;
    Heap::heap(m_globalObject)->removeWeakSlot(&m_jsFunction);
    m_globalObject->listenerDestroyed(this);
}

void JSEventListener::clearGlobalObject() {
    if (!m_globalObject)
        return;
    // The heap is reached through m_globalObject, so the slot goes before the pointer is nulled.
    Heap::heap(m_globalObject)->removeWeakSlot(&m_jsFunction);
    m_globalObject = nullptr;
    m_jsFunction = nullptr;
}

void JSEventListener::markJSFunction() {
    if (m_jsFunction && !m_jsFunction->marked())
        m_jsFunction->mark();
}

void JSEventListener::handleEvent(Event*, bool) {
    if (!m_jsFunction)
        return;
    CallData callData;
    CallType callType = m_jsFunction->getCallData(callData);
    if (callType == CallTypeNone)
        return;
    // The called function may drop the last other reference to this listener.
    RefPtr<JSEventListener> protect(this);
    ExecState exec(m_globalObject);
    MarkedArgumentBuffer args;
    call(&exec, m_jsFunction, callType, callData, m_globalObject, args);
    if (exec.hadException())
        reportCurrentException(&exec);
}

} // namespace Tessaron
