// The small style stand-ins' texts: media lists and declaration blocks.
#include "core/document/css/CSSMutableStyleDeclaration.h"
#include "core/document/css/MediaList.h"
#include "document/style/CSSValueText.h"

namespace Tessaron {

// The separator goes in before each query but the first, so "screen" and "print" give "screen,
// print" and a single query stands alone.
String MediaList::mediaText() const {
    CSSTextBuffer text;
    for (size_t i = 0; i < m_queries.size(); ++i) {
        if (i)
            text.append(u", ", 2);
        appendText(text, m_queries[i]);
    }
    return String::adopt(text);
}

// Names are compared as given, without folding case. Overwriting in place keeps one entry per name
// and its original position in cssText.
void CSSMutableStyleDeclaration::setProperty(const String& name, const String& value) {
    for (Property& property : m_properties) {
        if (property.name == name) {
            property.value = value;
            return;
        }
    }
    m_properties.append(Property{name, value});
}

String CSSMutableStyleDeclaration::getPropertyValue(const String& name) const {
    for (const Property& property : m_properties) {
        if (property.name == name)
            return property.value;
    }
    return String();
}

// Adds to the properties already held. "Color: Red; x" sets "color" to "Red" and drops "x"; when a
// name comes twice, the later value wins.
void CSSMutableStyleDeclaration::parseDeclaration(const String& text) {
    Zarn::Vector<String> pairs;
    text.split(';', pairs);
    for (const String& pair : pairs) {
        int colon = pair.find(':');
        // Skips a piece with no colon as well as one that starts with it, so the casts below never
        // see a negative number.
        if (colon <= 0)
            continue;
        String name = pair.left(static_cast<unsigned>(colon)).stripWhiteSpace().lower();
        String value = pair.substring(static_cast<unsigned>(colon) + 1).stripWhiteSpace();
        if (!name.isEmpty())
            setProperty(name, value);
    }
}

String CSSMutableStyleDeclaration::cssText() const {
    CSSTextBuffer text;
    for (const Property& property : m_properties) {
        appendSeparated(text, property.name);
        text.append(u": ", 2);
        appendText(text, property.value);
        text.append(';');
    }
    return String::adopt(text);
}

} // namespace Tessaron
