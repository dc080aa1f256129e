#pragma once
// Stand-in: errors raised by native code, only throwError with a type and a message.
// The error object is set as the pending exception.

#include "qvl/JSValue.h"

namespace Qvl {

enum ErrorType {
    GeneralError = 0,
    EvalError = 1,
    RangeError = 2,
    ReferenceError = 3,
    SyntaxError = 4,
    TypeError = 5,
    URIError = 6,
};

// An error object with the type's name and the message (none when null) becomes the pending
// exception; the result is that object, for a native function to return.
JSValue throwError(ExecState*, ErrorType, const char* message = nullptr);

} // namespace Qvl
