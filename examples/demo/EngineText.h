#pragma once
// Engine strings as the demo's output holds them: UTF-8 in a std::string.

#include <string>

namespace Tessaron {
class String;
}

namespace Demo {

// The string's UTF-8 bytes; empty for a null or empty string.
std::string toUTF8(const Tessaron::String&);

} // namespace Demo
