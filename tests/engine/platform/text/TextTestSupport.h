#pragma once
// Byte fixtures made at test time by the C library's iconv, the oracle that turns the same text
// into each encoding, and UTF-8 views of decoded strings for readable comparisons.

#include "core/platform/text/String.h"
#include "platform/text/CString.h"

#include <iconv.h>

#include <cerrno>
#include <string>
#include <vector>

namespace TextTestSupport {

// The bytes of the text in the target encoding, or "" with a failure noted when iconv cannot
// make them.
inline std::string iconvConvert(const char* to, const char* from, const std::string& text,
                                bool* ok = nullptr) {
    if (ok)
        *ok = false;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    size_t converted = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // Shift states (ISO-2022-JP) end with a reset sequence.
    if (converted != static_cast<size_t>(-1))
        converted = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    iconv_close(cd);
    if (converted == static_cast<size_t>(-1))
        return {};
    out.resize(out.size() - outLeft);
    if (ok)
        *ok = true;
    return out;
}

inline std::string encodeUTF8Text(const char* encoding, const std::string& utf8) {
    return iconvConvert(encoding, "UTF-8", utf8);
}

inline std::string utf8(const Tessaron::String& string) {
    Tessaron::CString bytes = string.utf8();
    return std::string(bytes.data() ? bytes.data() : "", bytes.length());
}

// Every name ICU gives a UTF-16 or UTF-32 converter (told by the converter's type, not its
// name) that the registry also accepts. Converters ICU cannot open are left out.
std::vector<std::string> wideEncodingNamesFromICU();

} // namespace TextTestSupport
