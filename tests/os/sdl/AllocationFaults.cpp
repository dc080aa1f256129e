#include "AllocationFaults.h"

#include <cstddef>

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* pointer, size_t size);
}

namespace {

// Allocations still to pass before the armed failure; -1 when none is armed.
thread_local int t_countdown = -1;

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

} // namespace AllocationFaults

extern "C" {

void* __wrap_malloc(size_t size) {
    return failsNow() ? nullptr : __real_malloc(size);
}

void* __wrap_calloc(size_t count, size_t size) {
    return failsNow() ? nullptr : __real_calloc(count, size);
}

void* __wrap_realloc(void* pointer, size_t size) {
    return failsNow() ? nullptr : __real_realloc(pointer, size);
}

} // extern "C"
