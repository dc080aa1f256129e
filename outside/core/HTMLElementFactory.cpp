/*
 * Chooses the element class for a tag by testing the name against four special tags in turn; every
 * other name gets a plain HTMLElement.
 */
#include "core/HTMLElementFactory.h"

#include "core/HTMLNames.h"
#include "core/HTMLOptGroupElement.h"
#include "core/HTMLOptionElement.h"
#include "core/HTMLScriptElement.h"
#include "core/HTMLSelectElement.h"

namespace Tessaron {

using namespace HTMLNames;

// The unnamed bool is ignored, so the result depends on the tag name alone.
PassRefPtr<HTMLElement> HTMLElementFactory::createHTMLElement(const QualifiedName& tagName,
                                                              Document* document, bool) {
    if (tagName.matches(selectTag))
        return HTMLSelectElement::create(tagName, document);
    if (tagName.matches(optionTag))
        return HTMLOptionElement::create(tagName, document);
    if (tagName.matches(optgroupTag))
        return HTMLOptGroupElement::create(tagName, document);
    if (tagName.matches(scriptTag))
        return HTMLScriptElement::create(tagName, document);
    // adoptRef takes over the reference the new object starts with.
    return adoptRef(new HTMLElement(tagName, document));
}

} // namespace Tessaron
