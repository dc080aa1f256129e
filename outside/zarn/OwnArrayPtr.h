/*
 * Wraps a raw array pointer so that one object at a time answers for deleting it. Ownership moves
 * through release(), which empties the source, and replacement goes through set(), which move
 * assignment and clear() also use. The array's length is not stored, so callers must keep it
 * themselves.
 */
#pragma once
// Stand-in: the template library's sole owner of a new[] array, kept whole.
// Sole owner of an array made with new[]; deletes it with delete[].

#include "zarn/Assertions.h"

#include <cstddef>

namespace Zarn {

template <typename T> inline void deleteOwnedArrayPtr(T* ptr) {
    // Deleting an incomplete type could skip its destructors, so this stops the build instead.
    static_assert(sizeof(T) > 0, "deleting an incomplete type");
    delete[] ptr;
}

template <typename T> class OwnArrayPtr {
public:
    OwnArrayPtr() : m_ptr(nullptr) {}
    explicit OwnArrayPtr(T* ptr) : m_ptr(ptr) {}
    OwnArrayPtr(OwnArrayPtr&& o) : m_ptr(o.release()) {}
    OwnArrayPtr(const OwnArrayPtr&) = delete;
    OwnArrayPtr& operator=(const OwnArrayPtr&) = delete;

    ~OwnArrayPtr() { deleteOwnedArrayPtr(m_ptr); }

    T* get() const { return m_ptr; }

    // Hands the array to the caller; this becomes null.
    [[nodiscard]] T* release() {
        T* ptr = m_ptr;
        m_ptr = nullptr;
        return ptr;
    }

    // Deletes the current array and takes ownership of ptr.
    void set(T* ptr) {
        // Storing the held array again would delete it while m_ptr still points to it; null over
        // null is harmless.
        ASSERT(!ptr || ptr != m_ptr);
        T* old = m_ptr;
        // Stored before the delete, so an element destructor that reaches this owner sees the new
        // array.
        m_ptr = ptr;
        deleteOwnedArrayPtr(old);
    }

    void clear() { set(nullptr); }

    T& operator*() const {
        ASSERT(m_ptr);
        return *m_ptr;
    }
    T* operator->() const {
        ASSERT(m_ptr);
        return m_ptr;
    }
    T& operator[](std::ptrdiff_t i) const {
        ASSERT(m_ptr);
        // Only the lower bound can be checked here.
        ASSERT(i >= 0);
        return m_ptr[i];
    }
    bool operator!() const { return !m_ptr; }
    explicit operator bool() const { return m_ptr; }

    OwnArrayPtr& operator=(OwnArrayPtr&& o) {
        if (&o != this)
            set(o.release());
        return *this;
    }
    OwnArrayPtr& operator=(std::nullptr_t) {
        clear();
        return *this;
    }

    // Nothing is deleted, and pointers into either array stay valid.
    void swap(OwnArrayPtr& o) {
        T* ptr = m_ptr;
        m_ptr = o.m_ptr;
        o.m_ptr = ptr;
    }

private:
    T* m_ptr;
};

template <typename T> inline void swap(OwnArrayPtr<T>& a, OwnArrayPtr<T>& b) {
    a.swap(b);
}

template <typename T, typename U>
inline bool operator==(const OwnArrayPtr<T>& a, const OwnArrayPtr<U>& b) {
    return a.get() == b.get();
}
template <typename T, typename U> inline bool operator==(const OwnArrayPtr<T>& a, U* b) {
    return a.get() == b;
}

template <typename T> inline bool operator==(const OwnArrayPtr<T>& a, std::nullptr_t) {
    return !a.get();
}

// Lends the pointer; ownership stays with p.
template <typename T> inline T* getPtr(const OwnArrayPtr<T>& p) {
    return p.get();
}

} // namespace Zarn

using Zarn::getPtr;
using Zarn::OwnArrayPtr;
