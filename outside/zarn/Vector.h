/*
 * Keeps elements side by side, either in bytes inside the object or in a fastMalloc'ed buffer,
 * with m_buffer, m_size and m_capacity describing which. Slots below m_size hold live objects and
 * slots from there to m_capacity are raw memory, so the methods construct or destroy through the
 * VectorDetail helpers as they change m_size. Additions that find no room go through
 * expandCapacity, which picks a capacity, and reallocate, which moves the elements there. A
 * reallocation or a shift makes pointers to elements stale; append and insert allow for a source
 * that lies inside the vector itself.
 */
#pragma once
// Stand-in: the template library's growable array with inline storage, kept whole.
// A growable array with optional inline storage. Growth goes to the largest of 16, the size
// needed and old + old/4 + 1; a capacity whose byte size would pass 2^32 - 1 is a hard stop,
// because every caller's sizes and offsets are 32-bit quantities.

#include "zarn/Assertions.h"
#include "zarn/FastMalloc.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace Zarn {

// The largest size_t, so it can't be mistaken for an index that find returns.
inline constexpr size_t notFound = static_cast<size_t>(-1);

namespace VectorDetail {

inline constexpr uint64_t maxBytes = 0xFFFFFFFFull;

// Elements that may be moved with memcpy and reallocated with realloc.
template <typename T> inline constexpr bool isPlain = std::is_trivially_copyable_v<T>;

// Moves [begin, end) into uninitialised, non-overlapping storage and ends the sources.
template <typename T> void relocate(T* begin, T* end, T* destination) {
    if constexpr (isPlain<T>) {
        // memcpy may not be given null pointers even for zero bytes, and an empty vector without
        // inline storage has a null buffer.
        if (begin != end)
            std::memcpy(static_cast<void*>(destination), static_cast<const void*>(begin),
                        (end - begin) * sizeof(T));
    } else {
        for (T* p = begin; p != end; ++p, ++destination) {
            // Each source is destroyed right after its move. For a RefPtr element the move leaves
            // the source null, so its destructor releases nothing and the count is unchanged.
            new (destination) T(std::move(*p));
            p->~T();
        }
    }
}

// Shifts [begin, end) to start at destination, which may overlap; the vacated slots end up
// uninitialised and the destination slots not covered by the source must be uninitialised.
template <typename T> void relocateOverlapping(T* begin, T* end, T* destination) {
    if constexpr (isPlain<T>) {
        if (begin != end)
            std::memmove(static_cast<void*>(destination), static_cast<const void*>(begin),
                         (end - begin) * sizeof(T));
    } else if (destination < begin) {
        // Plain types were dealt with by memmove above, so this reaches relocate's front-to-back
        // loop, not its memcpy. Moving down in that order is sound under overlap: a slot is
        // written only after the element in it has moved on.
        relocate(begin, end, destination);
    } else {
        // Moving up has to run from the back. Shifting slots 1 to 3 up by two starts with d at 6
        // and moves 3 to 5, 2 to 4, then 1 to 3; front to back, the first move would build over
        // the live element in slot 3.
        T* d = destination + (end - begin);
        for (T* p = end; p != begin;) {
            --p;
            --d;
            new (d) T(std::move(*p));
            p->~T();
        }
    }
}

template <typename T> void destroy(T* begin, T* end) {
    if constexpr (!std::is_trivially_destructible_v<T>) {
        for (T* p = begin; p != end; ++p)
            p->~T();
    }
}

template <typename T> void valueInitialize(T* begin, T* end) {
    // Zero bytes stand in for T() only if T has neither a constructor to run nor a copy operation
    // of its own; other types are constructed one by one.
    if constexpr (std::is_trivially_default_constructible_v<T> && isPlain<T>) {
        if (begin != end)
            std::memset(static_cast<void*>(begin), 0, (end - begin) * sizeof(T));
    } else {
        for (T* p = begin; p != end; ++p)
            new (p) T();
    }
}

template <typename T, typename U> void copyConstruct(const U* begin, const U* end, T* destination) {
    // The byte copy needs equal types, not just plain ones. Copying unsigned char into char16_t
    // elements must widen each value, 0x41 becoming 0x0041, which the loop does by constructing T
    // from U.
    if constexpr (std::is_same_v<T, U> && isPlain<T>) {
        if (begin != end)
            std::memcpy(static_cast<void*>(destination), static_cast<const void*>(begin),
                        (end - begin) * sizeof(T));
    } else {
        for (const U* p = begin; p != end; ++p, ++destination)
            new (destination) T(*p);
    }
}

// Raw aligned bytes rather than an array of T, so that no element is constructed before the vector
// puts one there.
template <typename T, size_t inlineCapacity> struct InlineStorage {
    T* get() { return reinterpret_cast<T*>(bytes); }
    const T* get() const { return reinterpret_cast<const T*>(bytes); }
    alignas(T) unsigned char bytes[inlineCapacity * sizeof(T)];
};

// Avoids a zero-length array and gives a null address, which is also the buffer of an empty vector
// that has no inline storage.
template <typename T> struct InlineStorage<T, 0> {
    T* get() { return nullptr; }
    const T* get() const { return nullptr; }
};

// Does not return, so the size checks that call it need no error path and their callers get no
// failure to handle.
[[noreturn]] inline void capacityOverflow() {
    crashWithMessage("Vector: capacity would pass 4294967295 bytes");
}

} // namespace VectorDetail

template <typename T, size_t inlineCapacity = 0> class Vector {
public:
    using ValueType = T;
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    Vector() : m_buffer(inlineStorage()), m_capacity(inlineCapacity) {}

    // Delegating to the default constructor first sets up the empty state that
    // reserveInitialCapacity needs. m_size is set last, once the elements exist.
    explicit Vector(size_t size) : Vector() {
        reserveInitialCapacity(size);
        VectorDetail::valueInitialize(m_buffer, m_buffer + size);
        m_size = size;
    }

    Vector(size_t size, const T& value) : Vector() { fill(value, size); }

    Vector(const Vector& other) : Vector() {
        // Reserves the exact size, without the growth rule: with no inline storage, a copy of 3
        // elements has capacity 3, where appending them to an empty vector would give 16.
        reserveInitialCapacity(other.m_size);
        VectorDetail::copyConstruct(other.begin(), other.end(), m_buffer);
        m_size = other.m_size;
    }

    // A template is never the copy constructor, so it can't replace the one above: the declared
    // move constructor would leave same-type copying deleted.
    template <size_t otherCapacity> Vector(const Vector<T, otherCapacity>& other) : Vector() {
        append(other.data(), other.size());
    }

    Vector(Vector&& other) noexcept : Vector() { takeFrom(other); }

    ~Vector() {
        VectorDetail::destroy(begin(), end());
        releaseStorage();
    }

    Vector& operator=(const Vector& other) {
        // The self test saves needless work here; assign also copes with a source in its own
        // storage.
        if (this != &other)
            assign(other.data(), other.size());
        return *this;
    }

    template <size_t otherCapacity> Vector& operator=(const Vector<T, otherCapacity>& other) {
        assign(other.data(), other.size());
        return *this;
    }

    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            // takeFrom requires an empty vector, and clear also frees the heap buffer. Without the
            // self test this would destroy the elements about to be moved.
            clear();
            takeFrom(other);
        }
        return *this;
    }

    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    bool isEmpty() const { return !m_size; }

    T* data() { return m_buffer; }
    const T* data() const { return m_buffer; }
    iterator begin() { return m_buffer; }
    iterator end() { return m_buffer + m_size; }
    const_iterator begin() const { return m_buffer; }
    const_iterator end() const { return m_buffer + m_size; }

    T& at(size_t i) {
        ASSERT(i < m_size);
        return m_buffer[i];
    }
    const T& at(size_t i) const {
        ASSERT(i < m_size);
        return m_buffer[i];
    }
    T& operator[](size_t i) { return at(i); }
    const T& operator[](size_t i) const { return at(i); }

    T& first() { return at(0); }
    const T& first() const { return at(0); }
    // On an empty vector the index wraps to the largest size_t and fails the check in at().
    T& last() { return at(m_size - 1); }
    const T& last() const { return at(m_size - 1); }

    // Linear search for the first match. The value keeps its own type, so a vector of RefPtr can
    // be searched with a raw pointer without creating a RefPtr or touching a count.
    template <typename U> size_t find(const U& value) const {
        for (size_t i = 0; i < m_size; ++i) {
            if (m_buffer[i] == value)
                return i;
        }
        return notFound;
    }
    template <typename U> bool contains(const U& value) const { return find(value) != notFound; }

    // Ends the elements past newSize; the capacity stays.
    void shrink(size_t newSize) {
        ASSERT(newSize <= m_size);
        VectorDetail::destroy(begin() + newSize, end());
        m_size = newSize;
    }

    // New elements are value-initialised (zero for plain types), so no stale bytes leak.
    void grow(size_t newSize) {
        ASSERT(newSize >= m_size);
        if (newSize > m_capacity)
            expandCapacity(newSize);
        VectorDetail::valueInitialize(end(), begin() + newSize);
        m_size = newSize;
    }

    void resize(size_t newSize) {
        if (newSize <= m_size)
            shrink(newSize);
        else
            grow(newSize);
    }

    // Allocates exactly what is asked, without the growth rule, and never shrinks. Raising the
    // capacity by one before each append would therefore reallocate each time.
    void reserveCapacity(size_t newCapacity) {
        if (newCapacity <= m_capacity)
            return;
        checkCapacity(newCapacity);
        reallocate(newCapacity);
    }

    void reserveInitialCapacity(size_t initialCapacity) {
        ASSERT(!m_size);
        reserveCapacity(initialCapacity);
    }

    // Gives back storage down to newCapacity (dropping elements past it); inline storage is
    // used again when the new capacity fits in it.
    void shrinkCapacity(size_t newCapacity) {
        if (newCapacity >= m_capacity)
            return;
        if (newCapacity < m_size)
            shrink(newCapacity);
        // The capacity may end up above newCapacity: with 8 inline slots, a request for 4 leaves a
        // capacity of 8.
        reallocate(newCapacity);
    }

    // Gives back heap storage too.
    void clear() { shrinkCapacity(0); }

    // Makes the vector newSize copies of value.
    void fill(const T& value, size_t newSize) {
        if (m_size > newSize) {
            shrink(newSize);
        } else if (newSize > m_capacity) {
            // value may live in the old storage.
            T copy(value);
            // Dropping the old elements first spares reallocate from moving values that are about
            // to be replaced.
            clear();
            reserveCapacity(newSize);
            return fillFrom(copy, newSize);
        }
        fillFrom(value, newSize);
    }

    template <typename U>
    requires std::is_constructible_v<T, U&&>
    void append(U&& value) {
        if (m_size == m_capacity)
            return appendSlowCase(std::forward<U>(value));
        // No storage moves on this path, so a value that refers to one of our own elements stays
        // valid while the new one is built.
        new (end()) T(std::forward<U>(value));
        ++m_size;
    }

    template <typename U> void append(const U* source, size_t count) {
        size_t newSize = checkedSize(count);
        // Growth may move the storage that source points into, so expandCapacity returns the
        // matching address in the new buffer. Appending a full vector of 20 to itself reallocates
        // to 40 and then copies slots 0 to 19 into 20 to 39.
        if (newSize > m_capacity)
            source = expandCapacity(newSize, source);
        VectorDetail::copyConstruct(source, source + count, end());
        m_size = newSize;
    }

    // The constraint drops this overload when the other vector can itself become an element:
    // appending a Vector<int> to a Vector<Vector<int>> adds one element, not its contents.
    template <typename U, size_t otherCapacity>
    requires(!std::is_convertible_v<const Vector<U, otherCapacity>&, T>) void append(
        const Vector<U, otherCapacity>& other) {
        append(other.data(), other.size());
    }

    // The caller has reserved room.
    template <typename U> void uncheckedAppend(U&& value) {
        ASSERT(m_size < m_capacity);
        new (end()) T(std::forward<U>(value));
        ++m_size;
    }

    template <typename U>
    requires std::is_constructible_v<T, U&&>
    void insert(size_t position, U&& value) {
        ASSERT(position <= m_size);
        const void* source = std::addressof(value);
        if (m_size == m_capacity)
            source = expandCapacity(m_size + 1, source);
        // Build the element before shifting, as it may be one of ours.
        T element(
            std::forward<U>(*static_cast<std::remove_reference_t<U>*>(const_cast<void*>(source))));
        // Computed only now, because the growth above may have replaced the buffer.
        T* spot = begin() + position;
        // Leaves the slot at spot uninitialised, which is why the element is then constructed
        // there and not assigned.
        VectorDetail::relocateOverlapping(spot, end(), spot + 1);
        new (spot) T(std::move(element));
        ++m_size;
    }

    template <typename U> void insert(size_t position, const U* source, size_t count) {
        ASSERT(position <= m_size);
        if (pointsIntoStorage(source) && count) {
            // Shifting would move the source under our feet: insert a copy.
            Vector<T> copy;
            copy.append(source, count);
            return insert(position, copy.data(), count);
        }
        size_t newSize = checkedSize(count);
        if (newSize > m_capacity)
            expandCapacity(newSize);
        T* spot = begin() + position;
        VectorDetail::relocateOverlapping(spot, end(), spot + count);
        VectorDetail::copyConstruct(source, source + count, spot);
        m_size = newSize;
    }

    template <typename U, size_t otherCapacity>
    requires(!std::is_convertible_v<const Vector<U, otherCapacity>&, T>) void insert(
        size_t position, const Vector<U, otherCapacity>& other) {
        insert(position, other.data(), other.size());
    }

    template <typename U>
    requires std::is_constructible_v<T, U&&>
    void prepend(U&& value) { insert(0, std::forward<U>(value)); }
    template <typename U> void prepend(const U* source, size_t count) { insert(0, source, count); }
    template <typename U, size_t otherCapacity>
    requires(!std::is_convertible_v<const Vector<U, otherCapacity>&, T>) void prepend(
        const Vector<U, otherCapacity>& other) {
        insert(0, other.data(), other.size());
    }

    void remove(size_t position) { remove(position, 1); }

    void remove(size_t position, size_t count) {
        ASSERT(position <= m_size && count <= m_size - position);
        T* spot = begin() + position;
        // The removed elements must be ended first, since relocateOverlapping constructs into the
        // slots they occupied.
        VectorDetail::destroy(spot, spot + count);
        VectorDetail::relocateOverlapping(spot + count, end(), spot);
        m_size -= count;
    }

    void removeLast() {
        ASSERT(m_size);
        shrink(m_size - 1);
    }

    T takeLast() {
        T value(std::move(last()));
        removeLast();
        return value;
    }

    void swap(Vector& other) {
        if (this == &other)
            return;
        // Exchanging pointers keeps element addresses valid, but works only for heap buffers: an
        // inline buffer is part of its own object. If either side is inline, the elements travel
        // through a temporary by three moves.
        if (!usesInlineStorage() && !other.usesInlineStorage()) {
            std::swap(m_buffer, other.m_buffer);
            std::swap(m_capacity, other.m_capacity);
            std::swap(m_size, other.m_size);
            return;
        }
        Vector held(std::move(other));
        other = std::move(*this);
        *this = std::move(held);
    }

    // Hands the elements to the caller in a fastMalloc'ed buffer (null when there are none);
    // the vector is left empty with its inline storage.
    T* releaseBuffer() {
        T* buffer = nullptr;
        if (usesInlineStorage()) {
            if (m_size) {
                // Inline bytes can't be handed over, so the elements move to a buffer sized for
                // exactly m_size of them.
                buffer = static_cast<T*>(fastMalloc(m_size * sizeof(T)));
                VectorDetail::relocate(begin(), end(), buffer);
            }
        } else {
            // Passed on as it stands, spare capacity included. The size is reset below, so a
            // caller that needs it must read size() before the call.
            buffer = m_buffer;
        }
        m_buffer = m_inline.get();
        m_capacity = inlineCapacity;
        m_size = 0;
        return buffer;
    }

    // Takes over a fastMalloc'ed buffer holding size live elements with room for capacity.
    void adopt(T* buffer, size_t size, size_t capacity) {
        ASSERT(size <= capacity && (buffer || !capacity));
        checkCapacity(capacity);
        // Ends the current elements and frees any heap buffer, so overwriting m_buffer below loses
        // nothing. The capacity taken over may be smaller than the inline one; takeFrom allows for
        // that.
        clear();
        if (!buffer)
            return;
        m_buffer = buffer;
        m_size = size;
        m_capacity = capacity;
    }

private:
    // A Vector with another inline capacity is a different class, and takeFrom is written to reach
    // into its private members.
    template <typename, size_t> friend class Vector;

    // The test of inlineCapacity matters: without inline storage get() returns null, and an empty
    // vector's null buffer would otherwise pass for inline.
    bool usesInlineStorage() const { return inlineCapacity && m_buffer == m_inline.get(); }

    // Covers live elements only; an address in the spare capacity, or end() itself, is outside.
    bool pointsIntoStorage(const void* p) const {
        auto* bytes = static_cast<const unsigned char*>(p);
        return bytes >= reinterpret_cast<const unsigned char*>(begin()) &&
               bytes < reinterpret_cast<const unsigned char*>(end());
    }

    static void checkCapacity(uint64_t capacity) {
        // Dividing avoids a product that could overflow. For 8-byte elements the limit is
        // 4294967295 / 8 = 536870911.
        if (capacity > VectorDetail::maxBytes / sizeof(T))
            VectorDetail::capacityOverflow();
    }

    size_t checkedSize(size_t growth) const {
        // Guards the addition against wrapping, which would yield a small size that seems to fit.
        // The byte limit is checked separately when storage grows.
        if (growth > SIZE_MAX - m_size)
            VectorDetail::capacityOverflow();
        return m_size + growth;
    }

    void expandCapacity(size_t newMinCapacity) {
        uint64_t old = m_capacity;
        // From 16 the steps are 16 + 4 + 1 = 21, then 21 + 5 + 1 = 27. An empty vector computes 1
        // and is raised to 16; a request for 100 from 16 gets exactly 100. Growing in proportion
        // keeps the average cost of an append constant.
        uint64_t capacity = old + old / 4 + 1;
        if (capacity < 16)
            capacity = 16;
        if (capacity < newMinCapacity)
            capacity = newMinCapacity;
        checkCapacity(capacity);
        reallocate(static_cast<size_t>(capacity));
    }

    // Grows while keeping a pointer that may point at one of our own elements valid.
    template <typename P> P* expandCapacity(size_t newMinCapacity, P* p) {
        if (!pointsIntoStorage(p)) {
            expandCapacity(newMinCapacity);
            return p;
        }
        // The offset is taken in bytes and before the reallocation, since p may point to a part of
        // an element and the old buffer may be gone afterwards. Elements keep their order, so the
        // same offset finds the same place.
        size_t offset = reinterpret_cast<const unsigned char*>(p) -
                        reinterpret_cast<const unsigned char*>(m_buffer);
        expandCapacity(newMinCapacity);
        return reinterpret_cast<P*>(
            const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(m_buffer)) + offset);
    }

    // Kept out of line so that the common append stays small. It handles calls such as
    // v.append(v[0]) on a full vector, where value refers to storage about to be replaced; only p
    // is used after the growth.
    template <typename U> [[gnu::noinline]] void appendSlowCase(U&& value) {
        auto* p = expandCapacity(m_size + 1, std::addressof(value));
        new (end()) T(std::forward<U>(*p));
        ++m_size;
    }

    // Moves the elements into storage of exactly newCapacity (inline storage when it fits).
    void reallocate(size_t newCapacity) {
        ASSERT(newCapacity >= m_size);
        T* old = m_buffer;
        // Must be read before m_buffer changes, as it decides below whether the old storage is
        // freed.
        bool oldInline = usesInlineStorage();
        if (newCapacity <= inlineCapacity) {
            if (oldInline)
                return;
            // Without inline storage this branch is reached for capacity 0 and sets a null buffer.
            m_buffer = m_inline.get();
            m_capacity = inlineCapacity;
        } else if constexpr (VectorDetail::isPlain<T>) {
            // Only a buffer from the allocator can be resized in place; inline bytes and a null
            // buffer take the allocate-and-move path.
            if (!oldInline && old) {
                m_buffer = static_cast<T*>(fastRealloc(old, newCapacity * sizeof(T)));
                m_capacity = newCapacity;
                return;
            }
            m_buffer = static_cast<T*>(fastMalloc(newCapacity * sizeof(T)));
            m_capacity = newCapacity;
        } else {
            m_buffer = static_cast<T*>(fastMalloc(newCapacity * sizeof(T)));
            m_capacity = newCapacity;
        }
        // old is null on a first allocation, and m_buffer is null when a vector without inline
        // storage drops to capacity 0.
        if (old && m_buffer)
            VectorDetail::relocate(old, old + m_size, m_buffer);
        if (!oldInline)
            fastFree(old);
    }

    // Frees the buffer without ending elements and leaves m_size alone, so callers must have
    // destroyed or moved the elements first.
    void releaseStorage() {
        if (!usesInlineStorage())
            fastFree(m_buffer);
        m_buffer = m_inline.get();
        m_capacity = inlineCapacity;
    }

    // Moves other's elements into this empty vector; other ends up empty.
    template <size_t otherCapacity> void takeFrom(Vector<T, otherCapacity>& other) {
        ASSERT(!m_size);
        // Takes the buffer itself, without touching an element, if it is on the heap and larger
        // than our inline storage. Otherwise the elements move one storage to the other, and
        // releaseStorage frees other's buffer if it had one.
        if (!other.usesInlineStorage() && other.m_capacity > inlineCapacity) {
            releaseStorage();
            m_buffer = other.m_buffer;
            m_capacity = other.m_capacity;
            m_size = other.m_size;
        } else {
            reserveCapacity(other.m_size);
            VectorDetail::relocate(other.begin(), other.end(), m_buffer);
            m_size = other.m_size;
            other.releaseStorage();
        }
        // other must let go of a buffer that now belongs to us, or both destructors would free it.
        other.m_buffer = other.m_inline.get();
        other.m_capacity = otherCapacity;
        other.m_size = 0;
    }

    template <typename U> void assign(const U* source, size_t count) {
        if (pointsIntoStorage(source) && count) {
            Vector<T> copy;
            copy.append(source, count);
            return assign(copy.data(), count);
        }
        if (count > m_capacity) {
            // The old elements are going away, so they are dropped before the new storage is made,
            // not carried over.
            clear();
            reserveCapacity(count);
        } else {
            shrink(0);
        }
        VectorDetail::copyConstruct(source, source + count, m_buffer);
        m_size = count;
    }

    void fillFrom(const T& value, size_t newSize) {
        // Live slots are assigned and raw ones constructed: going from 2 to 5 elements assigns
        // slots 0 and 1 and constructs 2 to 4.
        for (size_t i = 0; i < m_size; ++i)
            m_buffer[i] = value;
        for (size_t i = m_size; i < newSize; ++i)
            new (m_buffer + i) T(value);
        m_size = newSize;
    }

    // The inline storage's address, without reading it (it may not hold anything yet).
    T* inlineStorage() {
        if constexpr (inlineCapacity)
            return reinterpret_cast<T*>(&m_inline);
        else
            return nullptr;
    }

    // Size, buffer, capacity: the order the callers' layouts were built around.
    size_t m_size = 0;
    T* m_buffer;
    size_t m_capacity;
    // The attribute lets the empty variant take no room of its own. With inline storage m_buffer
    // points into this same object, so a Vector can't be moved by copying its bytes.
    [[no_unique_address]] VectorDetail::InlineStorage<T, inlineCapacity> m_inline;
};

template <typename T, size_t c> void swap(Vector<T, c>& a, Vector<T, c>& b) {
    a.swap(b);
}

// Compares contents only; capacities and the kind of storage play no part.
template <typename T, size_t a, size_t b>
bool operator==(const Vector<T, a>& left, const Vector<T, b>& right) {
    if (left.size() != right.size())
        return false;
    for (size_t i = 0; i < left.size(); ++i) {
        if (!(left[i] == right[i]))
            return false;
    }
    return true;
}

// The vector keeps its now dangling pointers, so the caller must clear or drop it. Null entries
// are harmless to delete, but an object listed twice would be deleted twice.
template <typename T, size_t c> void deleteAllValues(const Vector<T, c>& vector) {
    for (const auto& value : vector)
        delete value;
}

} // namespace Zarn

using Zarn::deleteAllValues;
using Zarn::notFound;
using Zarn::Vector;
