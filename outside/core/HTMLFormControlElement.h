#pragma once
// The form control shell (input, button, textarea, fieldset, keygen): a control of the form
// that contains it, enumerable unless it is an image button.

#include "core/Element.h"

namespace Tessaron {

class HTMLFormControlElement : public HTMLElement {
public:
    static PassRefPtr<HTMLFormControlElement> create(const QualifiedName& tagName,
                                                     Document* document) {
        return adoptRef(new HTMLFormControlElement(tagName, document));
    }

    bool isFormControlElement() const override { return true; }
    // Whether the form's element list and its length count this control.
    virtual bool isEnumeratable() const;

protected:
    HTMLFormControlElement(const QualifiedName& tagName, Document* document)
        : HTMLElement(tagName, document) {}
};

} // namespace Tessaron
