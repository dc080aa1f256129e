#pragma once
// Encoding shared by the single-byte codecs (windows-1252 and x-user-defined): a one-pass path
// for pure ASCII text, and a character-at-a-time path that asks the codec for each code
// point's byte and replaces the characters it has none for.

#include "core/TextCodec.h"
#include "zarn/Vector.h"

#include <algorithm>
#include <cstring>

namespace Tessaron {

// The low byte of every unit when no unit has a bit in 0xFF80 (pure ASCII); null otherwise.
CString encodeSingleByteASCII(const UChar* characters, unsigned length);

// The whole text, one code point at a time: a surrogate pair is one code point, a lone
// surrogate stands for itself. byteFor(codePoint, byte) gives the code point's byte or false.
template <typename ByteFor>
CString encodeSingleByteComplex(const UChar* characters, unsigned length,
                                UnencodableHandling handling, ByteFor byteFor) {
    // A CString holds at most 2^32 - 2 bytes; replacements may make the text longer than that.
    constexpr size_t maxBytes = 0xFFFFFFFEU;
    // Every code point takes at least one unit and gives one byte unless it is replaced, so
    // the buffer only grows at replacements.
    Zarn::Vector<char> bytes;
    bytes.grow(length);
    size_t size = 0;
    for (unsigned i = 0; i < length; ++i) {
        unsigned codePoint = characters[i];
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 1 < length &&
            characters[i + 1] >= 0xDC00 && characters[i + 1] <= 0xDFFF) {
            codePoint = (codePoint << 10) + characters[i + 1] - 0x35FDC00;
            ++i;
        }
        char byte;
        if (byteFor(codePoint, byte)) {
            bytes[size++] = byte;
            continue;
        }
        UnencodableReplacementArray replacement;
        size_t replacementLength = static_cast<size_t>(
            TextCodec::getUnencodableReplacement(codePoint, handling, replacement));
        size_t needed = size + replacementLength + (length - i - 1);
        if (needed > maxBytes)
            return CString();
        if (needed > bytes.size())
            bytes.grow(std::max(needed, std::min(bytes.size() * 2, maxBytes)));
        std::memcpy(bytes.data() + size, replacement, replacementLength);
        size += replacementLength;
    }
    return CString(bytes.data(), static_cast<unsigned>(size));
}

// The one-pass path when it applies, else the complex one.
template <typename ByteFor>
CString encodeSingleByte(const UChar* characters, unsigned length, UnencodableHandling handling,
                         ByteFor byteFor) {
    // Longer than any CString; no String is that long.
    if (length > 0xFFFFFFFEU)
        return CString();
    CString string = encodeSingleByteASCII(characters, length);
    if (!string.isNull())
        return string;
    return encodeSingleByteComplex(characters, length, handling, byteFor);
}

} // namespace Tessaron
