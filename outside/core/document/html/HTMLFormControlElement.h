#pragma once
// Stand-in: one shell for all form controls, with what the form collections and focus ask.
// The form control shell (input, button, textarea, fieldset, keygen): a control of the form
// that contains it, enumerable unless it is an image button.

#include "core/document/dom/Element.h"

namespace Tessaron {

class HTMLFormControlElement : public HTMLElement {
public:
    static PassRefPtr<HTMLFormControlElement> create(const QualifiedName& tagName,
                                                     Document* document) {
        return adoptRef(new HTMLFormControlElement(tagName, document));
    }

    bool isFormControlElement() const override { return true; }
    bool isFocusable() const override { return true; }
    // Whether the form's element list and its length count this control. Kept as a flag
    // updated when the type changes: the collections ask once per step of every walk.
    bool isEnumeratable() const { return !m_isImageButton; }
    // An input element whose type edits a line of text (no type is text).
    virtual bool isTextField() const;

protected:
    HTMLFormControlElement(const QualifiedName& tagName, Document* document)
        : HTMLElement(tagName, document) {}

    void updateAfterAttributeChanged(Attribute*) override;

private:
    bool m_isImageButton = false;
};

} // namespace Tessaron
