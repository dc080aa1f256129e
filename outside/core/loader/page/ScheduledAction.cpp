/*
 * Keeps a script call or a piece of code until it is due, then runs it. Which of the two it is
 * depends on m_function: the code constructor leaves it at its default, and execute() hands the
 * text to the context whenever the function is not an object. The constructor's protection of
 * function and arguments is matched by the destructor.
 */
#include "core/loader/page/ScheduledAction.h"

#include "core/platform/ScriptExecutionContext.h"
#include "qvl/ArgList.h"
#include "qvl/JSGlobalObject.h"
#include "qvl/JSLock.h"

namespace Tessaron {

using namespace Qvl;

ScheduledAction::ScheduledAction(JSGlobalObject* globalObject, JSValue function,
                                 const ArgList& args)
    : m_globalObject(globalObject), m_function(function) {
    // The global object is a root of its heap while it is registered; the function and the
    // arguments need protection of their own.
    gcProtect(m_function);
    for (size_t i = 0; i < args.size(); ++i) {
        m_args.append(args.at(i));
        gcProtect(args.at(i));
    }
}

ScheduledAction::ScheduledAction(JSGlobalObject* globalObject, const String& code)
    : m_globalObject(globalObject), m_code(code) {}

ScheduledAction::~ScheduledAction() {
    gcUnprotect(m_function);
    for (JSValue arg : m_args)
        gcUnprotect(arg);
}

void ScheduledAction::execute(ScriptExecutionContext* context) {
    if (!m_function.isObject()) {
        if (context && !m_code.isNull())
            context->evaluateScheduledCode(m_code);
        return;
    }
    // Held to the end of the method, because turning the exception into text can run script too.
    JSLock lock;
    ExecState exec(m_globalObject);
    CallData callData;
    CallType callType = asObject(m_function)->getCallData(callData);
    // An object that cannot be called is dropped without a report.
    if (callType == CallTypeNone)
        return;
    exec.globalData().timeoutChecker().reset();
    call(&exec, m_function, callType, callData, m_globalObject,
         ArgList(m_args.data(), m_args.size()));
    if (exec.hadException()) {
        // Fetched before the clear, which would lose it.
        JSValue exception = exec.exception();
        exec.clearException();
        UString text = exception.toString(&exec);
        // The conversion may itself have thrown; that second exception is discarded.
        exec.clearException();
        if (context)
            context->reportException(String(text.data(), static_cast<unsigned>(text.size())));
    }
}

} // namespace Tessaron
