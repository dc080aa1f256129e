#pragma once
// Stand-in: the snapshot node list; kept whole.
// A snapshot list: the nodes it was given, each held by a reference, never changing.

#include "core/document/dom/Node.h"
#include "document/dom/NodeList.h"

namespace Tessaron {

class StaticNodeList final : public NodeList {
public:
    // Takes over the vector's buffer; `nodes` is left empty.
    static PassRefPtr<StaticNodeList> adopt(Zarn::Vector<RefPtr<Node>>& nodes) {
        return adoptRef(new StaticNodeList(nodes));
    }

    unsigned length() const override { return static_cast<unsigned>(m_nodes.size()); }
    Node* item(unsigned index) const override {
        return index < m_nodes.size() ? m_nodes[index].get() : nullptr;
    }
    // The first element with the id.
    Node* itemWithName(const AtomicString& elementId) const override;

private:
    explicit StaticNodeList(Zarn::Vector<RefPtr<Node>>& nodes) { m_nodes.swap(nodes); }

    Zarn::Vector<RefPtr<Node>> m_nodes;
};

} // namespace Tessaron
