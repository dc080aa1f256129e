/*
 * Wraps the C library's allocator so that a null result ends in crashWithMessage instead of
 * reaching the caller.
 */
#include "zarn/FastMalloc.h"

#include "zarn/Assertions.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Zarn {

void crashWithMessage(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    CRASH();
}

static void* checked(void* p) {
    if (!p)
        crashWithMessage("fastMalloc: out of memory");
    return p;
}

// A zero-byte request still yields a distinct pointer, as callers store and later free it.
void* fastMalloc(size_t size) {
    return checked(std::malloc(size ? size : 1));
}

void* fastZeroedMalloc(size_t size) {
    return checked(std::calloc(1, size ? size : 1));
}

void* fastCalloc(size_t count, size_t elementSize) {
    // Dividing avoids a product that could itself wrap; testing elementSize first prevents a
    // division by zero.
    if (elementSize && count > SIZE_MAX / elementSize)
        crashWithMessage("fastCalloc: size overflow");
    return checked(std::calloc(count ? count : 1, elementSize ? elementSize : 1));
}

void* fastRealloc(void* p, size_t size) {
    // At size 0 realloc may free p and return null, which checked would take for exhausted memory.
    return checked(std::realloc(p, size ? size : 1));
}

void fastFree(void* p) {
    std::free(p);
}

} // namespace Zarn
