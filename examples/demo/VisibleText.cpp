#include "demo/VisibleText.h"

#include <cstdio>

namespace Demo {

// The length of the valid UTF-8 sequence that starts at `at`, or 0.
static size_t sequenceLength(const std::string& bytes, size_t at) {
    unsigned char lead = static_cast<unsigned char>(bytes[at]);
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    if (!length || bytes.size() - at < length)
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(bytes[at + k]) & 0xC0) != 0x80)
            return 0;
    }
    if (length > 2) {
        // Overlong forms, surrogates and code points past U+10FFFF.
        unsigned char second = static_cast<unsigned char>(bytes[at + 1]);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
            (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
            return 0;
    }
    return length;
}

static void appendEscape(std::string& shown, const char* format, unsigned value) {
    char escape[8];
    snprintf(escape, sizeof escape, format, value);
    shown += escape;
}

// The letter of the C escape for a control character, or 0 when C has none.
static char escapeLetter(char32_t control) {
    switch (control) {
    case '\a':
        return 'a';
    case '\b':
        return 'b';
    case '\t':
        return 't';
    case '\n':
        return 'n';
    case '\v':
        return 'v';
    case '\f':
        return 'f';
    case '\r':
        return 'r';
    }
    return 0;
}

// The code point of a valid sequence.
static char32_t codePoint(const std::string& bytes, size_t at, size_t length) {
    unsigned char lead = static_cast<unsigned char>(bytes[at]);
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k)
        code = code << 6 | (static_cast<unsigned char>(bytes[at + k]) & 0x3F);
    return code;
}

// C0, DEL and C1, and the line and paragraph separators, which end a line as a newline does.
static bool isControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029;
}

std::string visibleText(const std::string& bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        size_t length = sequenceLength(bytes, at);
        if (!length) {
            appendEscape(shown, "\\x%02X", static_cast<unsigned char>(bytes[at]));
            ++at;
            continue;
        }
        char32_t code = codePoint(bytes, at, length);
        if (!isControl(code)) {
            shown.append(bytes, at, length);
        } else if (char letter = escapeLetter(code)) {
            shown += '\\';
            shown += letter;
        } else {
            appendEscape(shown, code < 0x80 ? "\\x%02X" : "\\u%04X", code);
        }
        at += length;
    }
    return shown;
}

} // namespace Demo
