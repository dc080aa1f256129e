#pragma once
// Stand-in: the template library's integer and pointer hashes, kept whole.
// Integer and pointer hashing for the hash tables. Every hash is an unsigned 32-bit value; the
// tables take the start slot from its low bits and the probe step from doubleHash().

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Zarn {

template <typename T> class RefPtr;

// The 32-bit integer mix, for keys of 32 bits or fewer.
constexpr unsigned intHash(uint32_t key) {
    key += ~(key << 15);
    key ^= (key >> 10);
    key += (key << 3);
    key ^= (key >> 6);
    key += ~(key << 11);
    key ^= (key >> 16);
    return key;
}

// The 64-bit mix, for 64-bit integers and pointers: folding the high half away first would
// make every pointer of one arena collide in a few buckets.
constexpr unsigned intHash(uint64_t key) {
    key += ~(key << 32);
    key ^= (key >> 22);
    key += ~(key << 13);
    key ^= (key >> 8);
    key += (key << 3);
    key ^= (key >> 15);
    key += ~(key << 27);
    key ^= (key >> 31);
    return static_cast<unsigned>(key);
}

// The second mix. Its result with bit 0 set is the probe step, which an odd number makes visit
// every slot of a power-of-two table.
constexpr unsigned doubleHash(unsigned key) {
    key = ~key + (key >> 23);
    key ^= (key << 12);
    key ^= (key >> 7);
    key ^= (key << 2);
    key ^= (key >> 20);
    return key;
}

template <typename T> struct IntHash {
    static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
    static unsigned hash(T key) {
        if constexpr (sizeof(T) <= 4)
            return intHash(static_cast<uint32_t>(key));
        else
            return intHash(static_cast<uint64_t>(key));
    }
    static bool equal(T a, T b) { return a == b; }
    static constexpr bool safeToCompareToEmptyOrDeleted = true;
};

template <typename T> struct PtrHash {
    static unsigned hash(T key) {
        return intHash(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)));
    }
    static bool equal(T a, T b) { return a == b; }
    static constexpr bool safeToCompareToEmptyOrDeleted = true;
};

// Counted pointers hash by the pointer, and can be looked up with a raw pointer (no count
// churn) through this same struct used as a translator.
template <typename P> struct PtrHash<RefPtr<P>> : PtrHash<P*> {
    using PtrHash<P*>::hash;
    static unsigned hash(const RefPtr<P>& key) { return hash(key.get()); }
    using PtrHash<P*>::equal;
    static bool equal(const RefPtr<P>& a, const RefPtr<P>& b) { return a == b; }
    static bool equal(P* a, const RefPtr<P>& b) { return a == b; }
    static bool equal(const RefPtr<P>& a, P* b) { return a == b; }
};

template <typename T, typename = void> struct DefaultHash;

template <typename T>
struct DefaultHash<T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>>> {
    using Hash = IntHash<T>;
};

template <typename T> struct DefaultHash<T*, void> { using Hash = PtrHash<T*>; };

template <typename P> struct DefaultHash<RefPtr<P>, void> { using Hash = PtrHash<RefPtr<P>>; };

} // namespace Zarn

using Zarn::DefaultHash;
using Zarn::doubleHash;
using Zarn::intHash;
using Zarn::IntHash;
using Zarn::PtrHash;
