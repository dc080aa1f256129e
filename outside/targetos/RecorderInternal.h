#ifndef VELMORA_TARGETOS_RECORDER_INTERNAL_H
#define VELMORA_TARGETOS_RECORDER_INTERNAL_H
// Stand-in: the fake OS's main slot and identifier and the calling thread's slot.
// Shared by the recorder's units, with the little-endian writer of 9's block. Private to
// targetos.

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
