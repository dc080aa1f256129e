#pragma once
// The render tree's object, as far as the document side needs it so far: the node it renders
// and whether it lays out inline. Whoever makes a renderer owns it and hands it to its node.

#include "zarn/FastMalloc.h"

namespace Tessaron {

class Node;

class RenderObject : public Zarn::FastAllocBase {
public:
    explicit RenderObject(Node* node) : m_node(node) {}
    virtual ~RenderObject() = default;

    Node* node() const { return m_node; }

    bool isInline() const { return m_isInline; }
    void setInline(bool isInline) { m_isInline = isInline; }

private:
    Node* m_node;
    bool m_isInline = true;
};

} // namespace Tessaron
