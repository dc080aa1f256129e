#pragma once
// Stand-in: the strict UTF-8 and UTF-16 conversions that strings and codecs call.
// Conversions between UTF-8 bytes and UTF-16 units, each in two passes (measure, then write) so
// the result can go straight into a body or byte buffer of the exact size.

#include "core/platform/text/StringImpl.h"

#include <cstddef>
#include <cstdint>

namespace Tessaron::Unicode {

// The number of UTF-16 units strict UTF-8 text decodes to, or -1 when the bytes are not strict
// UTF-8 (a bad lead or continuation byte, an overlong form, an encoded surrogate, a value past
// U+10FFFF or a sequence cut off by the end).
int64_t utf16LengthOfUTF8(const char* bytes, size_t length);
// Decodes text that utf16LengthOfUTF8 accepted; returns the end of the units written.
UChar* decodeUTF8(const char* bytes, size_t length, UChar* out);

// The number of bytes encodeUTF8 writes; a surrogate without its partner counts as U+FFFD.
size_t utf8LengthOfUTF16(const UChar* units, size_t length);
char* encodeUTF8(const UChar* units, size_t length, char* out);

} // namespace Tessaron::Unicode
