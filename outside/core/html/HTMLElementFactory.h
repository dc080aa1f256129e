#pragma once
// Makes the HTML element class for a tag: the select, option, option group and script shells,
// and a plain HTML element for every other tag.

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
