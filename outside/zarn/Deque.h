#pragma once
// Stand-in: the template library's ring-buffer deque, kept whole.
// A double-ended queue in a ring of slots: elements live from the start index up to (not
// including) the end index, wrapping at the capacity; start == end means empty, so one slot
// always stays free. A full ring grows by the Vector rule (the largest of 16, the size needed
// and old + old/4 + 1, stopping the process past 2^32 - 1 bytes); when the contents wrap, the
// part from the start index to the old end of the storage moves to the end of the new storage.

#include "zarn/Vector.h"

#include <iterator>

namespace Zarn {

template <typename T> class Deque {
public:
    using ValueType = T;

    // Walks from the first element to the last.
    template <bool isConst> class Iterator {
    public:
        using DequeType = std::conditional_t<isConst, const Deque, Deque>;
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<isConst, const T*, T*>;
        using reference = std::conditional_t<isConst, const T&, T&>;

        Iterator() = default;
        Iterator(DequeType* deque, size_t index) : m_deque(deque), m_index(index) {}
        operator Iterator<true>() const requires(!isConst) {
            return Iterator<true>(m_deque, m_index);
        }

        reference operator*() const { return m_deque->m_buffer[m_index]; }
        pointer operator->() const { return &m_deque->m_buffer[m_index]; }
        Iterator& operator++() {
            ASSERT(m_index != m_deque->m_end);
            m_index = m_deque->nextIndex(m_index);
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& other) const { return m_index == other.m_index; }

    private:
        friend class Deque;
        DequeType* m_deque = nullptr;
        size_t m_index = 0;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    Deque() = default;

    Deque(const Deque& other) {
        // An empty deque copies to one without storage: copies of empty queues are common
        // (a reader's cursor copied for a lookahead) and must not allocate.
        if (other.isEmpty())
            return;
        reserveSlots(other.size() + 1);
        for (const T& value : other)
            append(value);
    }

    Deque(Deque&& other) noexcept { swap(other); }

    Deque& operator=(const Deque& other) {
        Deque copy(other);
        swap(copy);
        return *this;
    }

    Deque& operator=(Deque&& other) noexcept {
        Deque taken(std::move(other));
        swap(taken);
        return *this;
    }

    ~Deque() {
        destroyAll();
        fastFree(m_buffer);
    }

    void swap(Deque& other) {
        std::swap(m_start, other.m_start);
        std::swap(m_end, other.m_end);
        std::swap(m_buffer, other.m_buffer);
        std::swap(m_capacity, other.m_capacity);
    }

    size_t size() const {
        return m_start <= m_end ? m_end - m_start : m_end + m_capacity - m_start;
    }
    bool isEmpty() const { return m_start == m_end; }
    // Slots in the ring, one more than the elements it can hold.
    size_t capacity() const { return m_capacity; }

    iterator begin() { return iterator(this, m_start); }
    iterator end() { return iterator(this, m_end); }
    const_iterator begin() const { return const_iterator(this, m_start); }
    const_iterator end() const { return const_iterator(this, m_end); }

    T& first() {
        ASSERT(!isEmpty());
        return m_buffer[m_start];
    }
    const T& first() const {
        ASSERT(!isEmpty());
        return m_buffer[m_start];
    }
    T& last() {
        ASSERT(!isEmpty());
        return m_buffer[previousIndex(m_end)];
    }
    const T& last() const {
        ASSERT(!isEmpty());
        return m_buffer[previousIndex(m_end)];
    }

    template <typename U> void append(U&& value) {
        if (!isFull()) {
            new (m_buffer + m_end) T(std::forward<U>(value));
            m_end = nextIndex(m_end);
            return;
        }
        if (pointsIntoStorage(std::addressof(value)))
            return addOwnElement(std::forward<U>(value), true);
        expandCapacity();
        append(std::forward<U>(value));
    }

    template <typename U> void prepend(U&& value) {
        if (!isFull()) {
            size_t start = previousIndex(m_start);
            new (m_buffer + start) T(std::forward<U>(value));
            m_start = start;
            return;
        }
        if (pointsIntoStorage(std::addressof(value)))
            return addOwnElement(std::forward<U>(value), false);
        expandCapacity();
        prepend(std::forward<U>(value));
    }

    void removeFirst() {
        ASSERT(!isEmpty());
        m_buffer[m_start].~T();
        m_start = nextIndex(m_start);
    }

    void removeLast() {
        ASSERT(!isEmpty());
        m_end = previousIndex(m_end);
        m_buffer[m_end].~T();
    }

    T takeFirst() {
        T value(std::move(first()));
        removeFirst();
        return value;
    }

    T takeLast() {
        T value(std::move(last()));
        removeLast();
        return value;
    }

    // Removes one element; the elements after it move one slot back, keeping their order.
    void remove(iterator it) {
        ASSERT(it.m_deque == this && it.m_index != m_end);
        size_t index = it.m_index;
        m_buffer[index].~T();
        for (size_t next = nextIndex(index); next != m_end; index = next, next = nextIndex(next))
            VectorDetail::relocate(m_buffer + next, m_buffer + next + 1, m_buffer + index);
        m_end = index;
    }

    template <typename Predicate> iterator findIf(Predicate predicate) {
        for (iterator it = begin(); it != end(); ++it) {
            if (predicate(*it))
                return it;
        }
        return end();
    }

    // Empties the ring and keeps its storage for the elements to come.
    void removeAll() {
        destroyAll();
        m_start = m_end = 0;
    }

    // Gives back the storage too.
    void clear() {
        destroyAll();
        fastFree(m_buffer);
        m_buffer = nullptr;
        m_start = m_end = m_capacity = 0;
    }

private:
    size_t nextIndex(size_t index) const { return index + 1 == m_capacity ? 0 : index + 1; }
    size_t previousIndex(size_t index) const { return (index ? index : m_capacity) - 1; }
    // The value is one of our own elements: take it before the storage moves. Kept out of
    // append and prepend so that their frames hold no T.
    template <typename U> [[gnu::noinline]] void addOwnElement(U&& value, bool atEnd) {
        T held(std::forward<U>(value));
        expandCapacity();
        if (atEnd)
            append(std::move(held));
        else
            prepend(std::move(held));
    }

    bool pointsIntoStorage(const void* p) const {
        auto* bytes = static_cast<const unsigned char*>(p);
        auto* storage = reinterpret_cast<const unsigned char*>(m_buffer);
        return m_buffer && bytes >= storage && bytes < storage + m_capacity * sizeof(T);
    }
    bool isFull() const { return !m_capacity || nextIndex(m_end) == m_start; }

    void destroyAll() {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (size_t i = m_start; i != m_end; i = nextIndex(i))
                m_buffer[i].~T();
        }
    }

    void expandCapacity() {
        uint64_t old = m_capacity;
        uint64_t capacity = old + old / 4 + 1;
        reserveSlots(capacity < 16 ? 16 : capacity);
    }

    void reserveSlots(uint64_t newCapacity) {
        if (newCapacity <= m_capacity)
            return;
        if (newCapacity > VectorDetail::maxBytes / sizeof(T))
            crashWithMessage("Deque: capacity would pass 4294967295 bytes");
        T* old = m_buffer;
        size_t oldCapacity = m_capacity;
        m_buffer = static_cast<T*>(fastMalloc(newCapacity * sizeof(T)));
        m_capacity = newCapacity;
        if (m_start <= m_end) {
            VectorDetail::relocate(old + m_start, old + m_end, m_buffer + m_start);
        } else {
            VectorDetail::relocate(old, old + m_end, m_buffer);
            size_t newStart = m_capacity - (oldCapacity - m_start);
            VectorDetail::relocate(old + m_start, old + oldCapacity, m_buffer + newStart);
            m_start = newStart;
        }
        fastFree(old);
    }

    size_t m_start = 0;
    size_t m_end = 0;
    T* m_buffer = nullptr;
    size_t m_capacity = 0;
};

} // namespace Zarn

using Zarn::Deque;
