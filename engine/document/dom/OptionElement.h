#pragma once
// What option elements share: their data record and the functions that compute an option's
// index, text and value from it and from the tree.

#include "core/platform/text/String.h"

namespace Tessaron {

class Element;
class SelectElement;

// Kept by each option element.
class OptionElementData {
public:
    const String& value() const { return m_value; }
    void setValue(const String& value) { m_value = value; }
    const String& label() const { return m_label; }
    void setLabel(const String& label) { m_label = label; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

private:
    String m_value;
    String m_label;
    bool m_selected = false;
};

class OptionElement {
public:
    virtual ~OptionElement() = default;

    virtual bool selected() const = 0;
    virtual void setSelectedState(bool) = 0;
    virtual String text() const = 0;
    virtual String textIndentedToRespectGroupLabel() const = 0;
    virtual String value() const = 0;

    // The position of `element` among the options of the select's list items; 0 without a
    // select, and 0 for an element that is not in the list (as for the first option).
    static int optionIndex(SelectElement*, const Element*);
    // Stores the state and asks for a full style recalculation when it changes.
    static void setSelectedState(OptionElementData&, Element*, bool selected);
    // The label (not in quirks mode) or else the text below the element, leaving out script
    // elements, as the document's encoding shows it, trimmed and with inner white-space runs
    // collapsed to one space.
    static String collectOptionText(const OptionElementData&, const Element*);
    // The option text, after four spaces inside an option group.
    static String collectOptionTextRespectingGroupLabel(const OptionElementData&, const Element*);
    // The stored value, or else the trimmed option text.
    static String collectOptionValue(const OptionElementData&, const Element*);
};

// The option interface of an HTML option element, or null. Code that needs the interface
// takes this and tests for null.
OptionElement* toOptionElement(Element*);
// Whether the element's local name is the option tag's (any namespace): a name test only, never
// a licence to cast.
bool isOptionElement(const Element*);

} // namespace Tessaron
