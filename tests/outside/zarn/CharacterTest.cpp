// The ASCII classes against the C library's in the "C" locale, and the UTF-16 helpers against
// ICU's macros, over every value each helper can be given.
#include "zarn/ASCIICType.h"
#include "zarn/UTF16.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <type_traits>
#include <unicode/utf16.h>

namespace {

// What each class answers for an ASCII value, from <cctype> in the "C" locale.
struct ASCIIOracle {
    int value;
    bool alpha, digit, alphanumeric, upper, lower, space;
    int lowered, uppered, hexValue;

    static ASCIIOracle of(int c) {
        int hex = -1;
        if (std::isdigit(c))
            hex = c - '0';
        else if (std::isxdigit(c))
            hex = std::tolower(c) - 'a' + 10;
        return {c,
                std::isalpha(c) != 0,
                std::isdigit(c) != 0,
                std::isalnum(c) != 0,
                std::isupper(c) != 0,
                std::islower(c) != 0,
                std::isspace(c) != 0,
                std::tolower(c),
                std::toupper(c),
                hex};
    }
};

template <typename CharType> void expectClasses(CharType c, const ASCIIOracle& o) {
    SCOPED_TRACE(testing::Message() << "value " << o.value << ", " << sizeof(CharType) << " bytes");
    EXPECT_EQ(isASCIIAlpha(c), o.alpha);
    EXPECT_EQ(isASCIIDigit(c), o.digit);
    EXPECT_EQ(isASCIIAlphanumeric(c), o.alphanumeric);
    EXPECT_EQ(isASCIIUpper(c), o.upper);
    EXPECT_EQ(isASCIILower(c), o.lower);
    EXPECT_EQ(isASCIISpace(c), o.space);
    EXPECT_EQ(static_cast<int>(toASCIILower(c)), o.lowered);
    EXPECT_EQ(static_cast<int>(toASCIIUpper(c)), o.uppered);
    EXPECT_EQ(hexDigitValue(c), o.hexValue);
}

// Past ASCII nothing is classified and nothing maps: not the Latin-1 letters, not values whose
// low seven bits name a letter (0x141, 0xFF41), not negative chars.
template <typename CharType> void expectOutsideASCII(CharType c) {
    ASCIIOracle none = {
        static_cast<int>(c), false, false, false, false, false, false, static_cast<int>(c),
        static_cast<int>(c), -1};
    expectClasses(c, none);
}

TEST(ASCIICTypeTest, EveryASCIIValueMatchesTheCLocaleInEveryCharacterType) {
    for (int c = 0; c < 0x80; ++c) {
        ASCIIOracle o = ASCIIOracle::of(c);
        expectClasses(static_cast<char>(c), o);
        expectClasses(static_cast<unsigned char>(c), o);
        expectClasses(static_cast<uint16_t>(c), o);
        expectClasses(static_cast<char16_t>(c), o);
        expectClasses(static_cast<int32_t>(c), o);
        expectClasses(static_cast<uint32_t>(c), o);
    }
}

TEST(ASCIICTypeTest, NothingPastASCIIIsClassifiedOrMapped) {
    for (int c = 0x80; c <= 0xFFFF; ++c)
        expectOutsideASCII(static_cast<uint16_t>(c));
    for (int c = -128; c < 0; ++c)
        expectOutsideASCII(static_cast<char>(c));
    for (int c = 0x80; c <= 0xFF; ++c)
        expectOutsideASCII(static_cast<unsigned char>(c));
    for (int32_t c : {0x10041, 0x10061, 0x10030, 0x10FFFF, -1, -0x41})
        expectOutsideASCII(c);
}

TEST(ASCIICTypeTest, MappingKeepsTheCharacterType) {
    static_assert(std::is_same_v<decltype(toASCIILower(char16_t('A'))), char16_t>);
    static_assert(std::is_same_v<decltype(toASCIIUpper('a')), char>);
    static_assert(toASCIILower(uint16_t('Z')) == 'z' && toASCIIUpper(uint16_t('z')) == 'Z');
    static_assert(hexDigitValue('f') == 15 && hexDigitValue(u'F') == 15 &&
                  hexDigitValue('g') == -1);
}

TEST(ASCIICTypeTest, EqualIgnoringASCIICaseFoldsASCIILettersAlone) {
    // Pairs of ASCII values compare as the C locale's tolower has them; any other value, Latin-1
    // letters and negative chars included, equals only itself.
    auto expected = [](int a, int b) {
        return a >= 0 && a < 0x80 && b >= 0 && b < 0x80 ? std::tolower(a) == std::tolower(b)
                                                        : a == b;
    };
    for (int a = 0; a < 0x200; ++a) {
        for (int b = 0; b < 0x200; ++b) {
            const uint16_t x = static_cast<uint16_t>(a), y = static_cast<uint16_t>(b);
            ASSERT_EQ(equalIgnoringASCIICase(&x, &y, 1), expected(a, b)) << a << " " << b;
        }
    }
    for (int a = -128; a < 128; ++a) {
        for (int b = -128; b < 128; ++b) {
            const char x = static_cast<char>(a), y = static_cast<char>(b);
            ASSERT_EQ(equalIgnoringASCIICase(&x, &y, 1), expected(a, b)) << a << " " << b;
        }
    }
    // Only the first `length` characters count.
    EXPECT_TRUE(equalIgnoringASCIICase("Meta!", "mETAx", 4));
    EXPECT_FALSE(equalIgnoringASCIICase("Meta!", "mETAx", 5));
    EXPECT_TRUE(equalIgnoringASCIICase("", "x", 0));
}

TEST(UTF16Test, SurrogateTestsMatchICUForEveryUnitAndPastTheBMP) {
    for (uint32_t c = 0; c <= 0x10FFFF + 0x800; ++c) {
        ASSERT_EQ(isSurrogate(c), U16_IS_SURROGATE(c)) << c;
        ASSERT_EQ(isLeadSurrogate(c), U16_IS_LEAD(c)) << c;
        ASSERT_EQ(isTrailSurrogate(c), U16_IS_TRAIL(c)) << c;
    }
    // A code point whose low 16 bits are a surrogate is none.
    for (uint32_t c : {0x1D800U, 0x1DC00U, 0x10DFFFU, 0xFFFFD800U})
        EXPECT_FALSE(isSurrogate(c) || isLeadSurrogate(c) || isTrailSurrogate(c)) << c;
}

TEST(UTF16Test, PairsSplitAndJoinAsICUDoesForEverySupplementaryCodePoint) {
    for (uint32_t c = 0x10000; c <= 0x10FFFF; ++c) {
        uint16_t lead = leadSurrogate(c);
        uint16_t trail = trailSurrogate(c);
        ASSERT_EQ(lead, U16_LEAD(c)) << c;
        ASSERT_EQ(trail, U16_TRAIL(c)) << c;
        ASSERT_TRUE(isLeadSurrogate(lead) && isTrailSurrogate(trail)) << c;
        ASSERT_EQ(surrogatePairToCodePoint(lead, trail), c);
        ASSERT_EQ(static_cast<UChar32>(surrogatePairToCodePoint(lead, trail)),
                  U16_GET_SUPPLEMENTARY(lead, trail));
    }
    // The ends of the range, spelled out.
    EXPECT_EQ(surrogatePairToCodePoint(0xD800, 0xDC00), 0x10000U);
    EXPECT_EQ(surrogatePairToCodePoint(0xDBFF, 0xDFFF), 0x10FFFFU);
    EXPECT_EQ(leadSurrogate(0x1F600), 0xD83D);
    EXPECT_EQ(trailSurrogate(0x1F600), 0xDE00);
}

} // namespace
