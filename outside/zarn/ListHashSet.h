#pragma once
// Stand-in: the template library's insertion-ordered set, kept whole.
// A set that remembers the order of insertion: a hash map from each value to its node in a
// doubly linked list. The first `inlineCapacity` nodes come from a pool inside the set (no heap
// use for small sets, as the paint of one block's lines); later ones from fastMalloc. Values
// follow the hash map's key rules (pointers may not be 0 or -1), and are trivially destructible.

#include "zarn/FastMalloc.h"
#include "zarn/HashMap.h"
#include "zarn/Noncopyable.h"

#include <cstddef>
#include <new>
#include <type_traits>

namespace Zarn {

template <typename T, size_t inlineCapacity = 256> class ListHashSet : public Noncopyable {
    // Nodes are recycled without running destructors.
    static_assert(std::is_trivially_destructible_v<T>);

    struct Node {
        T value;
        Node* prev;
        Node* next;
    };

public:
    class const_iterator {
    public:
        explicit const_iterator(const Node* node) : m_node(node) {}
        const T& operator*() const { return m_node->value; }
        const_iterator& operator++() {
            m_node = m_node->next;
            return *this;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        const Node* m_node;
    };

    ListHashSet() = default;
    ~ListHashSet() { clear(); }

    size_t size() const { return m_size; }
    bool isEmpty() const { return !m_size; }
    bool contains(const T& value) const { return m_nodes.contains(value); }
    const_iterator begin() const { return const_iterator(m_head); }
    const_iterator end() const { return const_iterator(nullptr); }
    const T& first() const { return m_head->value; }
    const T& last() const { return m_tail->value; }
    // Whether the pool holds every node (no node came from the heap).
    bool allNodesInline() const { return !m_heapNodes; }

    // Appends `value` unless it is already there; true when it was added.
    bool add(const T& value) {
        if (m_nodes.contains(value))
            return false;
        Node* node = allocateNode();
        new (node) Node{value, m_tail, nullptr};
        if (m_tail)
            m_tail->next = node;
        else
            m_head = node;
        m_tail = node;
        m_nodes.add(value, node);
        ++m_size;
        return true;
    }

    void remove(const T& value) {
        Node* node = m_nodes.get(value);
        if (!node)
            return;
        m_nodes.remove(value);
        (node->prev ? node->prev->next : m_head) = node->next;
        (node->next ? node->next->prev : m_tail) = node->prev;
        --m_size;
        freeNode(node);
    }

    void clear() {
        Node* node = m_head;
        while (node) {
            Node* next = node->next;
            freeNode(node);
            node = next;
        }
        m_head = m_tail = nullptr;
        m_size = 0;
        m_nodes.clear();
    }

private:
    Node* pool() { return reinterpret_cast<Node*>(m_pool); }
    bool inPool(const Node* node) { return node >= pool() && node < pool() + inlineCapacity; }

    Node* allocateNode() {
        if (m_freeInline) {
            Node* node = m_freeInline;
            m_freeInline = node->next;
            return node;
        }
        if (m_poolUsed < inlineCapacity)
            return pool() + m_poolUsed++;
        ++m_heapNodes;
        return static_cast<Node*>(fastMalloc(sizeof(Node)));
    }

    void freeNode(Node* node) {
        if (inPool(node)) {
            node->next = m_freeInline;
            m_freeInline = node;
            return;
        }
        --m_heapNodes;
        fastFree(node);
    }

    HashMap<T, Node*> m_nodes;
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    Node* m_freeInline = nullptr;
    size_t m_size = 0;
    size_t m_poolUsed = 0;
    size_t m_heapNodes = 0;
    alignas(Node) unsigned char m_pool[sizeof(Node) * inlineCapacity];
};

} // namespace Zarn
