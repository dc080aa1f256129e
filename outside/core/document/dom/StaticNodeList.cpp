/*
 * Finds a list's first element with a given id by a linear scan, skipping text and other
 * non-element nodes.
 */
#include "core/document/dom/StaticNodeList.h"

#include "core/document/dom/Element.h"

namespace Tessaron {

Node* StaticNodeList::itemWithName(const AtomicString& elementId) const {
    for (const RefPtr<Node>& node : m_nodes) {
        if (node->isElementNode() &&
            static_cast<Element*>(node.get())->getIDAttribute() == elementId)
            return node.get();
    }
    return nullptr;
}

} // namespace Tessaron
