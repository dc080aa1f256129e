#pragma once
// The fuzz input read a byte at a time, as the programs and grammars of the targets take it, and
// the check every target makes of its invariants. Nothing here needs the engine, so the targets
// of the OS pieces use it too; the engine's text helpers are in FuzzText.h.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

struct FuzzBytes {
    const uint8_t* data;
    size_t size;
    // The next byte; 0 once the input has run out.
    uint8_t next() {
        if (!size)
            return 0;
        --size;
        return *data++;
    }
};

// A broken invariant aborts, so the fuzzer keeps the input; the message, when there is one
// (printf style, a line of its own), says which invariant broke.
inline void check(bool condition) {
    if (!condition)
        abort();
}

[[gnu::format(printf, 2, 3)]] inline void check(bool condition, const char* format, ...) {
    if (condition)
        return;
    va_list arguments;
    va_start(arguments, format);
    vfprintf(stderr, format, arguments);
    va_end(arguments);
    fputc('\n', stderr);
    abort();
}
