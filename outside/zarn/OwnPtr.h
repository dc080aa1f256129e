#pragma once
// Stand-in: the template library's sole owner of a heap object, kept whole.
// OwnPtr is the sole owner of a heap object and deletes it when it goes; hand the object on
// with release() (a PassOwnPtr) or leakPtr() (a raw pointer).

#include "zarn/PassOwnPtr.h"

#include <cstddef>
#include <type_traits>

namespace Zarn {

template <typename T> class OwnPtr {
public:
    using ValueType = std::remove_pointer_t<T>;
    using PtrType = ValueType*;

    OwnPtr() : m_ptr(nullptr) {}
    explicit OwnPtr(PtrType ptr) : m_ptr(ptr) {}
    OwnPtr(OwnPtr&& o) : m_ptr(o.leakPtr()) {}
    OwnPtr(const OwnPtr&) = delete;
    OwnPtr& operator=(const OwnPtr&) = delete;
    template <typename U> OwnPtr(const PassOwnPtr<U>& o) : m_ptr(o.leakPtr()) {}

    ~OwnPtr() { deleteOwnedPtr(m_ptr); }

    PtrType get() const { return m_ptr; }

    PassOwnPtr<T> release() { return PassOwnPtr<T>(leakPtr()); }
    [[nodiscard]] PtrType leakPtr() {
        PtrType ptr = m_ptr;
        m_ptr = nullptr;
        return ptr;
    }

    // Deletes the current object and takes ownership of ptr.
    void set(PtrType ptr) {
        ASSERT(!ptr || ptr != m_ptr);
        PtrType old = m_ptr;
        m_ptr = ptr;
        deleteOwnedPtr(old);
    }

    void clear() { set(nullptr); }

    ValueType& operator*() const {
        ASSERT(m_ptr);
        return *m_ptr;
    }
    PtrType operator->() const {
        ASSERT(m_ptr);
        return m_ptr;
    }
    bool operator!() const { return !m_ptr; }
    explicit operator bool() const { return m_ptr; }

    OwnPtr& operator=(OwnPtr&& o) {
        if (&o != this)
            set(o.leakPtr());
        return *this;
    }
    template <typename U> OwnPtr& operator=(const PassOwnPtr<U>& o) {
        set(o.leakPtr());
        return *this;
    }
    OwnPtr& operator=(std::nullptr_t) {
        clear();
        return *this;
    }

    void swap(OwnPtr& o) {
        PtrType ptr = m_ptr;
        m_ptr = o.m_ptr;
        o.m_ptr = ptr;
    }

private:
    PtrType m_ptr;
};

template <typename T> inline void swap(OwnPtr<T>& a, OwnPtr<T>& b) {
    a.swap(b);
}

template <typename T, typename U> inline bool operator==(const OwnPtr<T>& a, const OwnPtr<U>& b) {
    return a.get() == b.get();
}
template <typename T, typename U> inline bool operator==(const OwnPtr<T>& a, U* b) {
    return a.get() == b;
}
template <typename T> inline bool operator==(const OwnPtr<T>& a, std::nullptr_t) {
    return !a.get();
}

template <typename T> inline typename OwnPtr<T>::PtrType getPtr(const OwnPtr<T>& p) {
    return p.get();
}

} // namespace Zarn

using Zarn::getPtr;
using Zarn::OwnPtr;
