// Color, the colour keywords, the CSS colour parser and the packing helpers.
#include "core/graphics/Color.h"
#include "core/graphics/CSSParser.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tessaron;

namespace {

TEST(Color, FromText) {
    struct Case {
        const char* text;
        bool valid;
        RGBA32 rgb;
    };
    // In the short form each digit is doubled, so "#f80" equals "#FF8800". Colours without an
    // alpha of their own get FF, and the only valid row with alpha 0 is "transparent".
    const Case cases[] = {
        {"#f80", true, 0xFFFF8800},
        {"#FF8800", true, 0xFFFF8800},
        {"red", true, 0xFFFF0000},
        {"LightGoldenrodYellow", true, 0xFFFAFAD2},
        {"transparent", true, 0x00000000},
        {"grey", true, 0xFF808080},
        {"#ff88", false, 0},
        {"#ggg", false, 0},
        {"ff8800", false, 0}, // keywords and "#" forms only
        {"re d", false, 0},
        {"", false, 0},
        {"lightgoldenrodyellowx", false, 0},
    };
    for (const Case& c : cases) {
        Color color{String(c.text)};
        EXPECT_EQ(color.isValid(), c.valid) << c.text;
        // Checked for rows that fail as well: an invalid colour must read as 0.
        EXPECT_EQ(color.rgb(), c.rgb) << c.text;
    }
    EXPECT_FALSE(Color(String()).isValid());
    EXPECT_FALSE(Color().isValid());
    EXPECT_NE(Color(), Color(0u)); // same value, different valid flag
}

TEST(Color, KeywordsAreFoundInAnyCase) {
    // A few from each end and the middle of the sorted table, in mixed case.
    const std::pair<const char*, RGBA32> cases[] = {
        {"AliceBlue", 0xFFF0F8FF},
        {"aqua", 0xFF00FFFF},
        {"navy", 0xFF000080},
        {"olive", 0xFF808000},
        {"REBECCA", 0},
        {"yellowgreen", 0xFF9ACD32},
        {"whitesmoke", 0xFFF5F5F5},
        {"darkslategrey", 0xFF2F4F4F},
        {"MediumSpringGreen", 0xFF00FA9A},
    };
    // An rgb of 0 marks a name that must not be found. So "transparent", whose value really is 0,
    // can't be a row here.
    for (const auto& [name, rgb] : cases) {
        // Starting from 0 lets one comparison serve both outcomes, since a failed lookup has to
        // leave 0 here.
        RGBA32 found = 0;
        String text(name);
        EXPECT_EQ(Color::findNamedColor(text.characters(), text.length(), found), rgb != 0) << name;
        EXPECT_EQ(found, rgb) << name;
    }
}

TEST(Color, GetRGBAGivesUnitComponents) {
    float r, g, b, a;
    // Components are divided by 255: 51 gives 0.2 and 102 gives 0.4.
    Color(makeRGBA(255, 0, 51, 102)).getRGBA(r, g, b, a);
    EXPECT_FLOAT_EQ(r, 1);
    EXPECT_FLOAT_EQ(g, 0);
    EXPECT_FLOAT_EQ(b, 0.2f);
    EXPECT_FLOAT_EQ(a, 0.4f);
}

TEST(Color, PackingHelpersClamp) {
    // 300 is cut to 255 and -4 to 0, then the parts are packed as alpha, red, green, blue.
    EXPECT_EQ(makeRGBA(300, -4, 128, 255), 0xFFFF0080u);
    EXPECT_EQ(makeRGBA32FromFloats(1, 0, 0.5f, 1), 0xFFFF0080u);
    // Out of range floats are clamped to 0 and 1, and NaN counts as 0. An alpha of 0.5 is 127.5 of
    // 255 and becomes 0x80.
    EXPECT_EQ(makeRGBA32FromFloats(2, -1, std::nanf(""), 0.5f), 0x80FF0000u);
    EXPECT_EQ(makeRGBAFromCMYKA(0, 0, 0, 0, 1), 0xFFFFFFFFu);
    // Full cyan takes away all the red and leaves green and blue whole. The last argument is the
    // alpha.
    EXPECT_EQ(makeRGBAFromCMYKA(1, 0, 0, 0, 1), 0xFF00FFFFu);
    EXPECT_EQ(makeRGBAFromCMYKA(0, 0, 0, 1, 1), 0xFF000000u);
    EXPECT_EQ(makeRGBAFromCMYKA(0, 0, 0, 0.5f, 1), 0xFF808080u);
    EXPECT_EQ(colorWithOverrideAlpha(0xFF102030, 0.5f), 0x80102030u);
    // The old alpha of 00 is replaced, not multiplied, and 7 is clamped to 1.
    EXPECT_EQ(colorWithOverrideAlpha(0x00102030, 7), 0xFF102030u);
}

TEST(CSSParser, ParseColor) {
    struct Case {
        const char* text;
        bool strict;
        bool parses;
        RGBA32 rgb;
    };
    // Numbers beyond their range are clamped, so 300 and -5 parse as 255 and 0. Hue wraps instead:
    // -120 is the same as 240, which is blue. An alpha of .25 is 63.75 of 255 and rounds to 0x40.
    const Case cases[] = {
        {"  red\t", true, true, 0xFFFF0000},
        {"#0f0", true, true, 0xFF00FF00},
        {"0f0", false, true, 0xFF00FF00}, // hashless quirk
        {"0f0", true, false, 0},
        {"rgb(255, 0, 128)", true, true, 0xFFFF0080},
        {"RGB( 300 ,-5,0 )", true, true, 0xFFFF0000},
        {"rgb(100%, 0%, 50%)", true, true, 0xFFFF0080},
        {"rgb(100%, 0, 0)", true, false, 0}, // mixed kinds
        {"rgb(1.5, 0, 0)", true, false, 0},
        {"rgb(1, 2)", true, false, 0},
        {"rgb(1, 2, 3, 4)", true, false, 0},
        {"rgb(1, 2, 3) x", true, false, 0},
        {"rgba(0, 0, 255, 0.5)", true, true, 0x800000FF},
        {"rgba(0, 0, 255, 2)", true, true, 0xFF0000FF},
        {"rgba(0, 0, 255, .25)", true, true, 0x400000FF},
        {"rgba(0, 0, 255)", true, false, 0},
        {"hsl(120, 100%, 50%)", true, true, 0xFF00FF00},
        {"hsl(-120, 100%, 50%)", true, true, 0xFF0000FF},
        {"hsl(0, 0%, 100%)", true, true, 0xFFFFFFFF},
        {"hsla(240, 100%, 50%, 0.5)", true, true, 0x800000FF},
        {"hsl(120, 100, 50)", true, false, 0},
        {"rgb(", true, false, 0},
        {"rgb(1.,2,3)", true, false, 0},
        {"", true, false, 0},
        {"   ", false, false, 0},
        {"bogus", false, false, 0},
    };
    for (const Case& c : cases) {
        // A value that no row expects, so the last check can tell that a failed parse left the
        // caller's colour untouched.
        RGBA32 color = 0x12345678;
        EXPECT_EQ(CSSParser::parseColor(color, String(c.text), c.strict), c.parses) << c.text;
        EXPECT_EQ(color, c.parses ? c.rgb : 0x12345678) << c.text;
    }
}

} // namespace
