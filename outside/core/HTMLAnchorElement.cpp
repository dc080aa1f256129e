/*
 * Reads link state from attributes; an href makes a live link only outside editable content.
 */
#include "core/HTMLAnchorElement.h"

#include "core/HTMLNames.h"

namespace Tessaron {

bool HTMLAnchorElement::isLiveLink() const {
    return !getAttribute(HTMLNames::hrefAttr).isNull() && !isContentEditable();
}

String HTMLAnchorElement::target() const {
    return getAttribute(HTMLNames::targetAttr);
}

} // namespace Tessaron
