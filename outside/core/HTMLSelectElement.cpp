/*
 * Flattens the children of a select into one list of options and groups in tree order, and
 * converts an element to its select interface.
 */
#include "core/HTMLSelectElement.h"

#include "core/HTMLNames.h"

namespace Tessaron {

using namespace HTMLNames;

const Zarn::Vector<Element*>& HTMLSelectElement::listItems() const {
    // Each call refills the same vector, so a reference from an earlier call shows the new
    // contents.
    m_listItems.clear();
    for (Node* n = firstChild(); n; n = n->nextSibling()) {
        if (!n->isElementNode() || !n->isHTMLElement())
            continue;
        Element* element = static_cast<Element*>(n);
        if (element->hasTagName(optionTag)) {
            m_listItems.append(element);
        } else if (element->hasTagName(optgroupTag)) {
            // The group precedes its own options: option A, then group G holding B, gives A, G, B.
            // Groups inside a group are skipped.
            m_listItems.append(element);
            for (Node* c = element->firstChild(); c; c = c->nextSibling()) {
                if (c->isElementNode() && c->isHTMLElement() &&
                    static_cast<Element*>(c)->hasTagName(optionTag))
                    m_listItems.append(static_cast<Element*>(c));
            }
        }
    }
    return m_listItems;
}

SelectElement* toSelectElement(Element* element) {
    if (element && element->isHTMLElement() && element->hasTagName(selectTag))
        return static_cast<HTMLSelectElement*>(element);
    return nullptr;
}

} // namespace Tessaron
