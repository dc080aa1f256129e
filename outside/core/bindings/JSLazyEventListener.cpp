/*
 * Runs an event-handler attribute by looking up a function by name on the global object. The
 * lookup waits for the first event, and its result, found or not, is kept for later events. The
 * global object and the function found are protected from collection until the listener is
 * destroyed.
 */
#include "core/bindings/JSLazyEventListener.h"

#include "core/bindings/JSDOMBinding.h"
#include "core/bindings/JSNode.h"
#include "qvl/ArgList.h"
#include "qvl/Heap.h"
#include "qvl/JSGlobalObject.h"

namespace Tessaron {

using namespace Qvl;

JSLazyEventListener::JSLazyEventListener(const String& functionName,
                                         const String& eventParameterName, const String& code,
                                         JSGlobalObject* globalObject, Node* node, int lineNumber)
    : m_functionName(functionName), m_eventParameterName(eventParameterName), m_code(code),
      m_globalObject(globalObject), m_node(node), m_lineNumber(lineNumber) {
    gcProtect(m_globalObject);
}

JSLazyEventListener::~JSLazyEventListener() {
    if (m_function)
        gcUnprotect(m_function);
    gcUnprotect(m_globalObject);
}

void JSLazyEventListener::compile() {
    // Set before the early returns, so a failed lookup is not tried again on the next event.
    m_compiled = true;
    String code = m_code.stripWhiteSpace();
    int paren = code.find('(');
    // For " go(1) " the stripped code is "go(1)", the parenthesis is at index 2 and the name is
    // "go". Arguments are ignored, and "(1)" leaves an empty name.
    String name = paren < 0 ? code : code.left(static_cast<unsigned>(paren)).stripWhiteSpace();
    if (name.isEmpty())
        return;
    ExecState exec(m_globalObject);
    JSValue value = m_globalObject->get(&exec, Identifier(&exec, UString(name)));
    if (exec.hadException()) {
        reportCurrentException(&exec);
        return;
    }
    CallData callData;
    if (!value.isObject() || asObject(value)->getCallData(callData) == CallTypeNone)
        return;
    m_function = asObject(value);
    // Balanced by the destructor, which unprotects only when m_function was set.
    gcProtect(m_function);
}

void JSLazyEventListener::handleEvent(Event*, bool) {
    if (!m_compiled)
        compile();
    if (!m_function)
        return;
    ExecState exec(m_globalObject);
    CallData callData;
    CallType callType = m_function->getCallData(callData);
    JSValue thisValue = m_node ? toJS(&exec, m_node) : JSValue(m_globalObject);
    MarkedArgumentBuffer args;
    call(&exec, m_function, callType, callData, thisValue, args);
    if (exec.hadException())
        reportCurrentException(&exec);
}

} // namespace Tessaron
