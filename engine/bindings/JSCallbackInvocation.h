#pragma once
// The call that every script callback wrapper makes: the callback object's "handleEvent", or
// the object itself when that is no function, in the script context of the wrapper's frame.

#include "qvl/ArgList.h"

namespace Qvl {
class ExecState;
class JSObject;
} // namespace Qvl

namespace Tessaron {

class Frame;

// Builds the call's arguments once the execution state is known.
typedef void (*CallbackArgumentBuilder)(Qvl::ExecState*, Qvl::MarkedArgumentBuffer&,
                                        const void* data);

// Does nothing without a frame or with scripting disabled. Returns true when an exception was
// raised and reported (while "handleEvent" was read or during the call).
bool invokeScriptCallback(Qvl::JSObject* callback, Frame*, CallbackArgumentBuilder,
                          const void* data);

} // namespace Tessaron
