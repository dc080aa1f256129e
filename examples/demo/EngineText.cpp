/*
 * Copies an engine string into a std::string as UTF-8, by length, so embedded zero bytes are kept.
 */
#include "demo/EngineText.h"

#include "core/platform/text/String.h"
#include "platform/text/CString.h"

namespace Demo {

std::string toUTF8(const Tessaron::String& text) {
    if (text.isEmpty())
        return {};
    Tessaron::CString bytes = text.utf8();
    return std::string(bytes.data(), bytes.length());
}

} // namespace Demo
