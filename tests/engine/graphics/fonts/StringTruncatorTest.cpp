// String truncation: edge cases over 8-pixel cells, and properties over random strings and
// widths checked against ICU's character breaks.

#include "FontTestFonts.h"

#include "core/platform/text/String.h"
#include "graphics/fonts/StringTruncator.h"

#include <unicode/ubrk.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

using namespace FontTest;
using Tessaron::String;
using Tessaron::StringTruncator;

namespace {

// The mark is one UTF-16 unit, so a cut answer has prefix + 1 + suffix units. The property test
// below relies on this to recover both lengths.
constexpr char16_t ellipsis = 0x2026;

String toString(const std::u16string& text) {
    return String(reinterpret_cast<const Tessaron::UChar*>(text.data()),
                  static_cast<unsigned>(text.size()));
}

std::u16string toU16(const String& string) {
    return std::u16string(reinterpret_cast<const char16_t*>(string.characters()), string.length());
}

// Left unscoped so that a value streams as a plain number in the failure messages.
enum Cut { Right, Centre };

// The flag defaults to false, so cases that do not pass it are measured with the rounding rules
// on.
String truncate(Cut cut, const std::u16string& text, float maxWidth, const Font& font,
                bool disableRoundingHacks = false) {
    return cut == Right ? StringTruncator::rightTruncate(toString(text), maxWidth, font,
                                                         disableRoundingHacks)
                        : StringTruncator::centerTruncate(toString(text), maxWidth, font,
                                                          disableRoundingHacks);
}

TEST(StringTruncator, EdgeCases) {
    const Font font = makeFont({"fixed"});
    // No comparison with NaN is true, so a NaN width is neither wide enough nor too narrow. The
    // cases below require it to give the shortest cut, as a negative width does.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Cut cut;
        // Some literals below are split after a \x escape, because a following b, c or d is a hex
        // digit and would be read as part of the escape.
        std::u16string text;
        float maxWidth;
        std::u16string expected;
    };
    // Widths count in cells of 8 pixels. 39 pixels hold four whole cells, so the right cut keeps
    // three letters and the ellipsis. In 32 pixels the centre cut also keeps three letters, and
    // the odd one goes to the front: "he" and "o". A surrogate pair takes one cell, so "ab", the
    // pair and the ellipsis need 32, and at 24 the pair is dropped whole.
    const Case cases[] = {
        {"fits", Right, u"hello", 40, u"hello"},
        {"one pixel short", Right, u"hello", 39, u"hel\u2026"},
        {"centre", Centre, u"hello", 32, u"he\u2026o"},
        {"narrower than the ellipsis", Right, u"hello", 4, u"h\u2026"},
        {"narrower than the ellipsis, centre", Centre, u"hello", 4, u"h\u2026"},
        {"negative", Centre, u"hello", -1, u"h\u2026"},
        {"NaN width", Right, u"hello", nan, u"h\u2026"},
        {"NaN width, centre", Centre, u"hello", nan, u"h\u2026"},
        {"infinite", Centre, u"hello", infinity, u"hello"},
        {"a pair is not split", Right,
         u"ab\xD83D\xDE00"
         u"cd",
         24, u"ab\u2026"},
        {"a pair is kept whole", Right,
         u"ab\xD83D\xDE00"
         u"cd",
         32, u"ab\xD83D\xDE00\u2026"},
        {"a pair is not split, centre", Centre,
         u"a\xD83D\xDE00"
         u"bcd",
         24, u"a\u2026d"},
        // Nothing shorter than one character and the ellipsis.
        {"one character", Right, u"h", 4, u"h"},
        {"two characters", Right, u"hi", 4, u"h\u2026"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toU16(truncate(c.cut, c.text, c.maxWidth, font)), c.expected) << c.name;

    const String fits = toString(u"hello");
    // Comparing the impl pointers checks more than equal text: a string that fits comes back as
    // the same object, without a copy.
    EXPECT_EQ(StringTruncator::rightTruncate(fits, 40, font, false).impl(), fits.impl());
    // A null string stays null and does not become an empty one, even with no room at all.
    EXPECT_TRUE(StringTruncator::centerTruncate(String(), 0, font, false).isNull());
    EXPECT_EQ(StringTruncator::width(fits, font, false), 40);
    EXPECT_EQ(StringTruncator::width(String(), font, false), 0);
}

TEST(StringTruncator, RoundingCanBeTurnedOff) {
    // Declared first, so it is destroyed after the selector and the font that use the face added
    // to it.
    OwnedFaces owned;
    SimpleFontData* face = makeFace(Tessaron::FontCoverage::basic(), true);
    owned.add(face);
    face->glyphWidthMap().setWidthForGlyph('a', 5.25f);
    Zarn::RefPtr<TestSelector> selector = TestSelector::create();
    selector->add("fractional", face);
    Font font(describe({"fractional"}), 0, 0);
    font.update(selector);

    // Three times 5.25 is 15.75, which the rounding rules raise to 16 at the end of the run. Both
    // values are exact in a float, so plain equality works.
    EXPECT_EQ(StringTruncator::width(toString(u"aaa"), font, false), 16);
    EXPECT_EQ(StringTruncator::width(toString(u"aaa"), font, true), 15.75f);
    // 15.9 lies between the two widths above, so the flag alone decides whether the same text fits
    // or is cut.
    EXPECT_EQ(toU16(truncate(Right, u"aaa", 15.9f, font, true)), u"aaa");
    // "a" and the system face's 8-pixel ellipsis: 13.25, rounded up at the run's end.
    EXPECT_EQ(toU16(truncate(Right, u"aaa", 15.9f, font, false)), u"a\u2026");
}

TEST(StringTruncator, LongStringsAreFirstCutInTheCentre) {
    const Font font = makeFont({"fixed"});
    // 5000 cells are 40000 pixels, more than either maximum below. The letters repeat every 26, so
    // a cut that is off by a few characters gives different text.
    std::u16string text;
    for (int i = 0; i < 5000; ++i)
        text += static_cast<char16_t>('a' + i % 26);
    // 2047 characters and the ellipsis fit in 16384 pixels: that cut is the answer, whichever
    // cut was asked for.
    for (Cut cut : {Right, Centre}) {
        const std::u16string centre = toU16(truncate(cut, text, 16384, font));
        // 1024 characters before the mark and 1023 after it make 2048 cells with the ellipsis,
        // exactly 16384 pixels. The front gets the odd character.
        EXPECT_EQ(centre, text.substr(0, 1024) + ellipsis + text.substr(5000 - 1023)) << cut;
    }
    // 800 pixels are 100 cells. The right cut keeps 99 characters, all from the first 1024, so
    // cutting the centre first does not show. The centre cut below shares the 99 as 50 and 49.
    EXPECT_EQ(toU16(truncate(Right, text, 800, font)), text.substr(0, 99) + ellipsis);
    const std::u16string centre = toU16(truncate(Centre, text, 800, font));
    EXPECT_EQ(centre, text.substr(0, 50) + ellipsis + text.substr(5000 - 49));
}

// Break positions of the text by ICU's character (grapheme) iterator. Over the alphabet of the
// property test, which has no combining marks and no CR, they are the code point boundaries.
std::vector<bool> icuBreaks(const std::u16string& text) {
    // Must start as success: ICU functions return without doing anything when the status passed in
    // already holds an error.
    UErrorCode status = U_ZERO_ERROR;
    // The iterator refers to the text and does not copy it, so the text must stay alive and
    // unchanged until the iterator is closed.
    std::unique_ptr<UBreakIterator, void (*)(UBreakIterator*)> it(
        ubrk_open(UBRK_CHARACTER, "en", reinterpret_cast<const ::UChar*>(text.data()),
                  static_cast<int32_t>(text.size()), &status),
        ubrk_close);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    // Indexed by offset in UTF-16 units, with one extra entry so that the end of the text can be
    // looked up like any other break.
    std::vector<bool> breaks(text.size() + 1);
    for (size_t i = 0; i <= text.size(); ++i)
        breaks[i] = ubrk_isBoundary(it.get(), static_cast<int32_t>(i));
    return breaks;
}

// Over random strings, glyph widths and maximum widths: the answer is the string when it fits;
// otherwise a prefix (right) or a prefix and a suffix (centre) cut at character breaks around
// the ellipsis, that fits unless only one character is kept; and a right cut keeping one more
// character would not fit.
TEST(StringTruncator, CutsFitAndFallOnCharacterBreaks) {
    // Outside the loop, so the faces of all rounds live until the test ends.
    OwnedFaces owned;
    const char16_t alphabet[] = {'a', 'b', 'c', 'm', 'w', ' ', '-', '?', 0x3B1, 0xE9};
    std::mt19937 random(2105);
    for (int round = 0; round < 300; ++round) {
        SimpleFontData* face = makeFace(Tessaron::FontCoverage::basic(), true);
        owned.add(face);
        // Widths run from 1 to 15.75 in quarters, which a float holds exactly.
        for (char16_t c : {'a', 'b', 'c', 'm', 'w', '-', '?'})
            face->glyphWidthMap().setWidthForGlyph(c, 1 + static_cast<float>(random() % 60) / 4);
        Zarn::RefPtr<TestSelector> selector = TestSelector::create();
        selector->add("random", face);
        Font font(describe({"random", "greek"}), static_cast<short>(random() % 3), 0);
        font.update(selector);

        std::u16string text;
        const int length = 1 + static_cast<int>(random() % 40);
        // A pair adds two units at once, so the text can end up one unit longer than the chosen
        // length. It is never empty.
        while (static_cast<int>(text.size()) < length) {
            if (random() % 8 == 0) {
                text += u"\xD83D\xDE00";
                continue;
            }
            text += alphabet[random() % std::size(alphabet)];
        }
        const bool noRounding = random() % 2;
        const float fullWidth = StringTruncator::width(toString(text), font, noRounding);
        // The factor runs from 0 to 1.09, so most rounds need a cut and some leave the string
        // whole.
        const float maxWidth = fullWidth * static_cast<float>(random() % 110) / 100;
        const Cut cut = random() % 2 ? Right : Centre;
        const std::u16string answer = toU16(truncate(cut, text, maxWidth, font, noRounding));
        const std::string where = "round " + std::to_string(round);

        const std::vector<bool> breaks = icuBreaks(text);
        // The alphabet has no ellipsis, so the first one found is the mark that truncation put in.
        const size_t mark = answer.find(ellipsis);
        if (fullWidth <= maxWidth || mark == std::u16string::npos) {
            EXPECT_EQ(answer, text) << where;
            // A single character that does not fit stays as it is.
            if (fullWidth > maxWidth) {
                // Counting from the second entry leaves out the break at offset 0, so the count is
                // the number of characters.
                EXPECT_EQ(std::count(breaks.begin() + 1, breaks.end(), true), 1) << where;
            }
            continue;
        }
        const size_t prefix = mark;
        const size_t suffix = answer.size() - mark - 1;
        // Stops the test here, since a longer suffix would make the unsigned subtractions below
        // wrap around. It also checks that something was really removed.
        ASSERT_LT(prefix + suffix, text.size()) << where;
        EXPECT_EQ(answer.substr(0, prefix), text.substr(0, prefix)) << where;
        EXPECT_EQ(answer.substr(mark + 1), text.substr(text.size() - suffix)) << where;
        if (cut == Right) {
            EXPECT_EQ(suffix, 0u) << where;
        }
        EXPECT_TRUE(breaks[prefix]) << where;
        EXPECT_TRUE(breaks[text.size() - suffix]) << where;

        int keptCharacters = 0;
        for (size_t i = 1; i <= prefix; ++i)
            keptCharacters += breaks[i];
        for (size_t i = text.size() - suffix + 1; i <= text.size(); ++i)
            keptCharacters += breaks[i];
        if (keptCharacters > 1) {
            EXPECT_LE(StringTruncator::width(toString(answer), font, noRounding), maxWidth)
                << where;
        }
        if (cut == Right) {
            // Finds the end of the first dropped character, stepping over the second unit of a
            // pair.
            size_t next = prefix + 1;
            while (next < text.size() && !breaks[next])
                ++next;
            // Reaching the end would mean the whole text plus an ellipsis, which is no cut at all.
            if (next < text.size()) {
                const std::u16string longer = text.substr(0, next) + ellipsis;
                EXPECT_GT(StringTruncator::width(toString(longer), font, noRounding), maxWidth)
                    << where;
            }
        }
    }
}

} // namespace
