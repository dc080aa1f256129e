#pragma once
// Stand-in: the element factory over this tree's shells; every other tag gets a plain element.
// Makes the HTML element class for a tag: the shells of a, select, option, optgroup, script,
// form, the form controls, iframe, frame, object, table and its sections, img and marquee, and a
// plain HTML element for every other tag.

#include "core/platform/QualifiedName.h"
#include "zarn/PassRefPtr.h"

namespace Tessaron {

class Document;
class HTMLElement;

class HTMLElementFactory {
public:
    static PassRefPtr<HTMLElement> createHTMLElement(const QualifiedName& tagName, Document*,
                                                     bool createdByParser = false);
};

} // namespace Tessaron
