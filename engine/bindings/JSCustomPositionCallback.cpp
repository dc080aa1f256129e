/*
 * Delivers a position to script by passing it, with a function that wraps it as an argument, to
 * the shared callback invocation.
 */
#include "bindings/JSCustomPositionCallback.h"

#include "bindings/JSCallbackInvocation.h"
#include "core/bindings/JSDOMBinding.h"

namespace Tessaron {

namespace {

// The cast from void is unchecked, so this builder must be paired with a Geoposition, as
// handleEvent does.
void positionArgument(Qvl::ExecState* exec, Qvl::MarkedArgumentBuffer& arguments,
                      const void* position) {
    arguments.append(
        toJS(exec, const_cast<Geoposition*>(static_cast<const Geoposition*>(position))));
}

} // namespace

void JSCustomPositionCallback::handleEvent(Geoposition* position, bool& raisedException) {
    // Keeps this object alive if the script releases the last outside reference during the call.
    RefPtr<JSCustomPositionCallback> protect(this);
    if (invokeScriptCallback(m_callback, m_frame.get(), positionArgument, position))
        raisedException = true;
}

} // namespace Tessaron
