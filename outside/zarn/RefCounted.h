#pragma once
// Stand-in: the template library's intrusive reference counts, kept whole.
// Intrusive reference counts. A new object starts with one reference, owned by its creator,
// which hands it over with adoptRef(); the release that finds the count at 1 destroys.

#include "zarn/Assertions.h"
#include "zarn/Noncopyable.h"

#include <atomic>

namespace Zarn {

// The non-template half, so that the counting code is shared by every RefCounted<T>.
class RefCountedBase {
public:
    void ref() {
        ASSERT(m_refCount > 0);
        ++m_refCount;
    }

    bool hasOneRef() const { return m_refCount == 1; }
    int refCount() const { return m_refCount; }

protected:
    RefCountedBase() = default;
    ~RefCountedBase() = default;

    RefCountedBase(const RefCountedBase&) = delete;
    RefCountedBase& operator=(const RefCountedBase&) = delete;

    // True when this was the last reference and the caller must destroy the object.
    bool derefBase() {
        ASSERT(m_refCount > 0);
        if (m_refCount == 1) {
            // Leave the count at 0 so that a stray ref() during destruction asserts.
            m_refCount = 0;
            return true;
        }
        --m_refCount;
        return false;
    }

private:
    int m_refCount = 1;
};

template <class T> class RefCounted : public RefCountedBase {
public:
    void deref() {
        if (derefBase())
            delete static_cast<T*>(this);
    }

protected:
    RefCounted() = default;
    ~RefCounted() = default;
};

// For the few objects shared between threads: the same contract with an atomic count.
template <class T> class ThreadSafeShared {
public:
    void ref() { m_refCount.fetch_add(1, std::memory_order_relaxed); }

    void deref() {
        // Release our writes to the object; the thread that destroys it acquires them all.
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete static_cast<T*>(this);
    }

    bool hasOneRef() const { return refCount() == 1; }
    int refCount() const { return m_refCount.load(std::memory_order_acquire); }

protected:
    ThreadSafeShared() = default;
    ~ThreadSafeShared() = default;

    ThreadSafeShared(const ThreadSafeShared&) = delete;
    ThreadSafeShared& operator=(const ThreadSafeShared&) = delete;

private:
    std::atomic<int> m_refCount{1};
};

} // namespace Zarn

using Zarn::RefCounted;
using Zarn::RefCountedBase;
using Zarn::ThreadSafeShared;
