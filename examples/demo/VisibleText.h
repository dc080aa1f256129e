#pragma once
// Text from outside (file names, file contents, command-line arguments) as the terminal should
// show it. A file can hold any byte, and a control character echoed raw can move the cursor,
// retitle the window or break a table line, so each one is shown as an escape instead.

#include <string>

namespace Demo {

// Printable UTF-8 stays as it is. Control characters become escapes: "\t", "\n", "\r" and the
// other C escapes where C has one, "\x1B" for the rest of C0 and DEL, "\u009B" for the C1
// controls (U+0080 to U+009F) and the line and paragraph separators (U+2028, U+2029). Each byte
// that is not part of valid UTF-8 (a stray continuation byte, a cut or overlong sequence, a
// surrogate, a code point past U+10FFFF) becomes "\xHH". A backslash stays as it is, so that
// names and values read as they were written.
std::string visibleText(const std::string& bytes);

// The code point of the UTF-8 sequence at `at`, moving past it; false, moving past one byte,
// where the bytes are not UTF-8 (overlong forms and surrogates neither).
bool nextCodePoint(const std::string& utf8, size_t& at, char32_t& code);

} // namespace Demo
