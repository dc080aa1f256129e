#include "document/style/FontFamilyValue.h"

#include "document/style/CSSValueText.h"
#include "zarn/ASCIICType.h"

namespace Tessaron {

namespace {

// Where the trailing bracketed word of the name starts, or 0 when it has none: the leftmost
// opening bracket that follows a space, is not at the start and pairs with the closing one.
unsigned trailingBracketStart(const String& name) {
    unsigned length = name.length();
    if (length < 3)
        return 0;
    UChar closing = name[length - 1];
    UChar opening;
    if (closing == ')')
        opening = '(';
    else if (closing == ']')
        opening = '[';
    else
        return 0;
    for (unsigned p = 2; p < length - 1; ++p) {
        if (name[p] == opening && name[p - 1] == ' ')
            return p;
    }
    return 0;
}

bool isIdentifierStart(UChar c) {
    return c == '-' || c == '_' || isASCIIAlpha(c) || c >= 0x80;
}

bool isIdentifier(const String& name) {
    if (name.isEmpty() || !isIdentifierStart(name[0]))
        return false;
    for (unsigned i = 1; i < name.length(); ++i) {
        UChar c = name[i];
        if (!isIdentifierStart(c) && !isASCIIDigit(c))
            return false;
    }
    return true;
}

} // namespace

FontFamilyValue::FontFamilyValue(const String& familyName)
    : CSSPrimitiveValue("", CSS_STRING), m_familyName(familyName) {
    while (unsigned start = trailingBracketStart(m_familyName))
        m_familyName.truncate(start - 1);
}

void FontFamilyValue::appendSpaceSeparated(const UChar* characters, unsigned length) {
    CSSTextBuffer name;
    appendText(name, m_familyName);
    name.append(' ');
    if (length)
        name.append(characters, length);
    m_familyName = String::adopt(name);
}

String FontFamilyValue::cssText() const {
    if (isIdentifier(m_familyName))
        return m_familyName;
    return quotedText(m_familyName, '\'');
}

} // namespace Tessaron
