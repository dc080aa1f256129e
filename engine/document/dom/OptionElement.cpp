/*
 * Works out an option's index, text and value from its data record and the tree, holding no state
 * of its own. collectOptionText does the main work: the indented text and the fallback value are
 * both built on it. The index count goes by local name alone, while toOptionElement also demands
 * an HTML element before it casts.
 */
#include "document/dom/OptionElement.h"

#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "core/document/html/HTMLOptGroupElement.h"
#include "core/document/html/HTMLOptionElement.h"
#include "core/document/html/HTMLScriptElement.h"
#include "core/document/html/HTMLSelectElement.h"
#include "core/platform/HTMLNames.h"

namespace Tessaron {

using namespace HTMLNames;

int OptionElement::optionIndex(SelectElement* select, const Element* element) {
    if (!select)
        return 0;
    // Counts options only, so other list items take up no index: in a list of group, option A,
    // option B, the result for B is 1.
    int index = 0;
    for (Element* item : select->listItems()) {
        if (!isOptionElement(item))
            continue;
        if (item == element)
            return index;
        ++index;
    }
    return 0;
}

void OptionElement::setSelectedState(OptionElementData& data, Element* element, bool selected) {
    if (data.selected() == selected)
        return;
    data.setSelected(selected);
    element->setNeedsStyleRecalc(FullStyleChange);
}

String OptionElement::collectOptionText(const OptionElementData& data, const Element* element) {
    Document* document = element->document();
    String text;
    if (!document->inQuirksMode())
        text = data.label();
    // An empty label counts as none, and in quirks mode the label is not read at all.
    if (text.isEmpty()) {
        Zarn::Vector<UChar> units;
        Node* n = element->firstChild();
        while (n) {
            if (n->nodeType() == Node::TEXT_NODE || n->nodeType() == Node::CDATA_SECTION_NODE) {
                String value = n->nodeValue();
                units.append(value.characters(), value.length());
            }
            // Stepping to the next sibling skips the script's whole subtree; `element` bounds both
            // steps, so the walk does not leave it.
            if (n->isElementNode() && toScriptElement(static_cast<Element*>(n)))
                n = n->traverseNextSibling(element);
            else
                n = n->traverseNextNode(element);
        }
        text = String::adopt(units);
    }
    text = document->displayStringModifiedByEncoding(text);
    return text.stripWhiteSpace().simplifyWhiteSpace();
}

String OptionElement::collectOptionTextRespectingGroupLabel(const OptionElementData& data,
                                                            const Element* element) {
    Node* parent = element->parentNode();
    // The indent goes on after collectOptionText has trimmed, since the trimming would strip it.
    if (parent && parent->isElementNode() && toOptionGroupElement(static_cast<Element*>(parent)))
        return "    " + collectOptionText(data, element);
    return collectOptionText(data, element);
}

String OptionElement::collectOptionValue(const OptionElementData& data, const Element* element) {
    // Only null means no value: an empty stored value is returned as it is.
    if (!data.value().isNull())
        return data.value();
    return collectOptionText(data, element).stripWhiteSpace();
}

OptionElement* toOptionElement(Element* element) {
    if (element && element->isHTMLElement() && element->hasTagName(optionTag))
        return static_cast<HTMLOptionElement*>(element);
    return nullptr;
}

bool isOptionElement(const Element* element) {
    return element->hasLocalName(optionTag.localName());
}

} // namespace Tessaron
