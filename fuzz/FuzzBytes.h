#pragma once
// The fuzz input read a byte at a time, as the programs and grammars of the targets take it.
#include <cstddef>
#include <cstdint>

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
