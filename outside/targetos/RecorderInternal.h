// What the recorder's units share: the main thread's slot and identifier, the calling
// thread's slot and the little-endian writer of 9's block. Private to targetos.
#ifndef VELMORA_TARGETOS_RECORDER_INTERNAL_H
#define VELMORA_TARGETOS_RECORDER_INTERNAL_H

#include <cstdint>

namespace TargetOS {

inline constexpr int kMainSlot = 2;
inline constexpr uint32_t kMainIdentifier = 0x101;

// The slot of the calling thread: 0 for threads that 51.1 did not start (the main slot).
inline thread_local int t_slot = 0;

inline void putLittleEndian(uint8_t* block, int offset, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        block[offset + i] = uint8_t(value >> (8 * i));
}

} // namespace TargetOS

#endif
