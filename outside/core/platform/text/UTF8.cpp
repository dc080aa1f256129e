/*
 * Converts between UTF-8 bytes and UTF-16 units in memory the caller provides. Each direction
 * pairs a measuring pass with a writing pass that checks no output bound, so both must be given
 * the same input. Reading UTF-8 is strict: both passes step through sequenceLength, and one bad
 * sequence makes the measuring pass reject the whole text. Writing UTF-8 has no failure result,
 * since a lone surrogate is replaced by U+FFFD. No terminator is written.
 */
#include "core/platform/text/UTF8.h"

#include "zarn/UTF16.h"

namespace Tessaron::Unicode {

namespace {

inline bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Length of the strict sequence starting at bytes[i], or 0 when it is invalid. The second
// byte's range rules out overlong forms, surrogates and values past U+10FFFF.
inline unsigned sequenceLength(const unsigned char* bytes, size_t length, size_t i) {
    unsigned char lead = bytes[i];
    if (lead < 0x80)
        return 1;
    unsigned count;
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 could only begin overlong forms of values below 0x80, so they end in the invalid
    // branch, as do stray continuation bytes and F5 to FF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3;
        // E0 80 80 would be an overlong zero, and ED A0 80 would decode to the surrogate D800.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads past the lead byte; the subtraction cannot wrap because callers
    // keep i below length.
    if (length - i < count)
        return 0;
    if (bytes[i + 1] < low || bytes[i + 1] > high)
        return 0;
    for (unsigned k = 2; k < count; ++k) {
        if (!isContinuation(bytes[i + k]))
            return 0;
    }
    return count;
}

} // namespace

int64_t utf16LengthOfUTF8(const char* text, size_t length) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    int64_t units = 0;
    for (size_t i = 0; i < length;) {
        unsigned count = sequenceLength(bytes, length, i);
        if (!count)
            return -1;
        // Four-byte sequences are exactly the values from U+10000 up, which need a surrogate pair.
        units += count == 4 ? 2 : 1;
        i += count;
    }
    return units;
}

UChar* decodeUTF8(const char* text, size_t length, UChar* out) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < length;) {
        unsigned count = sequenceLength(bytes, length, i);
        uint32_t c;
        switch (count) {
        case 1:
            c = bytes[i];
            break;
        case 2:
            c = (bytes[i] & 0x1F) << 6 | (bytes[i + 1] & 0x3F);
            break;
        case 3:
            c = (bytes[i] & 0x0F) << 12 | (bytes[i + 1] & 0x3F) << 6 | (bytes[i + 2] & 0x3F);
            break;
        case 4:
            // F0 9F 98 80 gives 0x1F << 12 | 0x18 << 6, which is U+1F600.
            c = (bytes[i] & 0x07) << 18 | (bytes[i + 1] & 0x3F) << 12 | (bytes[i + 2] & 0x3F) << 6 |
                (bytes[i + 3] & 0x3F);
            break;
        default:
            return out; // not reached for accepted text
        }
        if (c < 0x10000) {
            *out++ = static_cast<UChar>(c);
        } else {
            *out++ = leadSurrogate(c);
            *out++ = trailSurrogate(c);
        }
        i += count;
    }
    return out;
}

size_t utf8LengthOfUTF16(const UChar* units, size_t length) {
    size_t bytes = 0;
    for (size_t i = 0; i < length; ++i) {
        UChar c = units[i];
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (isLeadSurrogate(c) && i + 1 < length && isTrailSurrogate(units[i + 1])) {
            bytes += 4;
            // Steps over the trail surrogate, already counted in the four bytes.
            ++i;
        } else {
            bytes += 3; // BMP character, or U+FFFD for a lone surrogate
        }
    }
    return bytes;
}

char* encodeUTF8(const UChar* units, size_t length, char* out) {
    for (size_t i = 0; i < length; ++i) {
        uint32_t c = units[i];
        // This pairing test must stay the same as in utf8LengthOfUTF16, or the bytes written would
        // differ from the size measured.
        if (isLeadSurrogate(c) && i + 1 < length && isTrailSurrogate(units[i + 1])) {
            c = surrogatePairToCodePoint(c, units[i + 1]);
            ++i;
        } else if (isSurrogate(c)) {
            // Encodes as EF BF BD, the three bytes the measuring pass counted.
            c = 0xFFFD;
        }
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace Tessaron::Unicode
