/*
 * Gives null unless the element is an HTML script, which the unchecked cast relies on.
 */
#include "core/document/html/HTMLScriptElement.h"

#include "core/platform/HTMLNames.h"

namespace Tessaron {

ScriptElement* toScriptElement(Element* element) {
    if (element && element->isHTMLElement() && element->hasTagName(HTMLNames::scriptTag))
        return static_cast<HTMLScriptElement*>(element);
    return nullptr;
}

} // namespace Tessaron
