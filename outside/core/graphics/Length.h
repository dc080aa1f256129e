#pragma once
// Stand-in: the whole length word and its arithmetic, as the real one.
// Length: one 32-bit word, the kind in bits 0-2, a quirk flag in bit 3 and a signed value in
// bits 4-31 (read by an arithmetic shift). Percentages are stored times 128, so 12800 is 100 %.
// Two lengths are equal when their whole words are.

#include <cstdint>

namespace Tessaron {

enum LengthType {
    Auto = 0,
    Relative = 1,
    Percent = 2,
    Fixed = 3,
    Static = 4,
    Intrinsic = 5,
    MinIntrinsic = 6,
};

class Length {
public:
    // The range of the 28-bit value; values beyond it are clamped.
    static constexpr int32_t maxValue = (1 << 27) - 1;
    static constexpr int32_t minValue = -(1 << 27);
    static constexpr int percentScale = 128;

    constexpr Length() = default;
    constexpr explicit Length(LengthType type) : m_word(static_cast<uint32_t>(type)) {}
    // `value` is the stored value: for a percentage, the percent times 128.
    constexpr Length(int32_t value, LengthType type, bool quirk = false)
        : m_word(pack(value, type, quirk)) {}

    // The percentage `percent` (50.0 is 50 %), truncated to the stored 1/128 steps.
    static Length fromPercent(double percent);
    static constexpr Length fromWord(uint32_t word) {
        Length length;
        length.m_word = word;
        return length;
    }

    constexpr uint32_t word() const { return m_word; }
    constexpr int32_t value() const { return static_cast<int32_t>(m_word) >> 4; }
    constexpr LengthType type() const { return static_cast<LengthType>(m_word & 7); }
    constexpr bool quirk() const { return m_word & 8; }
    // The percent a percentage stands for (value / 128).
    constexpr double percent() const { return static_cast<double>(value()) / percentScale; }

    // Zero whatever the kind and the quirk flag.
    constexpr bool isZero() const { return !(m_word >> 4); }
    constexpr bool isAuto() const { return type() == Auto; }
    constexpr bool isPercent() const { return type() == Percent; }
    constexpr bool isFixed() const { return type() == Fixed; }

    // Against a maximum: fixed gives the value, percent that share of the maximum, auto the
    // maximum; any other kind -1.
    float calcFloatValue(float maximum) const;
    // The layout rule in whole pixels: auto gives the maximum, fixed the value, percent
    // percentOf(maximum, value); any other kind 0.
    int calcValue(int maximum) const;

    // maximum × stored / 12800 (stored being a percentage times 128), truncated toward zero
    // and clamped to the int range. Computed in 64 bits: the product of two 32-bit values
    // overflows 32, and results where it did not are the same either way.
    static constexpr int percentOf(int maximum, int32_t stored) {
        int64_t result = static_cast<int64_t>(maximum) * stored / (100 * percentScale);
        if (result > INT32_MAX)
            return INT32_MAX;
        if (result < INT32_MIN)
            return INT32_MIN;
        return static_cast<int>(result);
    }

    // The value `progress` of the way from `from` to this length. Lengths of two different
    // kinds (both non-zero), or two zero lengths, give this length unchanged; a zero side
    // counts as 0 of the other's kind. Progress beyond [0, 1] extrapolates.
    Length blend(const Length& from, double progress) const;

    friend constexpr bool operator==(const Length&, const Length&) = default;

private:
    static constexpr uint32_t pack(int32_t value, LengthType type, bool quirk) {
        if (value > maxValue)
            value = maxValue;
        if (value < minValue)
            value = minValue;
        return (static_cast<uint32_t>(value) << 4) | (quirk ? 8u : 0u) |
               (static_cast<uint32_t>(type) & 7u);
    }

    uint32_t m_word = 0;
};

} // namespace Tessaron
