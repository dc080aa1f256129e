// String builder: null and empty results, shared single pieces, one copy for many.
#include "platform/text/StringBuilder.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace Tessaron;

namespace {

TEST(StringBuilder, NullAndEmptyResults) {
    StringBuilder nothing;
    EXPECT_TRUE(nothing.toString().isNull());

    StringBuilder onlyNull;
    onlyNull.append(String());
    onlyNull.append(String());
    EXPECT_TRUE(onlyNull.toString().isNull());

    StringBuilder onlyEmpty;
    onlyEmpty.append(String());
    // One empty but non-null piece is enough to make the result non-null, whatever nulls came
    // before it.
    onlyEmpty.append(String(""));
    onlyEmpty.append(String(""));
    String empty = onlyEmpty.toString();
    EXPECT_FALSE(empty.isNull());
    // Compared by pointer: the result must be the shared empty body, not a new one of length 0.
    EXPECT_EQ(empty.impl(), StringImpl::empty());
}

TEST(StringBuilder, OnePieceIsReturnedItself) {
    String piece("only");
    StringBuilder builder;
    // Empty and null pieces must not count towards the number of pieces, or the builder would copy
    // instead of sharing the body.
    builder.append(String(""));
    builder.append(piece);
    builder.append(String());
    EXPECT_EQ(builder.toString().impl(), piece.impl());
}

TEST(StringBuilder, JoinsPiecesInOrder) {
    const UChar euro = 0x20AC;
    StringBuilder builder;
    builder.append(String("ab"));
    builder.append('c');
    builder.append(String(""));
    builder.append(euro);
    // Where char is signed this value is negative, so widening it with its sign would give 0xFFE9
    // instead of the expected 0xE9.
    builder.append(static_cast<char>(0xE9));
    builder.append(String("xyz"));
    String joined = builder.toString();
    const UChar expected[] = {'a', 'b', 'c', 0x20AC, 0xE9, 'x', 'y', 'z'};
    EXPECT_EQ(joined, String(expected, 8));
    // Each call makes a body of its own; the builder keeps its pieces.
    String again = builder.toString();
    EXPECT_EQ(again, joined);
    EXPECT_NE(again.impl(), joined.impl());
}

TEST(StringBuilder, SingleCharacterMakesTheBuilderNonNull) {
    StringBuilder builder;
    builder.append('x');
    EXPECT_EQ(builder.toString(), "x");
}

TEST(StringBuilderDeathTest, TotalPastIntStopsTheProcess) {
    // One piece shared 2^16 times claims 2^31 units without the memory behind them.
    UChar* units;
    String big = StringImpl::createUninitialized(1 << 15, units);
    std::fill(units, units + (1 << 15), 'a');
    // The statement runs in a child process. After 65,535 appends the total is 2,147,450,880,
    // which still fits an int; the last append would reach 2,147,483,648. Since toString is not
    // called, the check has to happen while appending.
    EXPECT_DEATH(
        {
            StringBuilder builder;
            for (int i = 0; i < (1 << 16); ++i)
                builder.append(big);
        },
        "StringBuilder: length would pass");
}

} // namespace
