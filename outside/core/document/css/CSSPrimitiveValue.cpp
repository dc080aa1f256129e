/*
 * Turns a primitive value into CSS text or into the parser's value record. The unit number decides
 * which of the number, text or identifier fields is read, so both conversions branch on it.
 */
#include "core/document/css/CSSPrimitiveValue.h"

#include "core/document/css/CSSValueKeywords.h"
#include "document/style/CSSValueText.h"

#include <cmath>

namespace Tessaron {

namespace {

// The suffix a number of units 1 to 18 is written with.
const char* unitSuffix(unsigned short unit) {
    // Indexed by unit number, so the order must follow UnitTypes: CSS_PX is 5 and entry 5 is "px".
    // Plain numbers and CSS_DIMENSION get no suffix.
    static const char* const suffixes[] = {
        "",   "",    "%",   "em",   "ex", "px", "cm", "mm",  "in", "pt",
        "pc", "deg", "rad", "grad", "ms", "s",  "hz", "khz", "",
    };
    return unit < sizeof(suffixes) / sizeof(suffixes[0]) ? suffixes[unit] : "";
}

} // namespace

String CSSPrimitiveValue::cssText() const {
    switch (m_type) {
    case CSS_STRING:
        return quotedText(m_string, '"');
    case CSS_URI:
        return "url(" + m_string + ")";
    case CSS_ATTR:
        return "attr(" + m_string + ")";
    case CSS_IDENT: {
        const char* name = getValueName(m_ident);
        // An identifier without a known name gives empty text, not a null string.
        return name ? String(name) : String("");
    }
    default:
        if (m_type >= CSS_NUMBER && m_type <= CSS_DIMENSION)
            return String::number(m_number) + unitSuffix(m_type);
        return "";
    }
}

// The record's character pointer is valid only while this value keeps its string, so the value
// must outlive the record.
CSSParserValue CSSPrimitiveValue::parserValue() const {
    CSSParserValue value;
    value.unit = m_type;
    switch (m_type) {
    case CSS_IDENT:
        value.id = m_ident;
        break;
    case CSS_STRING:
    case CSS_URI:
    case CSS_ATTR:
        // The record borrows the characters, as the parser's records do.
        value.string.characters = const_cast<UChar*>(m_string.characters());
        value.string.length = static_cast<int>(m_string.length());
        break;
    default:
        value.fValue = m_number;
        // Only unitless whole numbers count as integers: 3 does, 3.5 and 3px do not. The magnitude
        // limit also rules out infinity, which passes the trunc test, and -2147483648.
        value.isInt = m_type == CSS_NUMBER && std::trunc(m_number) == m_number &&
                      std::fabs(m_number) <= 2147483647.0;
        break;
    }
    return value;
}

void CSSPrimitiveValue::addSubresourceStyleURLs(SubresourceURLSet& urls, const CSSStyleSheet*) {
    if (m_type == CSS_URI && !m_string.isNull())
        urls.add(m_string);
}

bool CSSPrimitiveValue::parseString(const String&, bool) {
    return false;
}

} // namespace Tessaron
