#include "platform/text/Base64.h"

#include <cstdint>
#include <cstring>

namespace Tessaron {

static constexpr char base64EncMap[64] = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P',
    'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 'a', 'b', 'c', 'd', 'e', 'f',
    'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v',
    'w', 'x', 'y', 'z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '/'};

// Each alphabet character's value; "=" and every other character below 0x80 give 0.
static constexpr unsigned char base64DecMap[128] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  // 0x00
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  // 0x10
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  62, 0,  0,  0,  63, // 0x20 "+" "/"
    52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 0,  0,  0,  0,  0,  0,  // 0x30 digits
    0,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, // 0x40 A-O
    15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 0,  0,  0,  0,  0,  // 0x50 P-Z
    0,  26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, // 0x60 a-o
    41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 0,  0,  0,  0,  0}; // 0x70 p-z

// For the decoder's inner loop: each byte's value, or skipDigit for a byte the decoder skips.
// It is base64DecMap widened to every byte, with "A" and "=" (the two digits that map to 0)
// told apart from the characters that map to 0 because they are no digits.
static constexpr unsigned char skipDigit = 0x80;
struct DigitTable {
    unsigned char values[256];
};
static constexpr DigitTable makeDigitTable() {
    DigitTable table = {};
    for (unsigned c = 0; c < 256; ++c) {
        bool digit = c < 0x80 && (base64DecMap[c] || c == 'A' || c == '=');
        table.values[c] = digit ? base64DecMap[c] : skipDigit;
    }
    return table;
}
static constexpr DigitTable digitTable = makeDigitTable();

// 3179391370 bytes make 4239188496 characters and 55778795 line feeds: about the most that stays
// within 32 bits.
static constexpr size_t maxEncodeInput = 0xBD81A98A;
static constexpr size_t charactersPerLine = 76;
static constexpr size_t groupsPerLine = charactersPerLine / 4;

// Two alphabet characters for every 12-bit value, so a group of three bytes takes two lookups.
struct PairTable {
    char pairs[4096][2];
};
static constexpr PairTable makePairTable() {
    PairTable table = {};
    for (unsigned v = 0; v < 4096; ++v) {
        table.pairs[v][0] = base64EncMap[v >> 6];
        table.pairs[v][1] = base64EncMap[v & 0x3F];
    }
    return table;
}
static constexpr PairTable pairTable = makePairTable();

static inline void encodeGroup(const unsigned char* in, char* out) {
    unsigned bits = (unsigned(in[0]) << 16) | (unsigned(in[1]) << 8) | in[2];
    std::memcpy(out, pairTable.pairs[bits >> 12], 2);
    std::memcpy(out + 2, pairTable.pairs[bits & 0xFFF], 2);
}

void base64Encode(const Zarn::Vector<char>& in, Zarn::Vector<char>& out, bool insertLFs) {
    // The encoder starts by emptying out, so in must not be out.
    if (&in == &out) {
        Zarn::Vector<char> copy(in);
        return base64Encode(copy, out, insertLFs);
    }
    // Emptied, but its storage is kept for the text.
    out.shrink(0);
    size_t length = in.size();
    if (!length || length > maxEncodeInput)
        return;

    size_t outLength = (length + 2) / 3 * 4;
    // Without line feeds up to one full line; a line feed between each pair of lines otherwise.
    insertLFs = insertLFs && outLength > charactersPerLine;
    if (insertLFs)
        outLength += (outLength - 1) / 4 / groupsPerLine;
    out.grow(outLength);

    const unsigned char* data = reinterpret_cast<const unsigned char*>(in.data());
    char* output = out.data();
    size_t fullGroups = length / 3;
    size_t lineGroups = insertLFs ? groupsPerLine : fullGroups;
    // A line at a time, so the inner loop has no line test; the final partial group follows
    // the same rule as a full one.
    for (size_t group = 0; group < fullGroups;) {
        if (group)
            *output++ = '\n';
        size_t lineEnd = fullGroups - group < lineGroups ? fullGroups : group + lineGroups;
        for (; group < lineEnd; ++group, data += 3, output += 4)
            encodeGroup(data, output);
    }

    size_t remaining = length % 3;
    if (remaining) {
        if (insertLFs && fullGroups && !(fullGroups % groupsPerLine))
            *output++ = '\n';
        unsigned char last[3] = {data[0], remaining == 2 ? data[1] : static_cast<unsigned char>(0),
                                 0};
        encodeGroup(last, output);
        output[3] = '=';
        if (remaining == 1)
            output[2] = '=';
        output += 4;
    }
    ASSERT(static_cast<size_t>(output - out.data()) == outLength);
}

// The decoder's fast path: one table per place in a group of four characters, holding each
// byte's value already shifted to its place among the group's 24 bits, or skipBits for a byte
// the decoder skips. A group is then four lookups and an or.
static constexpr uint32_t skipBits = 0x80000000;
struct PlacedDigitTables {
    uint32_t places[4][256];
};
static constexpr PlacedDigitTables makePlacedDigitTables() {
    PlacedDigitTables tables = {};
    for (unsigned place = 0; place < 4; ++place) {
        for (unsigned c = 0; c < 256; ++c) {
            unsigned value = digitTable.values[c];
            tables.places[place][c] = value & skipDigit ? skipBits : value << (18 - 6 * place);
        }
    }
    return tables;
}
static constexpr PlacedDigitTables placedDigitTables = makePlacedDigitTables();

bool base64Decode(const char* data, unsigned length, Zarn::Vector<char>& out) {
    // The output is built in out, so text inside out's own storage is decoded from a copy.
    uintptr_t text = reinterpret_cast<uintptr_t>(data);
    uintptr_t storage = reinterpret_cast<uintptr_t>(out.data());
    if (length && text >= storage && text < storage + out.capacity()) {
        Zarn::Vector<char> copy;
        copy.append(data, length);
        return base64Decode(copy.data(), length, out);
    }

    out.shrink(0);
    if (!length)
        return true;

    // Trailing "=" go; text of nothing else is no base64.
    while (length && data[length - 1] == '=')
        --length;
    if (!length)
        return false;

    // Digits are taken four at a time (an inner "=" counts as 0) and everything else is
    // skipped. Text of digits only goes through the first loop; a skipped character sends the
    // group it falls into through the second, one character at a time, until a group is whole.
    out.grow(length / 4 * 3 + 2);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* end = p + length;
    unsigned char* output = reinterpret_cast<unsigned char*>(out.data());
    const auto& places = placedDigitTables.places;
    const unsigned char* values = digitTable.values;
    size_t skipped = 0;
    unsigned group[4];
    unsigned inGroup = 0;
    while (p < end) {
        for (; end - p >= 4; p += 4, output += 3) {
            uint32_t bits = places[0][p[0]] | places[1][p[1]] | places[2][p[2]] | places[3][p[3]];
            if (bits & skipBits)
                break;
            output[0] = static_cast<unsigned char>(bits >> 16);
            output[1] = static_cast<unsigned char>(bits >> 8);
            output[2] = static_cast<unsigned char>(bits);
        }
        while (p < end) {
            unsigned value = values[*p++];
            if (value & skipDigit) {
                ++skipped;
                continue;
            }
            group[inGroup++] = value;
            if (inGroup == 4) {
                output[0] = static_cast<unsigned char>((group[0] << 2) | ((group[1] >> 4) & 3));
                output[1] = static_cast<unsigned char>((group[1] << 4) | ((group[2] >> 2) & 15));
                output[2] = static_cast<unsigned char>((group[2] << 6) | (group[3] & 63));
                output += 3;
                inGroup = 0;
                break;
            }
        }
    }

    size_t kept = length - skipped;
    size_t byteCount = kept - (kept + 3) / 4;
    if (!byteCount || (byteCount + 2) / 3 * 4 < kept)
        return false;
    // The final partial group: two digits give one byte, three give two.
    if (inGroup >= 2)
        *output++ = static_cast<unsigned char>((group[0] << 2) | ((group[1] >> 4) & 3));
    if (inGroup == 3)
        *output++ = static_cast<unsigned char>((group[1] << 4) | ((group[2] >> 2) & 15));
    ASSERT(static_cast<size_t>(output - reinterpret_cast<unsigned char*>(out.data())) == byteCount);
    out.shrink(byteCount);
    return true;
}

bool base64Decode(const Zarn::Vector<char>& in, Zarn::Vector<char>& out) {
    // The decoder works in out, so in must not be out.
    if (&in == &out) {
        Zarn::Vector<char> copy(in);
        return base64Decode(copy, out);
    }
    // Vectors hold at most 2^32 - 1 bytes, so the size fits the length.
    return base64Decode(in.data(), static_cast<unsigned>(in.size()), out);
}

} // namespace Tessaron
