#pragma once
// Stand-in: the one string hash of the engine and the script engine, kept whole.
// The one string hash of the engine and the script engine: pairs of 16-bit units mixed by
// shift-add, a one-unit tail, a final avalanche. Both string kinds cache the result and the atom
// table reuses a script string's cached value, so the two must agree bit for bit; keeping the
// single definition here is what guarantees it.

#include <cstddef>
#include <cstdint>

namespace Zarn {

class StringHasher {
public:
    static constexpr uint32_t seed = 0x9E3779B9U;
    // 0 in a cached hash means "not computed yet", so a hash never takes that value.
    static constexpr uint32_t zeroReplacement = 0x80000000U;

    // Streaming form, for callers that produce units one at a time (case folding).
    constexpr void addCharacter(uint16_t unit) {
        if (m_hasPending) {
            m_hash = addPair(m_hash, m_pending, unit);
            m_hasPending = false;
        } else {
            m_pending = unit;
            m_hasPending = true;
        }
    }

    constexpr uint32_t hash() const {
        uint32_t h = m_hash;
        if (m_hasPending)
            h = addTail(h, m_pending);
        return finish(h);
    }

    // Bytes hash as units with their value 0-255, so a byte text and its UTF-16 form agree.
    // The pairs are mixed as addPair does, but the last step of each pair's mix (h += h >> 11)
    // is added to the next pair's first step (h += a), or the tail's, in the other order: the
    // same sum, so the same value, with one step less on the chain each pair waits for.
    template <typename CharType>
    static constexpr uint32_t computeHash(const CharType* data, size_t length) {
        if (length < 2)
            return finish(length ? addTail(seed, unit(data[0])) : seed);
        // h before its shift-add: h = mixed + (mixed >> 11).
        uint32_t mixed = mixPair(seed + unit(data[0]), unit(data[1]));
        auto next = [&](size_t i) {
            return mixPair(grouped(mixed + unit(data[i])) + (mixed >> 11), unit(data[i + 1]));
        };
        // Two pairs a turn: the loop's own count and test cost about a pair's mix.
        size_t i = 2;
        for (; i + 3 < length; i += 4) {
            mixed = next(i);
            mixed = next(i + 2);
        }
        if (i + 1 < length) {
            mixed = next(i);
            i += 2;
        }
        if (i < length)
            return finish(mixTail(grouped(mixed + unit(data[i])) + (mixed >> 11)));
        return finish(mixed + (mixed >> 11));
    }

private:
    static constexpr uint32_t unit(char c) { return static_cast<unsigned char>(c); }
    static constexpr uint32_t unit(unsigned char c) { return c; }
    static constexpr uint32_t unit(char16_t c) { return c; }
    static constexpr uint32_t unit(unsigned short c) { return c; }

    // The sum as written: GCC would otherwise regroup it into the longer chain.
    static constexpr uint32_t grouped(uint32_t sum) {
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
        return __builtin_assoc_barrier(sum);
#else
        return sum;
#endif
    }

    static constexpr uint32_t addPair(uint32_t h, uint32_t a, uint32_t b) {
        h = mixPair(h + a, b);
        h += h >> 11;
        return h;
    }

    static constexpr uint32_t mixPair(uint32_t h, uint32_t b) {
        return (h << 16) ^ ((b << 11) ^ h);
    }

    static constexpr uint32_t addTail(uint32_t h, uint32_t u) {
        return mixTail(h + u);
    }

    static constexpr uint32_t mixTail(uint32_t h) {
        h ^= h << 11;
        h += h >> 17;
        return h;
    }

    static constexpr uint32_t finish(uint32_t h) {
        h ^= h << 3;
        h += h >> 5;
        h ^= h << 2;
        h += h >> 15;
        h ^= h << 10;
        return h ? h : zeroReplacement;
    }

    uint32_t m_hash = seed;
    uint16_t m_pending = 0;
    bool m_hasPending = false;
};

static_assert(StringHasher::computeHash("abc", 3) == 0xCC946882U);
static_assert(StringHasher::computeHash("abcd", 4) == 0x1FB41116U);
static_assert(StringHasher::computeHash("#text", 5) == 0x088B16EDU);

} // namespace Zarn

using Zarn::StringHasher;
