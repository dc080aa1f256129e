/*
 * Swaps an attribute's value, holding the previous one between apply and undo.
 */
#include "document/editing/SetNodeAttributeCommand.h"

#include "core/document/dom/Element.h"

namespace Tessaron {

SetNodeAttributeCommand::SetNodeAttributeCommand(PassRefPtr<Element> element,
                                                 const QualifiedName& attribute,
                                                 const AtomicString& value)
    : SimpleEditCommand(documentOf(element.get())), m_element(element), m_attribute(attribute),
      m_value(value) {}

SetNodeAttributeCommand::~SetNodeAttributeCommand() = default;

void SetNodeAttributeCommand::doApply() {
    if (!m_element)
        return;
    // Read before the write below, which would otherwise overwrite the only copy; every apply
    // reads it afresh, so redo followed by undo restores what stood there just before the redo.
    m_oldValue = m_element->getAttribute(m_attribute);
    m_element->setAttribute(m_attribute, m_value);
}

void SetNodeAttributeCommand::doUnapply() {
    if (!m_element)
        return;
    // A null old value hands the absence back: setting null removes the attribute.
    m_element->setAttribute(m_attribute, m_oldValue);
    // The saved value is dropped once it is back on the element.
    m_oldValue = AtomicString();
}

} // namespace Tessaron
