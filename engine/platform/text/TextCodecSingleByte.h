#pragma once
// Encoding shared by the single-byte codecs (windows-1252 and x-user-defined): a one-pass path
// for pure ASCII text, and a character-at-a-time path that asks the codec for each code
// point's byte and replaces the characters it has none for, between runs of units a codec may
// encode faster on its own.

#include "core/platform/text/TextCodec.h"
#include "zarn/UTF16.h"
#include "zarn/Vector.h"

#include <algorithm>
#include <cstring>

namespace Tessaron {

// The low byte of every unit when no unit has a bit in 0xFF80 (pure ASCII); null otherwise.
CString encodeSingleByteASCII(const UChar* characters, unsigned length);

// No run of units encoded together: every code point goes through byteFor.
struct NoEncodeRun {
    unsigned operator()(const UChar*, unsigned, char*) const { return 0; }
};

// The text from unit `start` on, one code point at a time: a surrogate pair is one code point, a
// lone surrogate stands for itself. byteFor(codePoint, byte) gives the code point's byte or
// false. The first `start` units were one byte each, already in `prefix`. encodeRun(units,
// count, bytes) may write one byte per unit for as long a run as it can, returning its length;
// the code point it stops at goes through byteFor, and the run starts again after it.
template <typename ByteFor, typename EncodeRun = NoEncodeRun>
CString encodeSingleByteComplex(const UChar* characters, unsigned length,
                                UnencodableHandling handling, ByteFor byteFor,
                                EncodeRun encodeRun = {}, const char* prefix = nullptr,
                                unsigned start = 0) {
    // A CString holds at most 2^32 - 2 bytes; replacements may make the text longer than that.
    constexpr size_t maxBytes = 0xFFFFFFFEU;
    // Every code point takes at least one unit and gives one byte unless it is replaced, so
    // the buffer only grows at replacements: it always has room for one byte per unit left.
    Zarn::Vector<char> bytes;
    bytes.grow(length);
    if (start)
        std::memcpy(bytes.data(), prefix, start);
    size_t size = start;
    for (unsigned i = start; i < length; ++i) {
        unsigned run = encodeRun(characters + i, length - i, bytes.data() + size);
        i += run;
        size += run;
        if (i == length)
            break;
        unsigned codePoint = characters[i];
        if (isLeadSurrogate(codePoint) && i + 1 < length && isTrailSurrogate(characters[i + 1])) {
            codePoint = surrogatePairToCodePoint(codePoint, characters[i + 1]);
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
