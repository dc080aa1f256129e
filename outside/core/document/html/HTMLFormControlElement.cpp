/*
 * Derives two answers from the type attribute: the image button flag is refreshed when the
 * attribute changes, while the text field test reads the attribute anew on each call.
 */
#include "core/document/html/HTMLFormControlElement.h"

#include "core/document/dom/Attribute.h"
#include "core/platform/HTMLNames.h"

namespace Tessaron {

using namespace HTMLNames;

void HTMLFormControlElement::updateAfterAttributeChanged(Attribute* attribute) {
    // A removed attribute arrives with a null value, which is no image button.
    if (attribute->name().matches(typeAttr) && hasTagName(inputTag))
        m_isImageButton = equalIgnoringCase(attribute->value().string(), "image");
}

bool HTMLFormControlElement::isTextField() const {
    if (!hasTagName(HTMLNames::inputTag))
        return false;
    const AtomicString& type = getAttribute(HTMLNames::typeAttr);
    // Null means the attribute is absent, which counts as text.
    if (type.isNull())
        return true;
    for (const char* kind :
         {"text", "password", "search", "isindex", "email", "number", "tel", "url"}) {
        // Letter case is ignored, so "EMail" matches "email", while "checkbox" matches nothing and
        // ends in false.
        if (equalIgnoringCase(type.string(), kind))
            return true;
    }
    return false;
}

} // namespace Tessaron
