#pragma once
// Stand-in: the template library's hand-over of one reference, kept whole.
// PassRefPtr carries one reference from a producer to a consumer: copying it moves the
// reference, so a chain of hand-overs costs no count traffic. Use it for arguments and results
// that hand over ownership; keep RefPtr for anything stored.

#include "zarn/Assertions.h"

#include <cstddef>

namespace Zarn {

template <typename T> class RefPtr;
template <typename T> class PassRefPtr;
template <typename T> PassRefPtr<T> adoptRef(T*);

template <typename T> inline void refIfNotNull(T* ptr) {
    if (ptr)
        ptr->ref();
}

template <typename T> inline void derefIfNotNull(T* ptr) {
    if (ptr)
        ptr->deref();
}

template <typename T> class PassRefPtr {
public:
    PassRefPtr() : m_ptr(nullptr) {}
    PassRefPtr(T* ptr) : m_ptr(ptr) { refIfNotNull(ptr); }
    // Copies steal: the source is usually a temporary or an argument about to die.
    PassRefPtr(const PassRefPtr& o) : m_ptr(o.releaseRef()) {}
    template <typename U> PassRefPtr(const PassRefPtr<U>& o) : m_ptr(o.releaseRef()) {}
    template <typename U> PassRefPtr(const RefPtr<U>& o) : m_ptr(o.get()) { refIfNotNull(m_ptr); }

    ~PassRefPtr() { derefIfNotNull(m_ptr); }

    T* get() const { return m_ptr; }

    void clear() {
        T* ptr = m_ptr;
        m_ptr = nullptr;
        derefIfNotNull(ptr);
    }

    // Hands the reference to the caller as a raw pointer; this becomes null.
    [[nodiscard]] T* releaseRef() const {
        T* ptr = m_ptr;
        m_ptr = nullptr;
        return ptr;
    }
    [[nodiscard]] T* leakRef() const { return releaseRef(); }

    T& operator*() const { return *m_ptr; }
    T* operator->() const { return m_ptr; }
    bool operator!() const { return !m_ptr; }
    explicit operator bool() const { return m_ptr; }

    PassRefPtr& operator=(T* optr) {
        refIfNotNull(optr);
        return adopt(optr);
    }
    // Take the reference first: o may be this.
    PassRefPtr& operator=(const PassRefPtr& o) { return adopt(o.releaseRef()); }
    template <typename U> PassRefPtr& operator=(const PassRefPtr<U>& o) {
        return adopt(o.releaseRef());
    }
    template <typename U> PassRefPtr& operator=(const RefPtr<U>& o) { return *this = o.get(); }

private:
    struct AdoptTag {};
    PassRefPtr(T* ptr, AdoptTag) : m_ptr(ptr) {}

    // Takes over a reference already counted for optr and releases the old one last.
    PassRefPtr& adopt(T* optr) {
        T* ptr = m_ptr;
        m_ptr = optr;
        derefIfNotNull(ptr);
        return *this;
    }
    friend PassRefPtr adoptRef<T>(T*);

    mutable T* m_ptr;
};

// Takes over the creator's first reference without counting.
template <typename T> inline PassRefPtr<T> adoptRef(T* p) {
    return PassRefPtr<T>(p, typename PassRefPtr<T>::AdoptTag());
}

template <typename T, typename U>
inline bool operator==(const PassRefPtr<T>& a, const PassRefPtr<U>& b) {
    return a.get() == b.get();
}
template <typename T, typename U>
inline bool operator==(const PassRefPtr<T>& a, const RefPtr<U>& b) {
    return a.get() == b.get();
}
template <typename T, typename U> inline bool operator==(const PassRefPtr<T>& a, U* b) {
    return a.get() == b;
}
template <typename T> inline bool operator==(const PassRefPtr<T>& a, std::nullptr_t) {
    return !a.get();
}

template <typename T, typename U> inline PassRefPtr<T> static_pointer_cast(const PassRefPtr<U>& p) {
    return adoptRef(static_cast<T*>(p.releaseRef()));
}

template <typename T, typename U> inline PassRefPtr<T> const_pointer_cast(const PassRefPtr<U>& p) {
    return adoptRef(const_cast<T*>(p.releaseRef()));
}

template <typename T> inline T* getPtr(const PassRefPtr<T>& p) {
    return p.get();
}

} // namespace Zarn

using Zarn::adoptRef;
using Zarn::const_pointer_cast;
using Zarn::getPtr;
using Zarn::PassRefPtr;
using Zarn::static_pointer_cast;
