/*
 * Decodes UTF-8 strictly and rewrites text so that control characters and invalid bytes show as
 * escapes. visibleText steps through the bytes with nextCodePoint, copies printable sequences
 * unchanged and picks an escape for the rest.
 */
#include "demo/VisibleText.h"

#include <cstdio>

namespace Demo {

bool nextCodePoint(const std::string& utf8, size_t& at, char32_t& code) {
    // The caller must make sure that at is inside the text; the length of the sequence is checked
    // only after this read.
    unsigned char lead = static_cast<unsigned char>(utf8[at]);
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    bool valid = length && at + length <= utf8.size();
    for (size_t k = 1; valid && k < length; ++k)
        valid = (static_cast<unsigned char>(utf8[at + k]) & 0xC0) == 0x80;
    if (valid && length > 1) {
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8 either.
        unsigned char second = static_cast<unsigned char>(utf8[at + 1]);
        valid = !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second >= 0xA0) &&
                !(lead == 0xF0 && second < 0x90) && !(lead == 0xF4 && second >= 0x90);
    }
    if (!valid) {
        code = lead;
        // Moving just one byte lets the next call start at the following byte, so a valid
        // character after a cut sequence is not swallowed.
        at += 1;
        return false;
    }
    // The shift leaves the payload bits of the lead byte. For E2 82 AC the mask is 0x0F and gives
    // 2; the two steps below make it 0x82 and then 0x20AC.
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k)
        code = code << 6 | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
    at += length;
    return true;
}

static void appendEscape(std::string& shown, const char* format, unsigned value) {
    // Room for the longest escape, a backslash, u, four digits and the closing zero; isControl
    // lets through nothing above 0x2029.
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

// C0, DEL and C1, and the line and paragraph separators, which end a line as a newline does.
static bool isControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029;
}

std::string visibleText(const std::string& bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        size_t start = at;
        char32_t code = 0;
        if (!nextCodePoint(bytes, at, code))
            appendEscape(shown, "\\x%02X", code);
        else if (!isControl(code))
            shown.append(bytes, start, at - start);
        else if (char letter = escapeLetter(code))
            shown.append({'\\', letter});
        else
            appendEscape(shown, code < 0x80 ? "\\x%02X" : "\\u%04X", code);
    }
    return shown;
}

} // namespace Demo
