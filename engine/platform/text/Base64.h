#pragma once
// Base64 (the RFC 4648 alphabet) over byte vectors. Encoding may break the text into lines of
// 76 characters; decoding is lenient: it skips every character outside the alphabet.

#include "zarn/Vector.h"

namespace Tessaron {

// Empties out, then writes the text; with insertLFs a "\n" follows every 76 characters (the text
// never ends with one). Empty input, or more than 3179391370 bytes, gives empty output.
void base64Encode(const Zarn::Vector<char>& in, Zarn::Vector<char>& out, bool insertLFs = false);

// Empties out, then writes the bytes. Trailing "=" are dropped, an inner "=" counts as a zero
// digit and characters outside the alphabet (white space too) are skipped. False, with out to be
// ignored, when only "=" was given or the digits left make no whole byte or too many digits.
bool base64Decode(const char* data, unsigned length, Zarn::Vector<char>& out);
bool base64Decode(const Zarn::Vector<char>& in, Zarn::Vector<char>& out);

} // namespace Tessaron
