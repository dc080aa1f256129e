#include "core/platform/text/TextCodec.h"

namespace Tessaron {

TextCodec::~TextCodec() = default;

namespace {

// Decimal digits of value at out; returns the end. At most 10 digits for 32 bits.
char* appendDecimal(char* out, unsigned value) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (count)
        *out++ = digits[--count];
    return out;
}

char* appendLiteral(char* out, const char* literal) {
    while (*literal)
        *out++ = *literal++;
    return out;
}

} // namespace

int TextCodec::getUnencodableReplacement(unsigned codePoint, UnencodableHandling handling,
                                         UnencodableReplacementArray replacement) {
    // The longest form, "%26%23" + 10 digits + "%3B" and the NUL, is 20 bytes.
    char* out = replacement;
    switch (handling) {
    case EntitiesForUnencodables:
        out = appendLiteral(out, "&#");
        out = appendDecimal(out, codePoint);
        *out++ = ';';
        break;
    case URLEncodedEntitiesForUnencodables:
        out = appendLiteral(out, "%26%23");
        out = appendDecimal(out, codePoint);
        out = appendLiteral(out, "%3B");
        break;
    case QuestionMarksForUnencodables:
    default:
        *out++ = '?';
        break;
    }
    *out = 0;
    return static_cast<int>(out - replacement);
}

} // namespace Tessaron
