#pragma once
// Engine strings as std::string, so test assertions print and compare them directly.

#include "core/platform/text/String.h"
#include "platform/text/CString.h"

#include <string>

namespace TestStrings {

// One byte per UTF-16 unit (the low byte): for texts the tests keep in Latin-1.
inline std::string narrow(const Tessaron::String& text) {
    std::string out;
    for (unsigned i = 0; i < text.length(); ++i)
        out.push_back(static_cast<char>(text[i]));
    return out;
}

// The UTF-8 bytes, with "<null>" for the null string so it differs from the empty one.
inline std::string utf8(const Tessaron::String& text) {
    if (text.isNull())
        return "<null>";
    Tessaron::CString bytes = text.utf8();
    return std::string(bytes.data(), bytes.length());
}

} // namespace TestStrings
