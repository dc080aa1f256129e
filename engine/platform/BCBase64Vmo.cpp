#include "platform/Base64.h"

#include <cstdint>

namespace Tessaron {

static const char base64EncMap[64] = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P',
    'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 'a', 'b', 'c', 'd', 'e', 'f',
    'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v',
    'w', 'x', 'y', 'z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '/'};

// Each alphabet character's value; "=" and every other character below 0x80 give 0.
static const unsigned char base64DecMap[128] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  // 0x00
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  // 0x10
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  62, 0,  0,  0,  63, // 0x20 "+" "/"
    52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 0,  0,  0,  0,  0,  0,  // 0x30 digits
    0,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, // 0x40 A-O
    15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 0,  0,  0,  0,  0,  // 0x50 P-Z
    0,  26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, // 0x60 a-o
    41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 0,  0,  0,  0,  0}; // 0x70 p-z

// The decoding table gives "A" and "=" 0 like the characters it skips, so those two are named.
static inline bool isBase64Digit(unsigned char c) {
    return c < 0x80 && (base64DecMap[c] || c == 'A' || c == '=');
}

// 3179391370 bytes make 4239188496 characters and 55778795 line feeds: about the most that stays
// within 32 bits.
static constexpr size_t maxEncodeInput = 0xBD81A98A;
static constexpr size_t charactersPerLine = 76;
static constexpr size_t groupsPerLine = charactersPerLine / 4;

void base64Encode(const Zarn::Vector<char>& in, Zarn::Vector<char>& out, bool insertLFs) {
    // The encoder starts by emptying out, so in must not be out.
    if (&in == &out) {
        Zarn::Vector<char> copy(in);
        return base64Encode(copy, out, insertLFs);
    }
    out.clear();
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
    size_t sidx = 0;
    size_t groupsLeftOnLine = groupsPerLine;
    for (; length - sidx >= 3; sidx += 3) {
        if (insertLFs && !groupsLeftOnLine) {
            *output++ = '\n';
            groupsLeftOnLine = groupsPerLine;
        }
        --groupsLeftOnLine;
        unsigned b0 = data[sidx], b1 = data[sidx + 1], b2 = data[sidx + 2];
        output[0] = base64EncMap[b0 >> 2];
        output[1] = base64EncMap[((b0 << 4) & 0x3F) | (b1 >> 4)];
        output[2] = base64EncMap[((b1 << 2) & 0x3F) | (b2 >> 6)];
        output[3] = base64EncMap[b2 & 0x3F];
        output += 4;
    }

    if (sidx < length) {
        if (insertLFs && !groupsLeftOnLine)
            *output++ = '\n';
        unsigned b0 = data[sidx];
        output[0] = base64EncMap[b0 >> 2];
        if (sidx + 1 < length) {
            unsigned b1 = data[sidx + 1];
            output[1] = base64EncMap[((b0 << 4) & 0x3F) | (b1 >> 4)];
            output[2] = base64EncMap[(b1 << 2) & 0x3F];
        } else {
            output[1] = base64EncMap[(b0 << 4) & 0x3F];
            output[2] = '=';
        }
        output[3] = '=';
        output += 4;
    }
    ASSERT(static_cast<size_t>(output - out.data()) == outLength);
}

bool base64Decode(const char* data, unsigned length, Zarn::Vector<char>& out) {
    out.clear();
    if (!length)
        return true;

    // Trailing "=" go; text of nothing else is no base64.
    while (length && data[length - 1] == '=')
        --length;
    if (!length)
        return false;

    // Keep the digits' values (an inner "=" counts as 0), skipping everything else.
    out.grow(length);
    unsigned char* values = reinterpret_cast<unsigned char*>(out.data());
    size_t kept = 0;
    for (unsigned i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (isBase64Digit(c))
            values[kept++] = base64DecMap[c];
    }

    size_t byteCount = kept - (kept + 3) / 4;
    if (!byteCount || (byteCount + 2) / 3 * 4 < kept)
        return false;

    // Bytes overwrite the values they come from, never one not yet read.
    size_t sidx = 0;
    size_t didx = 0;
    for (; didx + 3 <= byteCount; sidx += 4, didx += 3) {
        unsigned a = values[sidx], b = values[sidx + 1], c = values[sidx + 2], d = values[sidx + 3];
        values[didx] = static_cast<unsigned char>((a << 2) | ((b >> 4) & 3));
        values[didx + 1] = static_cast<unsigned char>((b << 4) | ((c >> 2) & 15));
        values[didx + 2] = static_cast<unsigned char>((c << 6) | (d & 63));
    }
    if (didx < byteCount) {
        unsigned a = values[sidx], b = values[sidx + 1];
        values[didx] = static_cast<unsigned char>((a << 2) | ((b >> 4) & 3));
        if (didx + 1 < byteCount) {
            unsigned c = values[sidx + 2];
            values[didx + 1] = static_cast<unsigned char>((b << 4) | ((c >> 2) & 15));
        }
    }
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
