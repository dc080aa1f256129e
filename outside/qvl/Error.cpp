/*
 * Builds an error object, leaves it pending and returns it, so native code can raise and return in
 * one statement.
 */
#include "qvl/Error.h"

#include "qvl/JSGlobalObject.h"
#include "qvl/JSString.h"

namespace Qvl {

JSValue throwError(ExecState* exec, ErrorType type, const char* message) {
    static const char* const names[] = {"Error",       "EvalError", "RangeError", "ReferenceError",
                                        "SyntaxError", "TypeError", "URIError"};
    unsigned index = static_cast<unsigned>(type);
    JSGlobalObject* global = exec->dynamicGlobalObject();
    JSObject* error = JSObject::create(exec, global ? JSValue(global->errorPrototype()) : jsNull());
    const CommonIdentifiers& propertyNames = exec->globalData().propertyNames();
    // URIError is 6, the last of the seven names; an index of 7 or more falls back to entry 0,
    // "Error".
    error->putDirect(propertyNames.name,
                     jsString(exec, names[index < std::size(names) ? index : 0]), DontEnum);
    if (message)
        error->putDirect(propertyNames.message, jsString(exec, message), DontEnum);
    exec->setException(error);
    return error;
}

} // namespace Qvl
