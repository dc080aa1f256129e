/*
 * Turns a tag name into a new element by testing it against the known HTML names one after
 * another; the first match picks the class whose static create builds the object. The tag name is
 * handed on to the element because some classes serve several tags and are told apart later by
 * hasTagName. The new object goes back as a PassRefPtr, so the caller takes over its reference.
 */
#include "core/document/html/HTMLElementFactory.h"

#include "core/document/html/HTMLAnchorElement.h"
#include "core/document/html/HTMLFormControlElement.h"
#include "core/document/html/HTMLFormElement.h"
#include "core/document/html/HTMLFrameElementBase.h"
#include "core/document/html/HTMLImageElement.h"
#include "core/document/html/HTMLMarqueeElement.h"
#include "core/document/html/HTMLObjectElement.h"
#include "core/document/html/HTMLOptGroupElement.h"
#include "core/document/html/HTMLOptionElement.h"
#include "core/document/html/HTMLScriptElement.h"
#include "core/document/html/HTMLSelectElement.h"
#include "core/document/html/HTMLTableElement.h"
#include "core/platform/HTMLNames.h"

namespace Tessaron {

using namespace HTMLNames;

// The unnamed bool is ignored, so elements made by the parser and by script are built alike.
PassRefPtr<HTMLElement> HTMLElementFactory::createHTMLElement(const QualifiedName& tagName,
                                                              Document* document, bool) {
    if (tagName.matches(aTag))
        return HTMLAnchorElement::create(tagName, document);
    if (tagName.matches(selectTag))
        return HTMLSelectElement::create(tagName, document);
    if (tagName.matches(optionTag))
        return HTMLOptionElement::create(tagName, document);
    if (tagName.matches(optgroupTag))
        return HTMLOptGroupElement::create(tagName, document);
    if (tagName.matches(scriptTag))
        return HTMLScriptElement::create(tagName, document);
    if (tagName.matches(formTag))
        return HTMLFormElement::create(tagName, document);
    // Five tags share one class; its later tests for inputTag work only because the tag is passed
    // on unchanged.
    if (tagName.matches(inputTag) || tagName.matches(buttonTag) || tagName.matches(textareaTag) ||
        tagName.matches(fieldsetTag) || tagName.matches(keygenTag))
        return HTMLFormControlElement::create(tagName, document);
    if (tagName.matches(iframeTag))
        return HTMLIFrameElement::create(tagName, document);
    if (tagName.matches(objectTag))
        return HTMLObjectElement::create(tagName, document);
    if (tagName.matches(tableTag))
        return HTMLTableElement::create(tagName, document);
    // Only the stored tag name separates a thead from a tbody or tfoot.
    if (tagName.matches(theadTag) || tagName.matches(tbodyTag) || tagName.matches(tfootTag))
        return HTMLTableSectionElement::create(tagName, document);
    if (tagName.matches(imgTag))
        return HTMLImageElement::create(tagName, document);
    if (tagName.matches(frameTag))
        return HTMLFrameElement::create(tagName, document);
    if (tagName.matches(marqueeTag))
        return HTMLMarqueeElement::create(tagName, document);
    // The result is never left empty for an unknown name: a div fails every test above and becomes
    // a plain HTMLElement.
    return adoptRef(new HTMLElement(tagName, document));
}

} // namespace Tessaron
