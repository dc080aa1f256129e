#include "document/editing/SplitElementCommand.h"

#include "core/document/dom/Element.h"
#include "core/document/editing/EditingHelpers.h"

namespace Tessaron {

SplitElementCommand::SplitElementCommand(PassRefPtr<Element> element, PassRefPtr<Node> atChild)
    : SimpleEditCommand(documentOf(element.get())), m_element2(element), m_atChild(atChild) {}

SplitElementCommand::~SplitElementCommand() = default;

void SplitElementCommand::doApply() {
    if (!m_element2 || !m_atChild)
        return;
    // Redo puts back the clone of the first apply, which later steps of the history may hold;
    // a clone that something else has since filled or placed is not taken.
    RefPtr<Element> prefixElement = m_element1;
    if (!prefixElement || prefixElement->parentNode() || prefixElement->firstChild())
        prefixElement = m_element2->cloneElementWithoutChildren();
    if (m_atChild->parentNode() != m_element2)
        return;
    NodeSnapshot children;
    snapshotChildren(m_element2.get(), m_atChild.get(), children);
    ContainerNode* parent = m_element2->parentNode();
    if (!parent)
        return;
    ExceptionCode ec = 0;
    parent->insertBefore(prefixElement, m_element2.get(), ec);
    if (ec)
        return;
    m_element1 = prefixElement;
    m_applied = true;
    for (const RefPtr<Node>& child : children)
        m_element1->appendChild(child, ec);
}

void SplitElementCommand::doUnapply() {
    if (!m_applied)
        return;
    m_applied = false;
    NodeSnapshot children;
    snapshotChildren(m_element1.get(), nullptr, children);
    RefPtr<Node> refChild = m_element2->firstChild();
    ExceptionCode ec = 0;
    for (const RefPtr<Node>& child : children)
        m_element2->insertBefore(child, refChild.get(), ec);
    m_element1->remove(ec);
}

} // namespace Tessaron
