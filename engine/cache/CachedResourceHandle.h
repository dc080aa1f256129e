#pragma once
// CachedResourceHandleBase: a counted reference to a cached resource. The resource counts its
// handles and is deleted, when nothing else keeps it, as its last handle lets go. While the
// resource stands in for another one being revalidated, it also keeps the set of its handles,
// so they can be moved to the revalidated resource. CachedResourceHandle<R> is the typed form.

#include "zarn/FastMalloc.h"

namespace Tessaron {

class CachedResource;

class CachedResourceHandleBase {
public:
    CachedResourceHandleBase() = default;
    explicit CachedResourceHandleBase(CachedResource* resource) { setResource(resource); }
    CachedResourceHandleBase(const CachedResourceHandleBase& other) {
        setResource(other.m_resource);
    }
    CachedResourceHandleBase& operator=(const CachedResourceHandleBase& other) {
        setResource(other.m_resource);
        return *this;
    }
    ~CachedResourceHandleBase() { setResource(nullptr); }

    CachedResource* get() const { return m_resource; }
    explicit operator bool() const { return m_resource; }

    // Moves the handle to another resource (or to none). The old one may be deleted here.
    void setResource(CachedResource*);

private:
    CachedResource* m_resource = nullptr;
};

template <typename R> class CachedResourceHandle : public CachedResourceHandleBase {
public:
    CachedResourceHandle() = default;
    CachedResourceHandle(R* resource) : CachedResourceHandleBase(resource) {}

    R* get() const { return static_cast<R*>(CachedResourceHandleBase::get()); }
    R* operator->() const { return get(); }

    CachedResourceHandle& operator=(R* resource) {
        setResource(resource);
        return *this;
    }
    bool operator==(const CachedResourceHandleBase& other) const { return get() == other.get(); }
};

} // namespace Tessaron
