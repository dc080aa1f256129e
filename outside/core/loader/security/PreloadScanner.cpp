/*
 * Decodes a character reference, read from just after its ampersand, into one code. Numbers are
 * gathered digit by digit and passed through legalEntityFor(), which replaces values that stand
 * for no character; names are gathered into a small buffer and looked up by findHTMLEntity() in a
 * sorted table. A result of 0 means that no reference was recognised, and the source then stays
 * where it was.
 */
#include "core/loader/security/PreloadScanner.h"

#include "core/platform/text/HTMLEntityTable.h"
#include "platform/text/SegmentedString.h"
#include "zarn/ASCIICType.h"
#include "zarn/UTF16.h"

#include <cstring>

namespace Tessaron {

namespace {

// Code points of windows-1252 for 0x80 to 0x9F; the five it leaves undefined map to themselves.
const UChar windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int digitValue(UChar c, bool hex) {
    if (hex)
        return hexDigitValue(c);
    return isASCIIDigit(c) ? c - '0' : -1;
}

// Does not return 0, which consumeEntity() keeps for failure: zero, surrogates and values past
// 0x10FFFF become 0xFFFD. The value 128 is 0x80, so it takes the first table entry, 0x20AC.
unsigned legalEntityFor(unsigned value) {
    if (!value || value > 0x10FFFF || isSurrogate(value))
        return 0xFFFD;
    if (value >= 0x80 && value <= 0x9F)
        return windows1252High[value - 0x80];
    return value;
}

// The longest HTML 4 name has eight letters; a longer run names nothing.
constexpr unsigned maxEntityNameLength = 8;

} // namespace

// Binary search over the range from low up to but not including high, so the table must be sorted
// by unsigned byte value. The name needs no terminating null, as length bounds the comparison.
const HTMLEntity* findHTMLEntity(const char* name, unsigned length) {
    unsigned low = 0;
    unsigned high = htmlEntityTableSize;
    while (low < high) {
        unsigned middle = (low + high) / 2;
        const char* candidate = htmlEntityTable[middle].name;
        // The first letters settle most steps without a call.
        int order = static_cast<unsigned char>(candidate[0]) - static_cast<unsigned char>(name[0]);
        if (!order || !length)
            order = strncmp(candidate, name, length);
        // Equality over length letters may be a mere prefix: for "am" against "amp", candidate[2]
        // is 'p', so the candidate sorts after the name and the search goes on below it.
        if (!order && candidate[length])
            order = 1;
        if (!order)
            return &htmlEntityTable[middle];
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

// The flag says that the input ran out, not that decoding failed: for "#65" at the end of the
// source it is true, yet 65 is returned and the source has moved on.
unsigned PreloadScanner::consumeEntity(SegmentedString& source, bool& notEnoughCharacters) {
    // Read on a copy, so a failure leaves the source as it was.
    SegmentedString cursor(source);
    notEnoughCharacters = false;
    if (cursor.isEmpty()) {
        notEnoughCharacters = true;
        return 0;
    }

    if (*cursor == '#') {
        cursor.advance();
        bool hex = !cursor.isEmpty() && (*cursor == 'x' || *cursor == 'X');
        if (hex)
            cursor.advance();
        // Cannot overflow: the largest value reached is 0x10FFFF * 16 + 15 = 0x10FFFFF.
        unsigned value = 0;
        unsigned digits = 0;
        int digit;
        while (!cursor.isEmpty() && (digit = digitValue(*cursor, hex)) >= 0) {
            // Saturate: any value past the last code point maps alike.
            if (value <= 0x10FFFF)
                value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
            ++digits;
            cursor.advance();
        }
        if (cursor.isEmpty())
            notEnoughCharacters = true;
        if (!digits)
            return 0;
        if (!cursor.isEmpty() && *cursor == ';')
            cursor.advance();
        source = cursor;
        return legalEntityFor(value);
    }

    char name[maxEntityNameLength + 1];
    unsigned length = 0;
    while (!cursor.isEmpty() && isASCIIAlphanumeric(*cursor)) {
        // A ninth character still fits the buffer and marks the name as too long; a tenth gives up
        // at once.
        if (length == maxEntityNameLength + 1)
            return 0;
        name[length++] = static_cast<char>(*cursor);
        cursor.advance();
    }
    if (cursor.isEmpty())
        notEnoughCharacters = true;
    if (!length || !isASCIIAlpha(static_cast<UChar>(name[0])) || length > maxEntityNameLength)
        return 0;
    const HTMLEntity* entity = findHTMLEntity(name, length);
    if (!entity)
        return 0;
    // The whole alphanumeric run was looked up, so "ampx" is not taken as "amp" followed by an x.
    if (!cursor.isEmpty() && *cursor == ';')
        cursor.advance();
    else if (!entity->allowedWithoutSemicolon)
        return 0;
    source = cursor;
    return entity->code;
}

} // namespace Tessaron
