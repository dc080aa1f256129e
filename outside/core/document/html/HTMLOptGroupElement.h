#pragma once
// Stand-in: the option group element and interface, only its label text.
// The option group shell: a labelled group of options in a select element.

#include "core/document/dom/Element.h"

namespace Tessaron {

class OptionGroupElement {
public:
    virtual ~OptionGroupElement() = default;
    // The label attribute with surrounding white space stripped.
    virtual String groupLabelText() const = 0;
};

class HTMLOptGroupElement final : public HTMLElement, public OptionGroupElement {
public:
    static PassRefPtr<HTMLOptGroupElement> create(const QualifiedName& tagName,
                                                  Document* document) {
        return adoptRef(new HTMLOptGroupElement(tagName, document));
    }

    String groupLabelText() const override;

private:
    HTMLOptGroupElement(const QualifiedName& tagName, Document* document)
        : HTMLElement(tagName, document) {}
};

// The option-group interface of an HTML optgroup element, or null.
OptionGroupElement* toOptionGroupElement(Element*);

} // namespace Tessaron
