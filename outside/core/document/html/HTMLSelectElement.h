#pragma once
// Stand-in: the select element's list items and option edits; no selection state or rendering.
// The select element shell: its list items are the option and option-group children, and the
// options inside those groups, in document order.

#include "core/document/dom/Element.h"
#include "core/document/dom/ExceptionCode.h"

namespace Tessaron {

// What option code asks of a select element; the list items sit in slot 2.
class SelectElement {
public:
    virtual ~SelectElement() = default;
    virtual const Zarn::Vector<Element*>& listItems() const = 0;
};

class HTMLOptionElement;

class HTMLSelectElement final : public HTMLElement, public SelectElement {
public:
    static PassRefPtr<HTMLSelectElement> create(const QualifiedName& tagName, Document* document) {
        return adoptRef(new HTMLSelectElement(tagName, document));
    }

    // Rebuilt on every call from the children; the pointers hold no reference.
    const Zarn::Vector<Element*>& listItems() const override;

    // The option elements among the list items, in order (no references held).
    Zarn::Vector<HTMLOptionElement*> options() const;
    // Takes the option at the index out of the tree; an index out of range does nothing.
    void remove(int index);
    // Puts the option in place of the one at the index; past the end it is appended. Tree
    // errors (an option that contains the select) come back in the code.
    void setOption(unsigned index, HTMLOptionElement*, ExceptionCode&);

private:
    HTMLSelectElement(const QualifiedName& tagName, Document* document)
        : HTMLElement(tagName, document) {}

    mutable Zarn::Vector<Element*> m_listItems;
};

// The select interface of an HTML select element, or null.
SelectElement* toSelectElement(Element*);

} // namespace Tessaron
