/*
 * Apply records the node's parent and next sibling, and undo uses up that record to reinsert the
 * node.
 */
#include "document/editing/RemoveNodeCommand.h"

#include "core/document/dom/ContainerNode.h"

namespace Tessaron {

RemoveNodeCommand::RemoveNodeCommand(PassRefPtr<Node> node)
    : SimpleEditCommand(documentOf(node.get())), m_node(node) {}

RemoveNodeCommand::~RemoveNodeCommand() = default;

void RemoveNodeCommand::doApply() {
    if (!m_node)
        return;
    ContainerNode* parent = m_node->parentNode();
    if (!parent)
        return;
    // The place must be noted before the removal, which clears the node's links to it.
    m_parent = parent;
    m_refChild = m_node->nextSibling();
    ExceptionCode ec = 0;
    m_node->remove(ec);
}

void RemoveNodeCommand::doUnapply() {
    RefPtr<ContainerNode> parent = m_parent.release();
    RefPtr<Node> refChild = m_refChild.release();
    // Null when the last apply removed nothing.
    if (!parent)
        return;
    ExceptionCode ec = 0;
    parent->insertBefore(m_node, refChild.get(), ec);
}

} // namespace Tessaron
