#pragma once
// Native functions for binding tests: each logs its name (the function's data) when called, so
// the order in which a binding converts its arguments shows in seen().

#include "qvl/ArgList.h"
#include "qvl/JSFunction.h"
#include "qvl/JSString.h"

#include <string>
#include <vector>

namespace ConversionLog {

inline std::vector<std::string>& seen() {
    static std::vector<std::string> log;
    return log;
}

inline const char* nameOf(Qvl::JSObject* callee) {
    return static_cast<const char*>(static_cast<Qvl::JSFunction*>(callee)->data());
}

// A toString or valueOf that logs its name and gives it as the text.
inline Qvl::JSValue loggedText(Qvl::ExecState* exec, Qvl::JSObject* callee, Qvl::JSValue,
                               const Qvl::ArgList&) {
    seen().push_back(nameOf(callee));
    return Qvl::jsString(exec, nameOf(callee));
}

inline Qvl::JSValue nothing(Qvl::ExecState*, Qvl::JSObject*, Qvl::JSValue, const Qvl::ArgList&) {
    return Qvl::jsUndefined();
}

} // namespace ConversionLog
