#pragma once
// Stand-in: the child list, its checked tree changes, parser insertion and the cloning of children.
// A node with children. Tree changes check their arguments first and fail with a code, changing
// nothing: NOT_FOUND_ERR (8) for a null child or a reference child of another parent,
// WRONG_DOCUMENT_ERR (4) for a node of another document, HIERARCHY_REQUEST_ERR (3) for a child
// type this node refuses or a node that would become its own ancestor. Every change bumps the
// document's tree version and is recorded as a children change and a subtree-modified event.

#include "core/document/dom/Node.h"

namespace Tessaron {

class ContainerNode : public Node {
public:
    ~ContainerNode() override;

    Node* firstChild() const { return m_firstChild; }
    Node* lastChild() const { return m_lastChild; }

    bool insertBefore(PassRefPtr<Node> newChild, Node* refChild, ExceptionCode&,
                      bool shouldLazyAttach = false) override;
    bool replaceChild(PassRefPtr<Node> newChild, Node* oldChild, ExceptionCode&,
                      bool shouldLazyAttach = false) override;
    bool removeChild(Node* oldChild, ExceptionCode&) override;
    bool appendChild(PassRefPtr<Node> newChild, ExceptionCode&,
                     bool shouldLazyAttach = false) override;
    ContainerNode* addChild(PassRefPtr<Node>) override;
    void removeChildren() override;
    void childrenChanged(bool changedByParser = false, Node* beforeChange = nullptr,
                         Node* afterChange = nullptr, int childCountDelta = 0) override;

    // Appends clones of this node's children to `clone`.
    void cloneChildNodes(ContainerNode* clone);

protected:
    ContainerNode(Document*, ConstructionType = CreateContainer);

    // Takes every child out without events; a child nobody else holds is deleted. Used on the
    // way out, so deletion of deep trees runs in a loop, not by recursion.
    void removeAllChildren();

private:
    friend class Node;

    // The code for inserting `newChild` here (0 when allowed), fragments checked child by child.
    ExceptionCode checkAddChild(Node* newChild);
    // Inserts `newChild` (or a fragment's children) before `next`, or last when it is null.
    bool insertChildren(Node* newChild, Node* next, ExceptionCode&);
    // Makes two nodes neighbours; a null one stands for the end of the child list.
    void setNeighbours(Node* previous, Node* next);
    // Links `child` (parentless) before `next`, or last when `next` is null.
    void linkChild(Node* child, Node* next);
    // Unlinks a child and tells its subtree it left the document.
    void unlinkChild(Node* child);
    // Tells `child`'s subtree it entered this tree, and the document when this node is in one.
    void notifyInserted(Node* child);

    Node* m_firstChild = nullptr;
    Node* m_lastChild = nullptr;
};

inline ContainerNode* Node::parentNode() const {
    return static_cast<ContainerNode*>(parent());
}
inline Node* Node::firstChild() const {
    return isContainerNode() ? static_cast<const ContainerNode*>(this)->firstChild() : nullptr;
}
inline Node* Node::lastChild() const {
    return isContainerNode() ? static_cast<const ContainerNode*>(this)->lastChild() : nullptr;
}

// Inline: the live lists and collections take one of these per step.
inline Node* Node::traverseNextNode(const Node* stayWithin) const {
    countTraversalStep();
    if (Node* child = firstChild())
        return child;
    return traverseNextSibling(stayWithin);
}

inline Node* Node::traverseNextSibling(const Node* stayWithin) const {
    if (this == stayWithin)
        return nullptr;
    for (const Node* n = this; n; n = n->parentNode()) {
        if (n == stayWithin)
            return nullptr;
        if (n->nextSibling())
            return n->nextSibling();
    }
    return nullptr;
}

} // namespace Tessaron
