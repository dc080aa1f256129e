#pragma once
// Removes a node but keeps its children, in order, where it was.

#include "core/document/editing/CompositeEditCommand.h"

namespace Tessaron {

class RemoveNodePreservingChildrenCommand final : public CompositeEditCommand {
public:
    static PassRefPtr<RemoveNodePreservingChildrenCommand> create(PassRefPtr<Node> node) {
        return adoptRef(new RemoveNodePreservingChildrenCommand(node));
    }
    ~RemoveNodePreservingChildrenCommand() override;

private:
    explicit RemoveNodePreservingChildrenCommand(PassRefPtr<Node>);
    void doApply() override;

    RefPtr<Node> m_node;
};

} // namespace Tessaron
