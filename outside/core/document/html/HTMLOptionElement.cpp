/*
 * Passes attribute changes into the option's data record and answers text and value queries by
 * handing that record, with the element, to the shared option functions.
 */
#include "core/document/html/HTMLOptionElement.h"

#include "core/document/dom/Attribute.h"
#include "core/document/html/HTMLSelectElement.h"
#include "core/platform/HTMLNames.h"

namespace Tessaron {

using namespace HTMLNames;

void HTMLOptionElement::setSelectedState(bool selected) {
    // The qualified name is needed because this member hides the base class function of the same
    // name.
    OptionElement::setSelectedState(m_data, this, selected);
}

String HTMLOptionElement::text() const {
    return collectOptionText(m_data, this);
}

String HTMLOptionElement::textIndentedToRespectGroupLabel() const {
    return collectOptionTextRespectingGroupLabel(m_data, this);
}

String HTMLOptionElement::value() const {
    return collectOptionValue(m_data, this);
}

int HTMLOptionElement::index() const {
    // Climbs past an optgroup to the nearest select; an option outside any select yields 0, the
    // same as a first option.
    for (Node* n = parentNode(); n; n = n->parentNode()) {
        if (n->isElementNode()) {
            if (SelectElement* select = toSelectElement(static_cast<Element*>(n)))
                return optionIndex(select, this);
        }
    }
    return 0;
}

// For selected only presence counts: selected="false" still selects, and a null value deselects.
void HTMLOptionElement::parseMappedAttribute(Attribute* attribute) {
    if (attribute->name() == valueAttr)
        m_data.setValue(attribute->value().string());
    else if (attribute->name() == labelAttr)
        m_data.setLabel(attribute->value().string());
    else if (attribute->name() == selectedAttr)
        setSelectedState(!attribute->isNull());
    else
        HTMLElement::parseMappedAttribute(attribute);
}

} // namespace Tessaron
