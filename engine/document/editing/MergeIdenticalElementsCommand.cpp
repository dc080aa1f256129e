/*
 * Moves the first element's children in front of the child that led the second element, and
 * remembers that child as the boundary. Undo puts the emptied first element back and returns to it
 * whatever now stands before the boundary.
 */
#include "document/editing/MergeIdenticalElementsCommand.h"

#include "core/document/dom/Element.h"
#include "core/document/editing/EditingHelpers.h"

namespace Tessaron {

MergeIdenticalElementsCommand::MergeIdenticalElementsCommand(PassRefPtr<Element> first,
                                                             PassRefPtr<Element> second)
    : SimpleEditCommand(documentOf(first.get())), m_element1(first), m_element2(second) {}

MergeIdenticalElementsCommand::~MergeIdenticalElementsCommand() = default;

void MergeIdenticalElementsCommand::doApply() {
    if (!m_element1 || !m_element2 || m_element1->nextSibling() != m_element2)
        return;
    m_atChild = m_element2->firstChild();
    NodeSnapshot children;
    // The children are listed first because moving them changes the sibling links a direct walk
    // would follow.
    snapshotChildren(m_element1.get(), nullptr, children);
    ExceptionCode ec = 0;
    for (const RefPtr<Node>& child : children)
        m_element2->insertBefore(child, m_atChild.get(), ec);
    m_element1->remove(ec);
    m_applied = true;
}

void MergeIdenticalElementsCommand::doUnapply() {
    RefPtr<Node> atChild = m_atChild.release();
    if (!m_applied)
        return;
    m_applied = false;
    ContainerNode* parent = m_element2->parentNode();
    if (!parent)
        return;
    ExceptionCode ec = 0;
    parent->insertBefore(m_element1, m_element2.get(), ec);
    if (ec)
        return;
    NodeSnapshot children;
    // A null boundary means the second element had no children, so all of them go back.
    snapshotChildren(m_element2.get(), atChild.get(), children);
    for (const RefPtr<Node>& child : children)
        m_element1->appendChild(child, ec);
}

} // namespace Tessaron
