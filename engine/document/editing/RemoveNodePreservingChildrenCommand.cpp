/*
 * Composed of removal and insertion steps from the base class, moving the children out before the
 * node itself goes.
 */
#include "document/editing/RemoveNodePreservingChildrenCommand.h"

#include "core/document/editing/EditingHelpers.h"

namespace Tessaron {

RemoveNodePreservingChildrenCommand::RemoveNodePreservingChildrenCommand(PassRefPtr<Node> node)
    : CompositeEditCommand(documentOf(node.get())), m_node(node) {}

RemoveNodePreservingChildrenCommand::~RemoveNodePreservingChildrenCommand() = default;

void RemoveNodePreservingChildrenCommand::doApply() {
    // Without a parent there is no place to keep the children in.
    if (!m_node || !m_node->parentNode())
        return;
    NodeSnapshot children;
    snapshotChildren(m_node.get(), nullptr, children);
    for (const RefPtr<Node>& child : children) {
        removeNode(child);
        // The node stays in place as the fixed reference, so inserting each child before it keeps
        // their order.
        insertNodeBefore(child, m_node);
    }
    removeNode(m_node);
}

} // namespace Tessaron
