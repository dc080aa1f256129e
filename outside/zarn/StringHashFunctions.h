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
    template <typename CharType>
    static constexpr uint32_t computeHash(const CharType* data, size_t length) {
        uint32_t h = seed;
        size_t i = 0;
        for (; i + 1 < length; i += 2)
            h = addPair(h, unit(data[i]), unit(data[i + 1]));
        if (i < length)
            h = addTail(h, unit(data[i]));
        return finish(h);
    }

private:
    static constexpr uint32_t unit(char c) { return static_cast<unsigned char>(c); }
    static constexpr uint32_t unit(unsigned char c) { return c; }
    static constexpr uint32_t unit(char16_t c) { return c; }
    static constexpr uint32_t unit(unsigned short c) { return c; }

    static constexpr uint32_t addPair(uint32_t h, uint32_t a, uint32_t b) {
        h += a;
        h = (h << 16) ^ ((b << 11) ^ h);
        h += h >> 11;
        return h;
    }

    static constexpr uint32_t addTail(uint32_t h, uint32_t u) {
        h += u;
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

} // namespace Zarn

using Zarn::StringHasher;
