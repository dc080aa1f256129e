/*
 * Keeps the sibling links and the running counts of a counter tree in step. insertAfter and
 * removeChild mend the links first and then recount from the node that follows, since a count is
 * derived from the previous sibling or, for a first child, from the parent's value. The links are
 * plain pointers: linking and unlinking neither create nor free nodes.
 */
#include "document/rendering/CounterNode.h"

#include "core/document/rendering/RenderObject.h"
#include "zarn/Assertions.h"

#include <cstdint>

namespace Tessaron {

// A reset adds nothing here. Under a parent of value 5, a first increment of 2 counts 7, a reset
// after it also 7, and a following increment of 1 counts 8.
int CounterNode::computeCountInParent() const {
    // Counts wrap as the 32-bit word they are, without signed overflow.
    uint32_t increment = m_isReset ? 0 : static_cast<uint32_t>(m_value);
    if (m_previousSibling)
        return static_cast<int>(static_cast<uint32_t>(m_previousSibling->m_countInParent) +
                                increment);
    uint32_t base = m_parent ? static_cast<uint32_t>(m_parent->m_value) : 0;
    return static_cast<int>(base + increment);
}

void CounterNode::recount() {
    // Children need no visit: their counts start from this node's value, which does not change
    // here.
    for (CounterNode* node = this; node; node = node->m_nextSibling) {
        int count = node->computeCountInParent();
        if (count == node->m_countInParent)
            return;
        node->m_countInParent = count;
        if (node->m_renderer && node->m_renderer->isCounter())
            node->m_renderer->setNeedsLayoutAndPrefWidthsRecalc();
    }
}

void CounterNode::insertAfter(CounterNode* newChild, CounterNode* refChild) {
    if (!newChild || newChild == this || newChild->m_parent || newChild->m_previousSibling ||
        newChild->m_nextSibling || (refChild && refChild->m_parent != this))
        return;

    ASSERT(!m_firstChild == !m_lastChild);
    CounterNode* next;
    if (refChild) {
        next = refChild->m_nextSibling;
        refChild->m_nextSibling = newChild;
    } else {
        next = m_firstChild;
        m_firstChild = newChild;
    }
    if (next)
        next->m_previousSibling = newChild;
    else
        m_lastChild = newChild;

    newChild->m_parent = this;
    newChild->m_previousSibling = refChild;
    newChild->m_nextSibling = next;
    // Reads the parent and previous sibling, so both links must be set first.
    newChild->m_countInParent = newChild->computeCountInParent();
    if (next)
        next->recount();
}

void CounterNode::removeChild(CounterNode* oldChild) {
    if (!oldChild || oldChild->m_parent != this)
        return;

    CounterNode* next = oldChild->m_nextSibling;
    CounterNode* previous = oldChild->m_previousSibling;
    ASSERT(previous ? previous->m_nextSibling == oldChild : m_firstChild == oldChild);
    ASSERT(next ? next->m_previousSibling == oldChild : m_lastChild == oldChild);
    // Cleared links let the node pass insertAfter's check again. Its neighbours were saved above
    // for the mending below.
    oldChild->m_nextSibling = nullptr;
    oldChild->m_previousSibling = nullptr;
    oldChild->m_parent = nullptr;

    if (previous)
        previous->m_nextSibling = next;
    else
        m_firstChild = next;
    if (next)
        next->m_previousSibling = previous;
    else
        m_lastChild = previous;

    if (next)
        next->recount();
}

} // namespace Tessaron
