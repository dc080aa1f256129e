// RegularExpression: match and searchRev on a table, the shared last match length, patterns
// that do not compile, and literal replace.
#include "platform/text/RegularExpression.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tessaron;

namespace {

using TestStrings::narrow;

// An index and length of -1 mean no match; an empty match has length 0 instead.
struct SearchCase {
    const char* pattern;
    TextCaseSensitivity sensitivity;
    const char* text;
    int start;
    int matchIndex; // match(text, start)
    int matchLength;
    // The search from the right ignores start and picks the match that ends furthest right; on
    // equal ends the earliest one wins. In "abx", "bx" at 1 ends at 3 and beats "ab", which ends
    // at 2.
    int revIndex; // searchRev(text)
    int revLength;
};

TEST(RegularExpression, MatchAndSearchRevOnATable) {
    const TextCaseSensitivity cs = TextCaseSensitive;
    const TextCaseSensitivity ci = TextCaseInsensitive;
    const SearchCase cases[] = {
        {"a", cs, "aaa", 0, 0, 1, 2, 1},
        {"a+", cs, "aaa", 0, 0, 3, 0, 3}, // later matches end at the same index
        {"a+", cs, "aaa", 1, 1, 2, 0, 3},
        {"b", cs, "abcabc", 2, 4, 1, 4, 1},
        {"ab|b.", cs, "abx", 0, 0, 2, 1, 2}, // "bx" ends further right
        {"x", cs, "abc", 0, -1, -1, -1, -1},
        {"ABC", cs, "xabc", 0, -1, -1, -1, -1},
        {"ABC", ci, "xabc", 0, 1, 3, 1, 3},
        {"é", ci, "É", 0, 0, 1, 0, 1},
        {"", cs, "ab", 0, 0, 0, 2, 0},
        {"a", cs, "aaa", 3, -1, -1, 2, 1},
        {"a", cs, "aaa", 4, -1, -1, 2, 1}, // past the end: no match
        {"a", cs, "", 0, -1, -1, -1, -1},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.text);
        // Decoded from UTF-8 because lengths count units: "é" is two bytes in the source but
        // matches with length 1.
        RegularExpression re(String::fromUTF8(c.pattern), c.sensitivity);
        String text = String::fromUTF8(c.text);
        // A value no match can produce, so a length that was not written shows up.
        int length = -7;
        EXPECT_EQ(re.match(text, c.start, &length), c.matchIndex);
        // Has to be read before searchRev, which overwrites the same stored length.
        EXPECT_EQ(re.matchedLength(), c.matchLength);
        if (c.matchIndex >= 0) {
            EXPECT_EQ(length, c.matchLength);
        }
        EXPECT_EQ(re.searchRev(text), c.revIndex);
        EXPECT_EQ(re.matchedLength(), c.revLength);
    }
}

TEST(RegularExpression, PatternThatDoesNotCompileNeverMatches) {
    RegularExpression re(String("a("), TextCaseSensitive);
    EXPECT_EQ(re.match(String("a("), 0), -1);
    EXPECT_EQ(re.matchedLength(), -1);
    EXPECT_EQ(re.searchRev(String("a(")), -1);
    // The text contains the pattern's characters, so falling back to a literal search would change
    // it.
    String text("a(a(");
    replace(text, re, String("x"));
    EXPECT_EQ(narrow(text), "a(a(");
}

TEST(RegularExpression, NullTextLeavesTheLastLengthAlone) {
    RegularExpression re(String("b+"), TextCaseSensitive);
    EXPECT_EQ(re.match(String("abb"), 0), 1);
    EXPECT_EQ(re.matchedLength(), 2);
    int length = 99;
    EXPECT_EQ(re.match(String(), 0, &length), -1);
    // Null text returns before the stored length is touched, so the 2 from "bb" remains. A failed
    // search in real text sets it to -1, as in the table above.
    EXPECT_EQ(re.matchedLength(), 2);
    EXPECT_EQ(length, 99);
}

TEST(RegularExpression, CopiesShareTheLastMatchLength) {
    RegularExpression re(String("c+"), TextCaseSensitive);
    RegularExpression copy(re);
    RegularExpression assigned(String("zzz"), TextCaseSensitive);
    // Gives up its own record for the one that re and copy share.
    assigned = re;
    // The match runs on the copy, yet its length 3 is seen through the other two objects.
    EXPECT_EQ(copy.match(String("acccd"), 0), 1);
    EXPECT_EQ(re.matchedLength(), 3);
    EXPECT_EQ(assigned.matchedLength(), 3);
    assigned = *&assigned; // assigning to itself keeps the record alive
    EXPECT_EQ(assigned.match(String("cc"), 0), 0);
    EXPECT_EQ(re.matchedLength(), 2);
}

struct ReplaceCase {
    const char* pattern;
    const char* text;
    const char* replacement; // null: the null string
    const char* result;
};

// After each replacement the search goes on behind the inserted text, so "a" to "aa" in "aaa" ends
// after three steps with six letters. "$1" goes in as it stands, with no group put in its place.
TEST(RegularExpression, ReplaceIsLiteralAndSkipsInsertedText) {
    const ReplaceCase cases[] = {
        {"a", "aaa", "aa", "aaaaaa"},
        {"x*", "abc", "Z", "Zabc"}, // an empty match: once, at the start
        {"x*", "", "Z", ""},
        {"(a)", "banana", "<$1>", "b<$1>n<$1>n<$1>"},
        {"an", "banana", nullptr, "ba"},
        {"na$", "banana", "NA", "banaNA"},
        {"q", "banana", "Q", "banana"},
        {"B", "abcb", "-", "abcb"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " in " + c.text);
        RegularExpression re(String(c.pattern), TextCaseSensitive);
        String text(c.text);
        // A null replacement deletes the matches: "banana" without its two "an" leaves "ba".
        replace(text, re, c.replacement ? String(c.replacement) : String());
        EXPECT_EQ(narrow(text), c.result);
    }
    RegularExpression ignoringCase(String("B"), TextCaseInsensitive);
    String text("abcb");
    replace(text, ignoringCase, String("-"));
    EXPECT_EQ(narrow(text), "a-c-");

    String null;
    // Null text stays null and does not become an empty string.
    replace(null, ignoringCase, String("-"));
    EXPECT_TRUE(null.isNull());
}

} // namespace
