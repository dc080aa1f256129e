/*
 * Keeps untyped item pointers in a doubly linked chain of nodes with one current position. Indexed
 * and searching calls first move that position and then act on it, and every removal of a single
 * node ends in one routine that unlinks it, repairs the position and moves the iterators standing
 * there. Iterators form a second chain threaded through the iterator objects themselves, so the
 * list can reach them when a node goes away or the list dies. Clearing or swapping leaves them
 * registered but on no node.
 */
#include "platform/DeprecatedPtrListImpl.h"

#include "zarn/Assertions.h"
#include "zarn/FastMalloc.h"

#include <utility>

namespace Tessaron {

// The item may be null, so a null result from a lookup means either a null item or no node.
struct DeprecatedListNode {
    const void* item;
    DeprecatedListNode* next;
    DeprecatedListNode* prev;
};

static DeprecatedListNode* newNode(const void* item) {
    return Zarn::fastNew<DeprecatedListNode>(DeprecatedListNode{item, nullptr, nullptr});
}

DeprecatedPtrListImpl::DeprecatedPtrListImpl(DeleteFunction deleteItem)
    : m_deleteItem(deleteItem) {}

// Both lists then hold the same item pointers and the same delete function, so only one of them
// may delete a given item.
DeprecatedPtrListImpl::DeprecatedPtrListImpl(const DeprecatedPtrListImpl& other)
    : m_deleteItem(other.m_deleteItem) {
    copyNodesFrom(other);
}

DeprecatedPtrListImpl::~DeprecatedPtrListImpl() {
    clear(false);
    DeprecatedPtrListImplIterator* iterator = m_iterators;
    // A detached iterator has a null list, so its destructor does not reach for this one. The next
    // pointer is read first because the loop erases the links.
    while (iterator) {
        DeprecatedPtrListImplIterator* next = iterator->m_next;
        iterator->m_list = nullptr;
        iterator->m_node = nullptr;
        iterator->m_next = nullptr;
        iterator->m_prev = nullptr;
        iterator = next;
    }
}

void DeprecatedPtrListImpl::copyNodesFrom(const DeprecatedPtrListImpl& other) {
    ASSERT(!m_head);
    // Linking after the tail keeps the order; for the first node the tail is null, which link()
    // takes as the head position.
    for (DeprecatedListNode* node = other.m_head; node; node = node->next)
        link(newNode(node->item), m_tail);
    m_count = other.m_count;
}

// Repairs the links on both sides but leaves m_count and m_current to the caller. In an empty list
// the node becomes both head and tail.
void DeprecatedPtrListImpl::link(DeprecatedListNode* node, DeprecatedListNode* after) {
    DeprecatedListNode* following = after ? after->next : m_head;
    node->prev = after;
    node->next = following;
    if (after)
        after->next = node;
    else
        m_head = node;
    if (following)
        following->prev = node;
    else
        m_tail = node;
}

bool DeprecatedPtrListImpl::insert(unsigned index, const void* item) {
    if (index > m_count)
        return false;

    DeprecatedListNode* after = nullptr;
    // Both ends are reached without a walk. For index 2 of 4 nodes the loop takes one step from
    // the head to node 1, and the new node goes after it.
    if (index == m_count) {
        after = m_tail;
    } else if (index) {
        after = m_head;
        for (unsigned i = 1; i < index; ++i)
            after = after->next;
    }
    DeprecatedListNode* node = newNode(item);
    link(node, after);
    m_current = node;
    ++m_count;
    return true;
}

void DeprecatedPtrListImpl::position(unsigned index) {
    // With 3 nodes, index 2 or 7 gives the tail at once, while index 1 takes one step from the
    // head. With no nodes m_count - 1 wraps to 0xFFFFFFFF, so index 0 reaches the loop, which
    // stops on the null head.
    if (index >= m_count - 1) { // unsigned: an empty list walks from its null head
        m_current = m_tail;
        return;
    }
    m_current = m_head;
    for (unsigned i = 0; i < index && m_current; ++i)
        m_current = m_current->next;
}

const void* DeprecatedPtrListImpl::at(unsigned index) {
    position(index);
    return current();
}

const void* DeprecatedPtrListImpl::getFirst() const {
    return m_head ? m_head->item : nullptr;
}

const void* DeprecatedPtrListImpl::getLast() const {
    return m_tail ? m_tail->item : nullptr;
}

const void* DeprecatedPtrListImpl::getNext() const {
    return m_current && m_current->next ? m_current->next->item : nullptr;
}

const void* DeprecatedPtrListImpl::getPrev() const {
    return m_current && m_current->prev ? m_current->prev->item : nullptr;
}

const void* DeprecatedPtrListImpl::current() const {
    return m_current ? m_current->item : nullptr;
}

const void* DeprecatedPtrListImpl::first() {
    m_current = m_head;
    return current();
}

const void* DeprecatedPtrListImpl::last() {
    m_current = m_tail;
    return current();
}

const void* DeprecatedPtrListImpl::next() {
    if (!m_current)
        return nullptr;
    m_current = m_current->next;
    return current();
}

const void* DeprecatedPtrListImpl::prev() {
    if (!m_current)
        return nullptr;
    m_current = m_current->prev;
    return current();
}

unsigned DeprecatedPtrListImpl::containsRef(const void* item) const {
    unsigned count = 0;
    // Duplicates all count: A, B, A gives 2 for A.
    for (DeprecatedListNode* node = m_head; node; node = node->next)
        count += node->item == item;
    return count;
}

int DeprecatedPtrListImpl::findRef(const void* item) {
    int index = 0;
    for (DeprecatedListNode* node = m_head; node; node = node->next, ++index) {
        if (node->item == item) {
            m_current = node;
            return index;
        }
    }
    // A miss drops the old position, so a remove(bool) that follows does nothing instead of
    // removing an unrelated node.
    m_current = nullptr;
    return -1;
}

void DeprecatedPtrListImpl::removeCurrent(bool deleteItem) {
    DeprecatedListNode* node = m_current;
    ASSERT(node);

    if (node->prev)
        node->prev->next = node->next;
    else
        m_head = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        m_tail = node->prev;

    // The following node is preferred: removing B from A, B, C makes C current, and removing C
    // after that makes A current. Removing the only node leaves none.
    m_current = node->next ? node->next : node->prev;
    // An iterator left on this node would point to freed memory. Since it now stands on the
    // following node, if there is one, advancing it again after the removal would skip that node.
    for (DeprecatedPtrListImplIterator* it = m_iterators; it; it = it->m_next) {
        if (it->m_node == node)
            it->m_node = m_current;
    }

    // Links, position and count are settled before the delete function runs, so a call back into
    // the list finds it consistent. The node is freed last because the item is read from it.
    --m_count;
    if (deleteItem && m_deleteItem)
        m_deleteItem(const_cast<void*>(node->item));
    Zarn::fastDelete(node);
}

bool DeprecatedPtrListImpl::remove(bool deleteItem) {
    if (!m_current)
        return false;
    removeCurrent(deleteItem);
    return true;
}

bool DeprecatedPtrListImpl::remove(unsigned index, bool deleteItem) {
    // Unlike take(index), this refuses an index past the end. That also covers removeLast() on an
    // empty list, where the index wraps to 0xFFFFFFFF.
    if (index >= m_count)
        return false;
    position(index);
    return remove(deleteItem);
}

// Only the first node holding the item goes; duplicates stay.
bool DeprecatedPtrListImpl::removeRef(const void* item, bool deleteItem) {
    if (findRef(item) == -1)
        return false;
    return remove(deleteItem);
}

const void* DeprecatedPtrListImpl::take() {
    // Read first, because removeCurrent() moves the position and frees the node.
    const void* item = current();
    if (m_current)
        removeCurrent(false);
    return item;
}

const void* DeprecatedPtrListImpl::take(unsigned index) {
    position(index);
    return take();
}

void DeprecatedPtrListImpl::clear(bool deleteItems) {
    DeprecatedListNode* node = m_head;
    // Detach the chain first: a delete function that reaches back into this list finds it
    // empty rather than half torn down.
    m_head = m_tail = m_current = nullptr;
    m_count = 0;
    resetIterators();
    while (node) {
        // The walk follows only the detached chain, so nodes that a delete function inserts
        // meanwhile stay in the list.
        DeprecatedListNode* next = node->next;
        if (deleteItems && m_deleteItem)
            m_deleteItem(const_cast<void*>(node->item));
        Zarn::fastDelete(node);
        node = next;
    }
}

// The iterators stay registered, so toFirst() or toLast() can put them back on a node.
void DeprecatedPtrListImpl::resetIterators() {
    for (DeprecatedPtrListImplIterator* it = m_iterators; it; it = it->m_next)
        it->m_node = nullptr;
}

void DeprecatedPtrListImpl::swap(DeprecatedPtrListImpl& other) {
    if (&other == this)
        return;
    std::swap(m_head, other.m_head);
    std::swap(m_tail, other.m_tail);
    std::swap(m_current, other.m_current);
    std::swap(m_count, other.m_count);
    std::swap(m_deleteItem, other.m_deleteItem);
    // The iterators stay with their lists, and the nodes they stood on went to the other one.
    resetIterators();
    other.resetIterators();
}

DeprecatedPtrListImpl& DeprecatedPtrListImpl::assign(const DeprecatedPtrListImpl& other,
                                                     bool deleteItems) {
    if (&other == this)
        return *this;
    // Runs while the old delete function is still in place, since that is the one that belongs to
    // the items being dropped.
    clear(deleteItems);
    copyNodesFrom(other);
    m_deleteItem = other.m_deleteItem;
    return *this;
}

void DeprecatedPtrListImpl::addIterator(DeprecatedPtrListImplIterator* iterator) const {
    iterator->m_prev = nullptr;
    iterator->m_next = m_iterators;
    if (m_iterators)
        m_iterators->m_prev = iterator;
    m_iterators = iterator;
}

void DeprecatedPtrListImpl::removeIterator(DeprecatedPtrListImplIterator* iterator) const {
    // An iterator without a predecessor is either the chain's head or not registered; the
    // comparison keeps the second case from replacing the head.
    if (iterator->m_prev)
        iterator->m_prev->m_next = iterator->m_next;
    else if (m_iterators == iterator)
        m_iterators = iterator->m_next;
    if (iterator->m_next)
        iterator->m_next->m_prev = iterator->m_prev;
    iterator->m_next = nullptr;
    iterator->m_prev = nullptr;
}

DeprecatedPtrListImplIterator::DeprecatedPtrListImplIterator() : m_list(nullptr), m_node(nullptr) {}

DeprecatedPtrListImplIterator::DeprecatedPtrListImplIterator(const DeprecatedPtrListImpl& list)
    : m_list(&list), m_node(list.m_head) {
    list.addIterator(this);
}

// The copy registers itself with links of its own; sharing the other's m_next and m_prev would
// break the chain.
DeprecatedPtrListImplIterator::DeprecatedPtrListImplIterator(
    const DeprecatedPtrListImplIterator& other)
    : m_list(other.m_list), m_node(other.m_node) {
    if (m_list)
        m_list->addIterator(this);
}

DeprecatedPtrListImplIterator&
DeprecatedPtrListImplIterator::operator=(const DeprecatedPtrListImplIterator& other) {
    if (&other == this)
        return *this;
    // Must come before m_list changes, because the links belong to the old list's chain.
    if (m_list)
        m_list->removeIterator(this);
    m_list = other.m_list;
    m_node = other.m_node;
    if (m_list)
        m_list->addIterator(this);
    return *this;
}

DeprecatedPtrListImplIterator::~DeprecatedPtrListImplIterator() {
    if (m_list)
        m_list->removeIterator(this);
}

unsigned DeprecatedPtrListImplIterator::count() const {
    return m_list ? m_list->count() : 0;
}

const void* DeprecatedPtrListImplIterator::toFirst() {
    if (m_list)
        m_node = m_list->m_head;
    return current();
}

const void* DeprecatedPtrListImplIterator::toLast() {
    if (m_list)
        m_node = m_list->m_tail;
    return current();
}

const void* DeprecatedPtrListImplIterator::current() const {
    return m_node ? m_node->item : nullptr;
}

const void* DeprecatedPtrListImplIterator::operator++() {
    // Once off either end the iterator stays there: operator-- does not bring it back to the tail,
    // only toFirst() or toLast() does.
    if (!m_node)
        return nullptr;
    m_node = m_node->next;
    return current();
}

const void* DeprecatedPtrListImplIterator::operator--() {
    if (!m_node)
        return nullptr;
    m_node = m_node->prev;
    return current();
}

} // namespace Tessaron
