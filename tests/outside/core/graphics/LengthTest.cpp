// Length: the packed word, resolution against a maximum and blending.
#include "core/graphics/Length.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

using namespace Tessaron;

namespace {

TEST(Length, WordLayout) {
    struct Case {
        uint32_t word;
        LengthType type;
        int32_t value;
        bool quirk;
    };
    const Case cases[] = {
        {0, Auto, 0, false},
        {3, Fixed, 0, false},
        {102402, Percent, 6400, false},                           // 50 %
        {static_cast<uint32_t>(-204798), Percent, -12800, false}, // -100 %
        {3203, Fixed, 200, false},
        {3211, Fixed, 200, true},
    };
    for (const Case& c : cases) {
        Length length = Length::fromWord(c.word);
        EXPECT_EQ(length.type(), c.type) << c.word;
        EXPECT_EQ(length.value(), c.value) << c.word;
        EXPECT_EQ(length.quirk(), c.quirk) << c.word;
        EXPECT_EQ(Length(c.value, c.type, c.quirk).word(), c.word);
    }
    EXPECT_EQ(Length::fromPercent(50).word(), 102402u);
    // Values past the 28 bits clamp instead of spilling into the flags.
    EXPECT_EQ(Length(1 << 30, Fixed).value(), Length::maxValue);
    EXPECT_EQ(Length(-(1 << 30), Fixed).value(), Length::minValue);
}

TEST(Length, EqualityIsOfTheWholeWord) {
    EXPECT_NE(Length::fromWord(0), Length::fromWord(3)); // auto and fixed 0
    EXPECT_NE(Length(5, Fixed), Length(5, Fixed, true));
    EXPECT_TRUE(Length::fromWord(0).isZero());
    EXPECT_TRUE(Length(0, Percent, true).isZero());
}

TEST(Length, Resolution) {
    const Length half = Length::fromWord(102402);
    EXPECT_EQ(half.calcValue(301), 150);
    EXPECT_EQ(Length::fromPercent(-50).calcValue(301), -150); // truncation toward zero
    EXPECT_EQ(Length().calcValue(301), 301);
    EXPECT_EQ(Length(7, Static).calcValue(301), 0);
    EXPECT_EQ(Length(7, Relative).calcValue(301), 0);
    EXPECT_EQ(Length::fromPercent(100).calcValue(2000000000), 2000000000); // no 32-bit overflow

    EXPECT_FLOAT_EQ(Length(10, Fixed).calcFloatValue(200), 10);
    EXPECT_FLOAT_EQ(half.calcFloatValue(200), 100);
    EXPECT_FLOAT_EQ(Length().calcFloatValue(200), 200);
    EXPECT_FLOAT_EQ(Length(7, Static).calcFloatValue(200), -1);
}

// Percentages of large maxima against a 64-bit model: truncation toward zero, then the int
// range; where 32 bits did not overflow the result is the 32-bit one.
TEST(Length, PercentOfLargeMaxima) {
    auto model = [](int64_t maximum, int64_t stored) {
        int64_t product = maximum * stored;
        int64_t quotient = product / 12800; // C++ division truncates toward zero
        return static_cast<int>(std::clamp<int64_t>(quotient, INT32_MIN, INT32_MAX));
    };
    const int maxima[] = {0, 1, 301, -301, 16777216, 2000000000, INT32_MAX, INT32_MIN};
    const int32_t stored[] = {
        0, 1, -1, 6400, -6400, 12800, -12800, 25600, Length::maxValue, Length::minValue};
    for (int maximum : maxima) {
        for (int32_t value : stored) {
            Length length(value, Percent);
            EXPECT_EQ(length.calcValue(maximum), model(maximum, value)) << maximum << " " << value;
            int64_t product = static_cast<int64_t>(maximum) * value;
            if (product >= INT32_MIN && product <= INT32_MAX) {
                EXPECT_EQ(length.calcValue(maximum), static_cast<int>(product) / 12800);
            }
        }
    }
    EXPECT_EQ(Length(Length::maxValue, Percent).calcValue(INT32_MAX), INT32_MAX);
    EXPECT_EQ(Length(Length::minValue, Percent).calcValue(INT32_MAX), INT32_MIN);
}

TEST(Length, Blend) {
    struct Case {
        const char* name;
        Length from;
        Length to;
        double progress;
        Length expected;
    };
    const Case cases[] = {
        {"fixed halves", Length(0, Fixed), Length(10, Fixed), 0.5, Length(5, Fixed)},
        {"percent", Length::fromPercent(50), Length::fromPercent(100), 0.5,
         Length::fromPercent(75)},
        {"different kinds give the to word", Length(10, Fixed), Length::fromPercent(50), 0.5,
         Length::fromPercent(50)},
        {"two zeros give the to word", Length(0, Fixed, true), Length(0, Percent), 0.5,
         Length(0, Percent)},
        {"a zero from counts as 0 of the to kind", Length(0, Percent), Length(10, Fixed), 0.5,
         Length(5, Fixed)},
        {"a zero to takes the from kind", Length::fromPercent(40), Length(0, Fixed), 0.25,
         Length::fromPercent(30)},
        {"truncates toward zero", Length(0, Fixed), Length(-3, Fixed), 0.5, Length(-1, Fixed)},
        {"the quirk bit is dropped", Length(2, Fixed, true), Length(4, Fixed, true), 0.5,
         Length(3, Fixed)},
        {"overshoot extrapolates", Length(0, Fixed), Length(10, Fixed), 1.5, Length(15, Fixed)},
        {"overshoot clamps to the value range", Length(0, Fixed), Length(Length::maxValue, Fixed),
         3, Length(Length::maxValue, Fixed)},
        {"NaN progress gives 0", Length(0, Fixed), Length(10, Fixed), std::nan(""),
         Length(0, Fixed)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.to.blend(c.from, c.progress), c.expected) << c.name;
}

} // namespace
