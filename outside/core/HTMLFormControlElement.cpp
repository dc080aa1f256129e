#include "core/HTMLFormControlElement.h"

#include "core/Attribute.h"
#include "core/HTMLNames.h"

namespace Tessaron {

using namespace HTMLNames;

void HTMLFormControlElement::updateAfterAttributeChanged(Attribute* attribute) {
    // A removed attribute arrives with a null value, which is no image button.
    if (attribute->name().matches(typeAttr) && hasTagName(inputTag))
        m_isImageButton = equalIgnoringCase(attribute->value().string(), "image");
}

} // namespace Tessaron
