#pragma once
// Removes a node from its parent; undo puts it back before the sibling that followed it.

#include "core/document/editing/EditCommand.h"

namespace Tessaron {

class RemoveNodeCommand final : public SimpleEditCommand {
public:
    static PassRefPtr<RemoveNodeCommand> create(PassRefPtr<Node> node) {
        return adoptRef(new RemoveNodeCommand(node));
    }
    ~RemoveNodeCommand() override;

private:
    explicit RemoveNodeCommand(PassRefPtr<Node>);
    void doApply() override;
    void doUnapply() override;

    RefPtr<Node> m_node;
    RefPtr<ContainerNode> m_parent;
    RefPtr<Node> m_refChild;
};

} // namespace Tessaron
