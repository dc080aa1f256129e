// Byte strings: construction, copy-on-write and byte-exact equality.
#include "platform/text/CString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using Tessaron::CString;

namespace {

// Takes the length from the string, so bytes after an inner NUL are kept. Null values have no
// data, so callers test isNull() first.
std::string bytesOf(const CString& s) {
    return std::string(s.data(), s.length());
}

TEST(CString, CopiesTheBytesAndAddsANul) {
    // Has no NUL at its end, and the copy stops before 'd'. Index 3 of the copy must therefore be
    // a NUL that the class added, not a fourth byte from here.
    const char source[] = {'a', '\0', 'c', 'd'};
    CString three(source, 3);
    ASSERT_FALSE(three.isNull());
    EXPECT_EQ(three.length(), 3U);
    EXPECT_EQ(bytesOf(three), std::string("a\0c", 3));
    EXPECT_EQ(three.data()[3], '\0');
    EXPECT_NE(three.data(), source);

    CString text("hello");
    EXPECT_EQ(text.length(), 5U);
    EXPECT_STREQ(text.data(), "hello");

    CString empty("");
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.length(), 0U);
    EXPECT_STREQ(empty.data(), "");
}

TEST(CString, NullSourcesGiveTheNullValue) {
    // The null pointer outweighs the length 5, and the result is null, not empty.
    for (const CString& s : {CString(), CString(nullptr), CString(nullptr, 5)}) {
        EXPECT_TRUE(s.isNull());
        EXPECT_EQ(s.data(), nullptr);
        EXPECT_EQ(s.length(), 0U);
    }
    CString null;
    // Asking for writable bytes does not create a buffer for a null value.
    EXPECT_EQ(null.mutableData(), nullptr);
}

TEST(CString, NewUninitializedHandsOutTheBytesWithTheNulSet) {
    char* bytes = nullptr;
    CString s = CString::newUninitialized(4, bytes);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes, s.data());
    EXPECT_EQ(s.length(), 4U);
    EXPECT_EQ(bytes[4], '\0');
    // Writes straight into the string's own buffer. Four bytes fill the length exactly and leave
    // the NUL at index 4 intact.
    std::memcpy(bytes, "wxyz", 4);
    EXPECT_STREQ(s.data(), "wxyz");

    // Zero length still gets a real buffer, with bytes pointing at its NUL, so the string is empty
    // and not null.
    CString none = CString::newUninitialized(0, bytes);
    EXPECT_FALSE(none.isNull());
    EXPECT_EQ(none.length(), 0U);
    EXPECT_EQ(*bytes, '\0');
}

TEST(CString, CopiesShareUntilOneIsWritten) {
    CString a("shared");
    CString b = a;
    EXPECT_EQ(a.buffer(), b.buffer());
    EXPECT_EQ(a.buffer()->refCount(), 2);

    // Remembered before the write, to show which of the two strings moves to a new buffer.
    auto* firstBuffer = a.buffer();
    // The count is 2, so asking for writable bytes gives b its own copy first. That leaves one
    // reference on each buffer.
    char* bytes = b.mutableData();
    bytes[0] = 'S';
    EXPECT_NE(b.buffer(), firstBuffer);
    EXPECT_EQ(a.buffer(), firstBuffer);
    EXPECT_EQ(a.buffer()->refCount(), 1);
    EXPECT_EQ(b.buffer()->refCount(), 1);
    EXPECT_STREQ(a.data(), "shared");
    EXPECT_STREQ(b.data(), "Shared");
    EXPECT_EQ(b.data()[b.length()], '\0');

    // A private buffer is written in place.
    EXPECT_EQ(a.mutableData(), firstBuffer->data());
    EXPECT_EQ(a.buffer(), firstBuffer);
}

TEST(CString, EqualityComparesEveryByte) {
    struct Case {
        CString a, b;
        bool equal;
    } cases[] = {
        {CString(), CString(), true},
        {CString(), CString(""), false},
        {CString(""), CString(""), true},
        {CString("abc"), CString("abc"), true},
        {CString("abc"), CString("abd"), false},
        {CString("abc"), CString("ab"), false},
        // Bytes after a NUL count: these differ in their third byte only.
        {CString("a\0x", 3), CString("a\0y", 3), false},
        {CString("a\0x", 3), CString("a\0x", 3), true},
        // UTF-16LE "AB" and "AC" hold NULs between their letters.
        {CString("A\0B\0", 4), CString("A\0C\0", 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a.isNull() ? "<null>" : bytesOf(c.a)) + " vs " +
                     (c.b.isNull() ? "<null>" : bytesOf(c.b)));
        EXPECT_EQ(c.a == c.b, c.equal);
        // Tried in both orders, so that a shorter string on either side, or a null one, cannot
        // pass by its position.
        EXPECT_EQ(c.b == c.a, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

} // namespace
