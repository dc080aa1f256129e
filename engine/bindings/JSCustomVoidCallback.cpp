/*
 * Calls a script object without arguments, and makes such callbacks from script values.
 */
#include "bindings/JSCustomVoidCallback.h"

#include "bindings/JSCallbackInvocation.h"
#include "core/bindings/JSDOMBinding.h"

namespace Tessaron {

namespace {

// The invocation calls its builder unconditionally, so an empty function is passed rather than
// null.
void noArguments(Qvl::ExecState*, Qvl::MarkedArgumentBuffer&, const void*) {}

} // namespace

void JSCustomVoidCallback::handleEvent() {
    // The script may drop the last outside reference during the call.
    RefPtr<JSCustomVoidCallback> protect(this);
    invokeScriptCallback(m_callback, m_frame.get(), noArguments, nullptr);
}

// Being an object is enough here; whether it can be called is found out when handleEvent runs.
PassRefPtr<VoidCallback> toVoidCallback(Qvl::ExecState* exec, Qvl::JSValue value) {
    Qvl::JSObject* object = value.getObject();
    if (!object)
        return nullptr;
    Frame* frame = frameOfExecState(exec);
    if (!frame)
        return nullptr;
    return JSCustomVoidCallback::create(object, frame);
}

} // namespace Tessaron
