#include "core/HTMLFormControlElement.h"

#include "core/HTMLNames.h"

namespace Tessaron {

using namespace HTMLNames;

bool HTMLFormControlElement::isEnumeratable() const {
    if (!hasTagName(inputTag))
        return true;
    return !equalIgnoringCase(getAttribute(typeAttr).string(), "image");
}

} // namespace Tessaron
