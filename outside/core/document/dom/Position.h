#pragma once
// Stand-in: the position value, a node and an offset, with upstream and downstream without layout.
// A place in the tree: a node and an offset in it (characters in a text node, children
// otherwise). Holds its node counted.

#include "core/document/dom/Node.h"

namespace Tessaron {

// Which side of a line break a position belongs to.
enum EAffinity { UPSTREAM = 0, DOWNSTREAM = 1 };

class Position {
public:
    Position() = default;
    Position(PassRefPtr<Node> node, int offset) : m_node(node), m_offset(offset) {}
    ~Position();

    Node* node() const { return m_node.get(); }
    int offset() const { return m_offset; }
    bool isNull() const { return !m_node; }

    // The same place, moved out of the inline elements it starts (upstream) or ends
    // (downstream), stopping at blocks and at the edge of editable content (VisibleUnits.cpp).
    Position upstream() const;
    Position downstream() const;
    void clear() {
        m_node = nullptr;
        m_offset = 0;
    }

private:
    RefPtr<Node> m_node;
    int m_offset = 0;
};

inline bool operator==(const Position& a, const Position& b) {
    return a.node() == b.node() && a.offset() == b.offset();
}

} // namespace Tessaron
