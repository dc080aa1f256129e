#pragma once
// Stand-in: the fragment node: its name, kind, clone and allowed children.
// A parentless holder of nodes: inserting it inserts its children in order and leaves it empty.

#include "core/document/dom/ContainerNode.h"

namespace Tessaron {

class DocumentFragment final : public ContainerNode {
public:
    static PassRefPtr<DocumentFragment> create(Document* document) {
        return adoptRef(new DocumentFragment(document));
    }

    String nodeName() const override;
    NodeType nodeType() const override { return DOCUMENT_FRAGMENT_NODE; }
    PassRefPtr<Node> cloneNode(bool deep) override;
    bool childTypeAllowed(NodeType) override;

private:
    explicit DocumentFragment(Document* document) : ContainerNode(document) {}
};

} // namespace Tessaron
