/*
 * Delivers a position error to script through the shared callback invocation, which receives the
 * error as untyped data.
 */
#include "bindings/JSCustomPositionErrorCallback.h"

#include "bindings/JSCallbackInvocation.h"
#include "core/bindings/JSDOMBinding.h"

namespace Tessaron {

namespace {

// Must be paired with a PositionError, since the cast from void is unchecked.
void errorArgument(Qvl::ExecState* exec, Qvl::MarkedArgumentBuffer& arguments, const void* error) {
    arguments.append(
        toJS(exec, const_cast<PositionError*>(static_cast<const PositionError*>(error))));
}

} // namespace

void JSCustomPositionErrorCallback::handleEvent(PositionError* error) {
    RefPtr<JSCustomPositionErrorCallback> protect(this);
    // The result is dropped because this interface has no way to pass it on; an exception has
    // already been reported by then.
    invokeScriptCallback(m_callback, m_frame.get(), errorArgument, error);
}

} // namespace Tessaron
