/*
 * Reads a group's label and converts an Element to the group interface.
 */
#include "core/document/html/HTMLOptGroupElement.h"

#include "core/platform/HTMLNames.h"

namespace Tessaron {

using namespace HTMLNames;

String HTMLOptGroupElement::groupLabelText() const {
    return getAttribute(labelAttr).string().stripWhiteSpace();
}

OptionGroupElement* toOptionGroupElement(Element* element) {
    // The static_cast checks nothing itself, so these tests must precede it.
    if (element && element->isHTMLElement() && element->hasTagName(optgroupTag))
        return static_cast<HTMLOptGroupElement*>(element);
    return nullptr;
}

} // namespace Tessaron
