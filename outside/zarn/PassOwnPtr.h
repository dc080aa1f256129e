#pragma once
// Stand-in: the template library's hand-over of sole ownership, kept whole.
// PassOwnPtr carries sole ownership of a heap object from a producer to a consumer: copying it
// moves the object, and an object nobody took is deleted with the last PassOwnPtr.

#include "zarn/Assertions.h"

#include <cstddef>
#include <type_traits>

namespace Zarn {

template <typename T> class OwnPtr;

// The one way owned objects die. Classes choose their allocator through their own operator
// new/delete (FastAllocBase), so a plain delete reaches the right one.
template <typename T> inline void deleteOwnedPtr(T* ptr) {
    static_assert(sizeof(T) > 0, "deleting an incomplete type");
    delete ptr;
}

template <typename T> class PassOwnPtr {
public:
    using ValueType = std::remove_pointer_t<T>;
    using PtrType = ValueType*;

    PassOwnPtr(PtrType ptr = nullptr) : m_ptr(ptr) {}
    // Copies steal, as the source is a temporary or an argument about to die.
    PassOwnPtr(const PassOwnPtr& o) : m_ptr(o.leakPtr()) {}
    template <typename U> PassOwnPtr(const PassOwnPtr<U>& o) : m_ptr(o.leakPtr()) {}

    ~PassOwnPtr() { deleteOwnedPtr(m_ptr); }

    PtrType get() const { return m_ptr; }

    void clear() {
        PtrType ptr = m_ptr;
        m_ptr = nullptr;
        deleteOwnedPtr(ptr);
    }

    // Hands the object to the caller as a raw pointer; this becomes null.
    [[nodiscard]] PtrType leakPtr() const {
        PtrType ptr = m_ptr;
        m_ptr = nullptr;
        return ptr;
    }
    [[nodiscard]] PtrType release() const { return leakPtr(); }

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

    PassOwnPtr& operator=(PtrType optr) {
        ASSERT(!optr || optr != m_ptr);
        PtrType ptr = m_ptr;
        m_ptr = optr;
        deleteOwnedPtr(ptr);
        return *this;
    }
    PassOwnPtr& operator=(const PassOwnPtr& o) { return *this = o.leakPtr(); }
    template <typename U> PassOwnPtr& operator=(const PassOwnPtr<U>& o) {
        return *this = o.leakPtr();
    }

private:
    mutable PtrType m_ptr;
};

template <typename T> inline PassOwnPtr<T> adoptPtr(T* ptr) {
    return PassOwnPtr<T>(ptr);
}

template <typename T, typename U>
inline bool operator==(const PassOwnPtr<T>& a, const PassOwnPtr<U>& b) {
    return a.get() == b.get();
}
template <typename T, typename U>
inline bool operator==(const PassOwnPtr<T>& a, const OwnPtr<U>& b) {
    return a.get() == b.get();
}
template <typename T, typename U> inline bool operator==(const PassOwnPtr<T>& a, U* b) {
    return a.get() == b;
}
template <typename T> inline bool operator==(const PassOwnPtr<T>& a, std::nullptr_t) {
    return !a.get();
}

template <typename T> inline T* getPtr(const PassOwnPtr<T>& p) {
    return p.get();
}

} // namespace Zarn

using Zarn::adoptPtr;
using Zarn::getPtr;
using Zarn::PassOwnPtr;
