// Text stream: every number format beside the C library's printf, bytes widened as unsigned.
#include "platform/text/TextStream.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdio>
#include <string>

using namespace Tessaron;

namespace {

// The stream's text as bytes; every unit here is below 0x100.
std::string bytesOf(const String& s) {
    std::string out;
    for (unsigned i = 0; i < s.length(); ++i) {
        EXPECT_LT(s[i], 0x100);
        out += static_cast<char>(s[i]);
    }
    return out;
}

template <typename T> std::string printed(const char* format, T value) {
    char buffer[512];
    std::snprintf(buffer, sizeof(buffer), format, value);
    return buffer;
}

template <typename T> std::string streamed(T value) {
    TextStream stream;
    stream << value;
    return bytesOf(stream.release());
}

TEST(TextStream, NumbersMatchPrintf) {
    for (int v : {0, -7, 42, INT_MIN, INT_MAX})
        EXPECT_EQ(streamed(v), printed("%d", v));
    for (unsigned v : {0U, 7U, UINT_MAX})
        EXPECT_EQ(streamed(v), printed("%u", v));
    for (long v : {0L, -1L, LONG_MIN, LONG_MAX})
        EXPECT_EQ(streamed(v), printed("%ld", v));
    for (unsigned long v : {0UL, ULONG_MAX})
        EXPECT_EQ(streamed(v), printed("%lu", v));
    for (double v : {0.0, -0.0, 3.14159, -2.005, 0.125, 1e15, -1e-9, 1.0 / 0.0, -1.0 / 0.0})
        EXPECT_EQ(streamed(v), printed("%.2f", v));
    // A float is widened first, so it prints its exact double value.
    for (float v : {3.14159f, 0.005f, 1e10f, -FLT_MAX})
        EXPECT_EQ(streamed(v), printed("%.2f", static_cast<double>(v)));
    EXPECT_EQ(streamed(0.0 / 0.0).substr(streamed(0.0 / 0.0).size() - 3), "nan");
}

TEST(TextStream, LongNumbersAreCutToTheBuffer) {
    // "%.2f" of DBL_MAX has 312 characters; the stream keeps the 98 that fit.
    std::string full = printed("%.2f", DBL_MAX);
    ASSERT_GT(full.size(), 98U);
    EXPECT_EQ(streamed(DBL_MAX), full.substr(0, 98));
}

TEST(TextStream, MixedTextAndUnsignedBytes) {
    TextStream stream;
    stream << true << " " << 3.14159 << " " << -7 << " "
           << "x\xE9" << false << String("\xFF!");
    String text = stream.release();
    const UChar expected[] = {'1', ' ', '3', '.',  '1', '4',  ' ', '-',
                              '7', ' ', 'x', 0xE9, '0', 0xFF, '!'};
    EXPECT_EQ(text, String(expected, sizeof(expected) / sizeof(UChar)));

    // Release leaves the stream empty.
    EXPECT_EQ(stream.release().impl(), StringImpl::empty());
    stream << "again" << static_cast<const char*>(nullptr);
    EXPECT_EQ(stream.release(), "again");
}

} // namespace
