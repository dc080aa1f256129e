// Reading the OS's thread-information block (system call 9), shared by the port's units.
#ifndef VELMORA_OS_SDL_THREADINFO_H
#define VELMORA_OS_SDL_THREADINFO_H

#include <cstdint>

// Fields of the block are little-endian and not aligned.
inline uint32_t threadInfoField(const uint8_t* block, int offset, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | block[offset + i];
    return value;
}

#endif
