#include "AllocationFaults.h"

#include <cstddef>

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* pointer, size_t size);
void __real_free(void* pointer);
}

namespace {

// Allocations still to pass before the armed failure; -1 when none is armed.
thread_local int t_countdown = -1;
thread_local long t_liveBlocks = 0;

void* counted(void* block) {
    if (block)
        ++t_liveBlocks;
    return block;
}

bool failsNow() {
    if (t_countdown < 0)
        return false;
    return t_countdown-- == 0;
}

} // namespace

namespace AllocationFaults {

void failAllocation(int index) {
    t_countdown = index;
}

void disarm() {
    t_countdown = -1;
}

long liveBlocks() {
    return t_liveBlocks;
}

} // namespace AllocationFaults

extern "C" {

void* __wrap_malloc(size_t size) {
    return failsNow() ? nullptr : counted(__real_malloc(size));
}

void* __wrap_calloc(size_t count, size_t size) {
    return failsNow() ? nullptr : counted(__real_calloc(count, size));
}

// Only a null block grows the count: a resized block is still one block. (Nothing here
// reallocates to size 0.)
void* __wrap_realloc(void* pointer, size_t size) {
    if (failsNow())
        return nullptr;
    void* block = __real_realloc(pointer, size);
    return pointer ? block : counted(block);
}

void __wrap_free(void* pointer) {
    if (pointer)
        --t_liveBlocks;
    __real_free(pointer);
}

} // extern "C"
