#pragma once
// Stand-in: the template library's counted pointer, kept whole.
// RefPtr holds one reference for as long as it points at an object. T provides ref() and
// deref(); RefCounted<T> is the usual way, string bodies bring their own.

#include "zarn/PassRefPtr.h"

#include <cstddef>
#include <cstdint>

namespace Zarn {

// Hash tables mark removed slots with a RefPtr that holds this value, without counting.
enum HashTableDeletedValueType { HashTableDeletedValue };

template <typename T> class RefPtr {
public:
    // constexpr so that a global holding a null RefPtr is constant-initialised.
    constexpr RefPtr() : m_ptr(nullptr) {}
    RefPtr(T* ptr) : m_ptr(ptr) { refIfNotNull(ptr); }
    RefPtr(const RefPtr& o) : m_ptr(o.m_ptr) { refIfNotNull(m_ptr); }
    RefPtr(RefPtr&& o) : m_ptr(o.m_ptr) { o.m_ptr = nullptr; }
    template <typename U> RefPtr(const RefPtr<U>& o) : m_ptr(o.get()) { refIfNotNull(m_ptr); }
    template <typename U> RefPtr(const PassRefPtr<U>& o) : m_ptr(o.releaseRef()) {}

    RefPtr(HashTableDeletedValueType) : m_ptr(hashTableDeletedValue()) {}
    bool isHashTableDeletedValue() const { return m_ptr == hashTableDeletedValue(); }

    ~RefPtr() { derefIfNotNull(m_ptr); }

    T* get() const { return m_ptr; }

    void clear() {
        T* ptr = m_ptr;
        m_ptr = nullptr;
        derefIfNotNull(ptr);
    }

    // Hands our reference to the caller; this becomes null.
    PassRefPtr<T> release() {
        T* ptr = m_ptr;
        m_ptr = nullptr;
        return adoptRef(ptr);
    }

    T& operator*() const { return *m_ptr; }
    T* operator->() const { return m_ptr; }
    bool operator!() const { return !m_ptr; }
    explicit operator bool() const { return m_ptr; }

    // Every assignment counts the new object before it releases the old one, so assigning a
    // pointer to itself, or to an object only the old one keeps alive, is safe.
    RefPtr& operator=(const RefPtr& o) { return assign(o.m_ptr); }
    RefPtr& operator=(RefPtr&& o) {
        T* optr = o.m_ptr;
        o.m_ptr = nullptr;
        return adopt(optr);
    }
    RefPtr& operator=(T* optr) { return assign(optr); }
    template <typename U> RefPtr& operator=(const RefPtr<U>& o) { return assign(o.get()); }
    template <typename U> RefPtr& operator=(const PassRefPtr<U>& o) {
        return adopt(o.releaseRef());
    }

    void swap(RefPtr& o) {
        T* ptr = m_ptr;
        m_ptr = o.m_ptr;
        o.m_ptr = ptr;
    }

private:
    static T* hashTableDeletedValue() { return reinterpret_cast<T*>(static_cast<uintptr_t>(-1)); }

    RefPtr& assign(T* optr) {
        refIfNotNull(optr);
        return adopt(optr);
    }

    // Takes over a reference already counted for optr and releases the old one last.
    RefPtr& adopt(T* optr) {
        T* ptr = m_ptr;
        m_ptr = optr;
        derefIfNotNull(ptr);
        return *this;
    }

    T* m_ptr;
};

template <typename T> inline void swap(RefPtr<T>& a, RefPtr<T>& b) {
    a.swap(b);
}

template <typename T, typename U> inline bool operator==(const RefPtr<T>& a, const RefPtr<U>& b) {
    return a.get() == b.get();
}
template <typename T, typename U> inline bool operator==(const RefPtr<T>& a, U* b) {
    return a.get() == b;
}
template <typename T> inline bool operator==(const RefPtr<T>& a, std::nullptr_t) {
    return !a.get();
}

template <typename T, typename U> inline RefPtr<T> static_pointer_cast(const RefPtr<U>& p) {
    return RefPtr<T>(static_cast<T*>(p.get()));
}

template <typename T, typename U> inline RefPtr<T> const_pointer_cast(const RefPtr<U>& p) {
    return RefPtr<T>(const_cast<T*>(p.get()));
}

template <typename T> inline T* getPtr(const RefPtr<T>& p) {
    return p.get();
}

} // namespace Zarn

using Zarn::getPtr;
using Zarn::HashTableDeletedValue;
using Zarn::HashTableDeletedValueType;
using Zarn::RefPtr;
