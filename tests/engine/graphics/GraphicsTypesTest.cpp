/*
 * Checks that five graphics enumerations convert to and from their text names without loss.
 * table() wraps a typed parser and namer as int-based function pointers, and allTables() lists the
 * expected names in value order. Three of the tests loop over those rows, so one loop body covers
 * the five enumerations; the remaining one reads the composite operator names directly.
 */
#include "graphics/GraphicsTypes.h"

#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tessaron {
namespace {

using TestStrings::utf8;

// One enumeration's parser and namer, driven through int so one table serves all five.
struct NameTable {
    const char* enumeration;
    std::vector<const char*> names; // in value order
    bool (*parse)(const String&, int&);
    String (*name)(int);
};

// The parser and namer are template arguments, not parameters, so the two lambdas capture nothing
// and can convert to the plain function pointers NameTable stores.
template <typename Enum, bool (*Parse)(const String&, Enum&), String (*Name)(Enum)>
NameTable table(const char* enumeration, std::vector<const char*> names) {
    return {enumeration, std::move(names),
            [](const String& s, int& out) {
                // The caller's int is the starting value and is written back even on failure, so a
                // parser that changed its out value on a miss is caught by the caller.
                Enum value = static_cast<Enum>(out);
                bool ok = Parse(s, value);
                out = static_cast<int>(value);
                return ok;
            },
            [](int v) { return Name(static_cast<Enum>(v)); }};
}

std::vector<NameTable> allTables() {
    return {
        table<TextBaseline, parseTextBaseline, textBaselineName>(
            "TextBaseline", {"alphabetic", "top", "middle", "bottom", "ideographic", "hanging"}),
        table<TextAlign, parseTextAlign, textAlignName>(
            "TextAlign", {"start", "end", "left", "center", "right"}),
        table<LineJoin, parseLineJoin, lineJoinName>("LineJoin", {"miter", "round", "bevel"}),
        table<LineCap, parseLineCap, lineCapName>("LineCap", {"butt", "round", "square"}),
        table<CompositeOperator, parseCompositeOperator, compositeOperatorName>(
            "CompositeOperator",
            {"clear", "copy", "source-over", "source-in", "source-out", "source-atop",
             "destination-over", "destination-in", "destination-out", "destination-atop", "xor",
             "darker", "highlight", "lighter"}),
    };
}

TEST(GraphicsTypes, EveryValueRoundTripsThroughItsTextForm) {
    for (const NameTable& t : allTables()) {
        for (size_t v = 0; v < t.names.size(); ++v) {
            SCOPED_TRACE(std::string(t.enumeration) + " " + t.names[v]);
            EXPECT_EQ(utf8(t.name(static_cast<int>(v))), t.names[v]);
            int parsed = -1;
            EXPECT_TRUE(t.parse(String(t.names[v]), parsed));
            EXPECT_EQ(parsed, static_cast<int>(v));
        }
    }
}

TEST(GraphicsTypes, CompositeOperatorNamesTableIsInValueOrder) {
    EXPECT_STREQ(compositeOperatorNames[CompositeXOR], "xor");
    EXPECT_STREQ(compositeOperatorNames[CompositePlusLighter], "lighter");
    CompositeOperator op = CompositeClear;
    EXPECT_TRUE(parseCompositeOperator("xor", op));
    // The number is the position in the list: ten names, clear to destination-atop, come before
    // xor.
    EXPECT_EQ(op, 10);
    EXPECT_TRUE(parseCompositeOperator("lighter", op));
    EXPECT_EQ(op, 13);
}

TEST(GraphicsTypes, ParsersMatchTheWholeStringExactlyAndLeaveTheOutValueOnFailure) {
    // The NUL counts towards the length of 6, so a parser that compared as a C string would stop
    // early and accept this as "round".
    const UChar withNul[] = {'r', 'o', 'u', 'n', 'd', 0};
    const String misses[] = {String(),        String(""),       String("Round"),
                             String("ROUND"), String("round "), String(" round"),
                             String("roun"),  String("rounds"), String(withNul, 6)};
    for (const NameTable& t : allTables()) {
        for (const String& s : misses) {
            SCOPED_TRACE(std::string(t.enumeration) + " '" + utf8(s) + "'");
            // 2 is a valid value in all five enumerations and differs from the 1 that "round"
            // stands for.
            int out = 2;
            EXPECT_FALSE(t.parse(s, out));
            EXPECT_EQ(out, 2);
        }
    }
    LineJoin join = MiterJoin;
    LineCap cap = ButtCap;
    EXPECT_TRUE(parseLineJoin("round", join));
    EXPECT_TRUE(parseLineCap("round", cap));
    EXPECT_EQ(join, 1);
    EXPECT_EQ(cap, 1);
}

TEST(GraphicsTypes, ValuesOutsideTheTableGiveTheNullString) {
    for (const NameTable& t : allTables()) {
        SCOPED_TRACE(t.enumeration);
        // The list size is the first value past the last name, for example 3 for LineCap.
        EXPECT_TRUE(t.name(static_cast<int>(t.names.size())).isNull());
    }
}

} // namespace
} // namespace Tessaron
