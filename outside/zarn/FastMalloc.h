#pragma once
// Stand-in: the engine allocator over the C library's malloc; no size classes of its own.
// Engine allocation. None of these returns null: running out of memory prints one line to
// stderr and stops the process, so callers never test the result.

#include <cstddef>
#include <new>

namespace Zarn {

void* fastMalloc(size_t size);
void* fastZeroedMalloc(size_t size);
void* fastCalloc(size_t count, size_t elementSize);
void* fastRealloc(void* p, size_t size);
void fastFree(void* p);

// Base for classes whose objects come from fastMalloc, also when deleted through a virtual
// destructor.
class FastAllocBase {
public:
    static void* operator new(size_t size) { return fastMalloc(size); }
    static void operator delete(void* p) { fastFree(p); }
    static void* operator new[](size_t size) { return fastMalloc(size); }
    static void operator delete[](void* p) { fastFree(p); }
    static void* operator new(size_t, void* where) { return where; }
    static void operator delete(void*, void*) {}
};

template <typename T, typename... Args> T* fastNew(Args&&... args) {
    return new (fastMalloc(sizeof(T))) T(static_cast<Args&&>(args)...);
}

template <typename T> void fastDelete(T* p) {
    if (!p)
        return;
    p->~T();
    fastFree(p);
}

} // namespace Zarn

using Zarn::fastCalloc;
using Zarn::fastFree;
using Zarn::fastMalloc;
using Zarn::fastRealloc;
using Zarn::fastZeroedMalloc;
