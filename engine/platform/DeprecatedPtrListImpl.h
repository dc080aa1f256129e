#pragma once
// The untyped core of the engine's older list template: a doubly linked list of pointers with
// one built-in current position, an optional function that deletes items, and any number of
// registered iterators that the list keeps valid when it removes nodes. The list owns its
// nodes, not its items: an item is deleted only by a removing operation asked to.
//
// Indices and the positioning rule: at(), take(index) and remove(index) position the current
// node first; an index at or past the last node gives the tail.

namespace Tessaron {

class DeprecatedPtrListImplIterator;
struct DeprecatedListNode;

class DeprecatedPtrListImpl {
public:
    using DeleteFunction = void (*)(void*);

    explicit DeprecatedPtrListImpl(DeleteFunction);
    // Copies the items (not the current position, nor the iterators).
    DeprecatedPtrListImpl(const DeprecatedPtrListImpl&);
    // Deletes no items; detaches the iterators.
    ~DeprecatedPtrListImpl();

    DeprecatedPtrListImpl& operator=(const DeprecatedPtrListImpl&) = delete;

    bool isEmpty() const { return !m_count; }
    unsigned count() const { return m_count; }

    // The new node stands at the index and becomes current; false past the count.
    bool insert(unsigned index, const void* item);
    bool append(const void* item) { return insert(m_count, item); }
    bool prepend(const void* item) { return insert(0, item); }

    const void* at(unsigned index);
    // These leave the current node where it is.
    const void* getFirst() const;
    const void* getLast() const;
    const void* getNext() const;
    const void* getPrev() const;
    const void* current() const;

    const void* first();
    const void* last();
    // Nothing happens without a current node; moving off either end leaves none.
    const void* next();
    const void* prev();

    // Items compare by address.
    unsigned containsRef(const void* item) const;
    // The first node holding the item becomes current; -1 (and no current node) when none.
    int findRef(const void* item);

    // Remove the current node (or position first); the iterators on it move to the new
    // current node. deleteItem passes the item to the delete function.
    bool remove(bool deleteItem);
    bool remove(unsigned index, bool deleteItem);
    bool removeFirst(bool deleteItem) { return remove(0u, deleteItem); }
    bool removeLast(bool deleteItem) { return remove(m_count - 1, deleteItem); }
    bool removeRef(const void* item, bool deleteItem);
    // Removes the current node without deleting its item, and gives the item.
    const void* take();
    const void* take(unsigned index);

    // Every registered iterator is left on no node.
    void clear(bool deleteItems);

    // Exchanges the contents and the delete functions; the iterators stay with their lists,
    // each left on no node.
    void swap(DeprecatedPtrListImpl&);
    // Clears, then copies the other list's items and delete function. Assigning a list to
    // itself does nothing.
    DeprecatedPtrListImpl& assign(const DeprecatedPtrListImpl&, bool deleteItems);

    void addIterator(DeprecatedPtrListImplIterator*) const;
    void removeIterator(DeprecatedPtrListImplIterator*) const;

private:
    friend class DeprecatedPtrListImplIterator;

    // Links the node after the given one, or at the head when that is null.
    void link(DeprecatedListNode*, DeprecatedListNode* after);
    void position(unsigned index);
    void removeCurrent(bool deleteItem);
    void copyNodesFrom(const DeprecatedPtrListImpl&);
    void resetIterators();

    DeprecatedListNode* m_head = nullptr;
    DeprecatedListNode* m_tail = nullptr;
    DeprecatedListNode* m_current = nullptr;
    unsigned m_count = 0;
    DeleteFunction m_deleteItem;
    mutable DeprecatedPtrListImplIterator* m_iterators = nullptr;
};

class DeprecatedPtrListImplIterator {
public:
    // Detached: no list, no node.
    DeprecatedPtrListImplIterator();
    // Stands on the list's head.
    explicit DeprecatedPtrListImplIterator(const DeprecatedPtrListImpl&);
    DeprecatedPtrListImplIterator(const DeprecatedPtrListImplIterator&);
    DeprecatedPtrListImplIterator& operator=(const DeprecatedPtrListImplIterator&);
    ~DeprecatedPtrListImplIterator();

    // 0 once the list is gone.
    unsigned count() const;
    const void* toFirst();
    const void* toLast();
    const void* current() const;
    const void* operator++();
    const void* operator--();

private:
    friend class DeprecatedPtrListImpl;

    const DeprecatedPtrListImpl* m_list;
    DeprecatedListNode* m_node;
    DeprecatedPtrListImplIterator* m_next = nullptr;
    DeprecatedPtrListImplIterator* m_prev = nullptr;
};

} // namespace Tessaron
