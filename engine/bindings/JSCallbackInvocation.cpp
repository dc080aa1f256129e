/*
 * Runs a script callback in the global context of the given frame and tells the caller whether an
 * exception was raised. The function to call is settled first, then the arguments are built, the
 * call is made under the timeout checker, and any exception is reported. Document styles are
 * updated last, also after a call that threw; the early returns skip that step.
 */
#include "bindings/JSCallbackInvocation.h"

#include "core/bindings/JSDOMBinding.h"
#include "core/document/dom/Document.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/ScriptController.h"
#include "qvl/CallData.h"
#include "qvl/ExecState.h"
#include "qvl/JSObject.h"

namespace Tessaron {

using namespace Qvl;

bool invokeScriptCallback(JSObject* callback, Frame* frame, CallbackArgumentBuilder buildArguments,
                          const void* data) {
    if (!frame || !callback)
        return false;
    ScriptController* script = frame->script();
    if (!script->isEnabled())
        return false;
    ExecState* exec = script->windowShell()->globalExec();

    JSValue function;
    {
        Identifier handleEvent(exec, "handleEvent");
        function = callback->get(exec, handleEvent);
    }
    // A getter of "handleEvent" may throw; then nothing is called.
    if (exec->hadException()) {
        reportCurrentException(exec);
        return true;
    }
    CallData callData;
    // Only a cell can be asked for call data. A "handleEvent" that is missing or is a number such
    // as 5 gives CallTypeNone, and the callback object itself is tried next.
    CallType callType = function.isCell() ? function.asCell()->getCallData(callData) : CallTypeNone;
    if (callType == CallTypeNone) {
        callType = callback->getCallData(callData);
        if (callType == CallTypeNone)
            return false;
        function = callback;
    }

    MarkedArgumentBuffer arguments;
    buildArguments(exec, arguments, data);

    TimeoutChecker& timeoutChecker = exec->globalData().timeoutChecker();
    // The checker covers the script call alone; looking up the function and building arguments lie
    // outside it.
    timeoutChecker.start();
    // The callback object is passed as the this value in both cases, whether its "handleEvent" or
    // the object itself is called.
    call(exec, function, callType, callData, callback, arguments);
    timeoutChecker.stop();

    // Stored before reporting, so the answer does not depend on what reporting does to the pending
    // exception.
    bool raised = exec->hadException();
    if (raised)
        reportCurrentException(exec);
    Document::updateStyleForAllDocuments();
    return raised;
}

} // namespace Tessaron
