#pragma once
// Stand-in: no piece of the real engine; loop helpers of this tree for the style values' chains.
// Helpers for chains whose nodes own the node behind them (fill layers, shadows, content items).
// They walk in loops: a style may hold a chain longer than the stack is deep, and a destructor
// that deleted its successor would recurse once per node.

namespace Tessaron {

// Deletes `node` and every node behind it, front to back.
template <typename Node> void deleteNextLinkedChain(Node* node, Node* Node::*next) {
    while (node) {
        Node* following = node->*next;
        node->*next = nullptr;
        delete node;
        node = following;
    }
}

// Puts `replacement` in `slot`, deleting the chain there unless it is the same one.
template <typename Node>
void replaceNextLinkedChain(Node*& slot, Node* replacement, Node* Node::*next) {
    if (slot == replacement)
        return;
    deleteNextLinkedChain(slot, next);
    slot = replacement;
}

// Both chains node by node under `equal`, ending at the same step.
template <typename Node, typename Equal>
bool nextLinkedChainsEqual(const Node* a, const Node* b, Equal equal) {
    for (; a && b; a = a->next(), b = b->next()) {
        if (!equal(*a, *b))
            return false;
    }
    return !a && !b;
}

} // namespace Tessaron
