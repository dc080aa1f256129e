/*
 * Flattens the select's children into a list of options and groups, and edits options by their
 * position among the options alone. Each query walks the tree again, so an edit needs no list
 * update.
 */
#include "core/document/html/HTMLSelectElement.h"

#include "core/document/html/HTMLOptionElement.h"
#include "core/platform/HTMLNames.h"

namespace Tessaron {

using namespace HTMLNames;

// The returned reference is to one member that every call refills, so a caller's earlier view
// changes with it.
const Zarn::Vector<Element*>& HTMLSelectElement::listItems() const {
    m_listItems.clear();
    for (Node* n = firstChild(); n; n = n->nextSibling()) {
        if (!n->isElementNode() || !n->isHTMLElement())
            continue;
        Element* element = static_cast<Element*>(n);
        if (element->hasTagName(optionTag)) {
            m_listItems.append(element);
        } else if (element->hasTagName(optgroupTag)) {
            m_listItems.append(element);
            // Only direct children of the group count. Option A, group G holding B, then option C
            // give A, G, B, C here and A, B, C from options(), so remove(1) takes out B.
            for (Node* c = element->firstChild(); c; c = c->nextSibling()) {
                if (c->isElementNode() && c->isHTMLElement() &&
                    static_cast<Element*>(c)->hasTagName(optionTag))
                    m_listItems.append(static_cast<Element*>(c));
            }
        }
    }
    return m_listItems;
}

Zarn::Vector<HTMLOptionElement*> HTMLSelectElement::options() const {
    Zarn::Vector<HTMLOptionElement*> result;
    for (Element* item : listItems()) {
        if (item->hasTagName(optionTag))
            result.append(static_cast<HTMLOptionElement*>(item));
    }
    return result;
}

void HTMLSelectElement::remove(int index) {
    Zarn::Vector<HTMLOptionElement*> items = options();
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        return;
    // The list holds no references, so this one keeps the option alive during removal.
    RefPtr<HTMLOptionElement> option = items[static_cast<size_t>(index)];
    ExceptionCode ec = 0;
    // The parent may be an optgroup rather than the select.
    option->parentNode()->removeChild(option.get(), ec);
}

void HTMLSelectElement::setOption(unsigned index, HTMLOptionElement* option, ExceptionCode& ec) {
    Zarn::Vector<HTMLOptionElement*> items = options();
    if (index < items.size()) {
        RefPtr<HTMLOptionElement> old = items[index];
        if (old.get() == option)
            return;
        // The new option takes over the old one's place, inside its group if it had one.
        old->parentNode()->replaceChild(option, old.get(), ec);
        return;
    }
    // No gap is filled: index 7 with three options just appends to the select itself.
    appendChild(option, ec);
}

SelectElement* toSelectElement(Element* element) {
    if (element && element->isHTMLElement() && element->hasTagName(selectTag))
        return static_cast<HTMLSelectElement*>(element);
    return nullptr;
}

} // namespace Tessaron
