// The small style stand-ins' texts: media lists and declaration blocks.
#include "core/CSSMutableStyleDeclaration.h"
#include "core/MediaList.h"
#include "document/CSSValueText.h"

namespace Tessaron {

String MediaList::mediaText() const {
    CSSTextBuffer text;
    for (size_t i = 0; i < m_queries.size(); ++i) {
        // The separator goes before each query except the first, so the text has no trailing
        // comma.
        if (i)
            text.append(u", ", 2);
        appendText(text, m_queries[i]);
    }
    return String::adopt(text);
}

void CSSMutableStyleDeclaration::setProperty(const String& name, const String& value) {
    for (Property& property : m_properties) {
        if (property.name == name) {
            // A name already present keeps its place and takes the new value, so setting it twice
            // adds no second declaration to cssText.
            property.value = value;
            return;
        }
    }
    m_properties.append(Property{name, value});
}

String CSSMutableStyleDeclaration::cssText() const {
    CSSTextBuffer text;
    for (const Property& property : m_properties) {
        appendSeparated(text, property.name);
        text.append(u": ", 2);
        appendText(text, property.value);
        // The last declaration gets its semicolon too: color set to red ends the text with "color:
        // red;".
        text.append(';');
    }
    return String::adopt(text);
}

} // namespace Tessaron
