#pragma once
// Stand-in: calling a function value, native C++ functions only; there is no interpreter.
// Every callable is a native C++ function with an optional word of its own data.

#include "qvl/JSValue.h"

namespace Qvl {

class ArgList;

enum CallType { CallTypeNone, CallTypeHost };
typedef CallType ConstructType;
constexpr ConstructType ConstructTypeNone = CallTypeNone;
constexpr ConstructType ConstructTypeHost = CallTypeHost;

// The callee is the function object being called, so a native function can read its own data.
typedef JSValue (*NativeFunction)(ExecState*, JSObject* callee, JSValue thisValue, const ArgList&);

union CallData {
    struct {
        NativeFunction function;
    } native;
};
typedef CallData ConstructData;

// Runs the function; an exception it raises is left pending in the global data. A call type of
// none gives undefined.
JSValue call(ExecState*, JSValue functionObject, CallType, const CallData&, JSValue thisValue,
             const ArgList&);

} // namespace Qvl
