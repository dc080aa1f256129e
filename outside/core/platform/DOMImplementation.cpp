/*
 * Decides whether a MIME type names XML, first against two fixed names, then by scanning type,
 * slash and subtype for the suffix. Parameters are not skipped: "text/xml; charset=utf-8" fails at
 * the semicolon.
 */
#include "core/platform/DOMImplementation.h"

#include "zarn/ASCIICType.h"

namespace Tessaron {

namespace {

// The characters a type or subtype may hold: letters, digits and _-+~!$^{}|.%'`#&*.
bool isMIMETokenCharacter(UChar c) {
    if (isASCIIAlphanumeric(c))
        return true;
    switch (c) {
    case '_':
    case '-':
    case '+':
    case '~':
    case '!':
    case '$':
    case '^':
    case '{':
    case '}':
    case '|':
    case '.':
    case '%':
    case '\'':
    case '`':
    case '#':
    case '&':
    case '*':
        return true;
    default:
        return false;
    }
}

} // namespace

bool DOMImplementation::isXMLMIMEType(const String& mimeType) {
    if (equalIgnoringCase(mimeType, "text/xml") || equalIgnoringCase(mimeType, "application/xml"))
        return true;

    const UChar* characters = mimeType.characters();
    unsigned length = mimeType.length();
    unsigned slash = 0;
    while (slash < length && isMIMETokenCharacter(characters[slash]))
        ++slash;
    // A slash of 0 means an empty type. The length test must come before the read, which would
    // otherwise go past the end.
    if (!slash || slash == length || characters[slash] != '/')
        return false;
    for (unsigned i = slash + 1; i < length; ++i) {
        if (!isMIMETokenCharacter(characters[i]))
            return false;
    }
    static const char suffix[] = "+xml";
    const unsigned suffixLength = sizeof(suffix) - 1;
    unsigned subtypeLength = length - slash - 1;
    // Keeps the suffix inside the subtype and something before it: "image/+xml" has a subtype of 4
    // characters and fails.
    if (subtypeLength <= suffixLength)
        return false;
    // For "image/svg+xml" the length is 13, so the comparison starts at index 9, the plus sign.
    const UChar* end = characters + length - suffixLength;
    for (unsigned i = 0; i < suffixLength; ++i) {
        if (toASCIILower(end[i]) != static_cast<unsigned char>(suffix[i]))
            return false;
    }
    return true;
}

} // namespace Tessaron
