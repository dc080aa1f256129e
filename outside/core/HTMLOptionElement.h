#pragma once
// The option element shell: its value, label and selected state live in an OptionElementData.

#include "core/Element.h"

namespace Tessaron {

class HTMLOptionElement final : public HTMLElement {
public:
    static PassRefPtr<HTMLOptionElement> create(const QualifiedName& tagName, Document* document) {
        return adoptRef(new HTMLOptionElement(tagName, document));
    }

private:
    HTMLOptionElement(const QualifiedName& tagName, Document* document)
        : HTMLElement(tagName, document) {}
};

} // namespace Tessaron
