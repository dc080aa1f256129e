#pragma once
// PreloadScanner (stand-in for the rest of the engine's): only its character-reference reader,
// which the reflected-script filter borrows to decode request text as markup would.

namespace Tessaron {

class SegmentedString;

class PreloadScanner {
public:
    // Reads one character reference from the source, which stands just after an "&": a named
    // HTML 4 entity closed by ";" (or, for the names markup accepts bare, not closed), or
    // "#" and decimal digits, or "#x" and hexadecimal digits, each optionally closed by ";".
    // Gives the code point and leaves the source after the reference; gives 0 and leaves the
    // source untouched when no reference starts there. Numbers map as markup maps them: 0,
    // surrogates and values past U+10FFFF to U+FFFD, 0x80 to 0x9F through windows-1252.
    // The source is all the text there is: its end closes a reference like any other unit,
    // and notEnoughCharacters then tells that the end was met.
    static unsigned consumeEntity(SegmentedString& source, bool& notEnoughCharacters);
};

} // namespace Tessaron
