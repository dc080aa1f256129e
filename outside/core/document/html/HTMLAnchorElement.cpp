/*
 * Reads the link state from the element's attributes on each call, so a changed href or target
 * shows at once.
 */
#include "core/document/html/HTMLAnchorElement.h"

#include "core/platform/HTMLNames.h"

namespace Tessaron {

bool HTMLAnchorElement::isLiveLink() const {
    // An empty href still counts; only a null value rules the link out.
    return !getAttribute(HTMLNames::hrefAttr).isNull() && !isContentEditable();
}

String HTMLAnchorElement::target() const {
    return getAttribute(HTMLNames::targetAttr);
}

PassRefPtr<HTMLAnchorElement> HTMLAnchorElement::create(Document* document) {
    HTMLNames::init();
    return create(HTMLNames::aTag, document);
}

const AtomicString& HTMLAnchorElement::href() const {
    return getAttribute(HTMLNames::hrefAttr);
}

void HTMLAnchorElement::setHref(const AtomicString& value) {
    setAttribute(HTMLNames::hrefAttr, value);
}

} // namespace Tessaron
