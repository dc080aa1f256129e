/*
 * Strips the wrapping off URL text by narrowing a view into the string's own characters, and
 * copies once at the end. deprecatedParseURL trims the view, takes off a url(...) wrapper and then
 * a pair of quotes, so quotes inside the wrapper go but a wrapper inside quotes stays. The copy
 * drops units up to U+000D left in the middle.
 */
#include "document/style/CSSHelper.h"

#include "zarn/Vector.h"

namespace Tessaron {

namespace {

// Units up to U+000D carry no part of a URL (tab, line feed, carriage return, NUL, ...).
constexpr UChar lastDroppedUnit = 0x0D;
// Ranges up to this many units are copied on the stack; only the result is allocated.
constexpr unsigned stackBufferLength = 2048;

struct Range {
    const UChar* start;
    unsigned length;

    UChar last() const { return start[length - 1]; }

    void trim() {
        while (length && *start <= ' ') {
            ++start;
            --length;
        }
        while (length && last() <= ' ')
            --length;
    }
};

bool isURLFunction(const Range& range) {
    const UChar* c = range.start;
    return range.length >= 5 && (c[0] | 0x20) == 'u' && (c[1] | 0x20) == 'r' &&
           (c[2] | 0x20) == 'l' && c[3] == '(' && range.last() == ')';
}

// Writes each unit but moves on just for kept ones, so `out` needs room for range.length units
// even when fewer stay.
unsigned copyKeptUnits(const Range& range, UChar* out) {
    UChar* end = out;
    for (unsigned i = 0; i < range.length; ++i) {
        UChar c = range.start[i];
        *end = c;
        end += c > lastDroppedUnit;
    }
    return static_cast<unsigned>(end - out);
}

} // namespace

String deprecatedParseURL(const String& url) {
    if (url.isNull())
        return String();

    Range range{url.characters(), url.length()};
    range.trim();
    if (isURLFunction(range)) {
        range.start += 4;
        range.length -= 5;
        range.trim();
    }
    // The length test keeps a lone quote from pairing with itself.
    if (range.length >= 2 && range.start[0] == range.last() &&
        (range.start[0] == '\'' || range.start[0] == '"')) {
        ++range.start;
        range.length -= 2;
        range.trim();
    }
    if (!range.length)
        return StringImpl::empty();

    if (range.length <= stackBufferLength) {
        UChar buffer[stackBufferLength];
        return String(buffer, copyKeptUnits(range, buffer));
    }
    Zarn::Vector<UChar> buffer;
    buffer.resize(range.length);
    buffer.shrink(copyKeptUnits(range, buffer.data()));
    return String::adopt(buffer);
}

} // namespace Tessaron
