#pragma once
// One node of a CSS counter's tree: a reset or an increment of the counter at one renderer. A
// node's count in its parent follows from its previous sibling (or the parent's value), so a
// change recounts the siblings after it until a count comes out unchanged.

#include "zarn/FastMalloc.h"

namespace Tessaron {

class RenderObject;

class CounterNode : public Zarn::FastAllocBase {
public:
    CounterNode(RenderObject* renderer, bool isReset, int value)
        : m_isReset(isReset), m_value(value), m_renderer(renderer) {}

    bool isReset() const { return m_isReset; }
    int value() const { return m_value; }
    int countInParent() const { return m_countInParent; }
    RenderObject* renderer() const { return m_renderer; }

    CounterNode* parent() const { return m_parent; }
    CounterNode* previousSibling() const { return m_previousSibling; }
    CounterNode* nextSibling() const { return m_nextSibling; }
    CounterNode* firstChild() const { return m_firstChild; }
    CounterNode* lastChild() const { return m_lastChild; }

    int computeCountInParent() const;
    void recount();

    // Links `newChild` after `refChild` (first when null). A node that is already linked
    // somewhere, or a reference child of another parent, changes nothing.
    void insertAfter(CounterNode* newChild, CounterNode* refChild);
    // A node that is not this node's child changes nothing.
    void removeChild(CounterNode*);

private:
    bool m_isReset;
    int m_value;
    int m_countInParent = 0;
    RenderObject* m_renderer;
    CounterNode* m_parent = nullptr;
    CounterNode* m_previousSibling = nullptr;
    CounterNode* m_nextSibling = nullptr;
    CounterNode* m_firstChild = nullptr;
    CounterNode* m_lastChild = nullptr;
};

} // namespace Tessaron
