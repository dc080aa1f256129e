// The regular-expression entry points: compile failures, the offsets of a match, the start
// offset and its limits, the flags, groups and a vector too small for them.
#include "qvl/JSRegExp.h"

#include <gtest/gtest.h>

#include <string>

using namespace Qvl;

namespace {

// Widens each byte to one unit. Without the cast to unsigned char, \xA0 would be sign-extended to
// 0xFFA0 where char is signed, and the no-break space case would fail.
std::u16string u(const char* text) {
    std::u16string out;
    for (; *text; ++text)
        out.push_back(static_cast<unsigned char>(*text));
    return out;
}

// Owns a compiled pattern for one test.
struct Compiled {
    // Compiles at once and keeps the outcome in the fields, so a test must look at regExp before
    // it relies on a match. The destructor frees regExp, so objects are kept as locals and not
    // copied.
    explicit Compiled(const std::u16string& pattern, bool ignoreCase = false,
                      bool multiline = false) {
        regExp = jsRegExpCompile(
            reinterpret_cast<const UChar*>(pattern.data()), static_cast<int>(pattern.size()),
            ignoreCase ? JSRegExpIgnoreCase : JSRegExpDoNotIgnoreCase,
            multiline ? JSRegExpMultiline : JSRegExpSingleLine, &subpatterns, &error);
    }
    ~Compiled() { jsRegExpFree(regExp); }

    // Passes the result through unchanged: negative for no match or an error, otherwise 0 or more.
    // The vector length counts ints, not pairs.
    int exec(const std::u16string& subject, int start = 0, int* vector = nullptr,
             int vectorLength = 0) const {
        return jsRegExpExecute(regExp, reinterpret_cast<const UChar*>(subject.data()),
                               static_cast<int>(subject.size()), start, vector, vectorLength);
    }

    JSRegExp* regExp = nullptr;
    // Starts at a value that differs from the expected group count, so the check for 2 shows that
    // compiling wrote it.
    unsigned subpatterns = 99;
    const char* error = nullptr;
};

TEST(JSRegExp, PatternThatDoesNotCompileGivesNullAndAMessage) {
    // In turn: an unclosed group, a stray closing parenthesis, an unclosed class, bounds in the
    // wrong order, a quantifier with nothing to repeat, and a group name used twice.
    for (const char* pattern : {"(", "a)", "[a", "a{2,1}", "*", "(?<n>a)(?<n>b)"}) {
        Compiled c(u(pattern));
        EXPECT_EQ(c.regExp, nullptr) << pattern;
        // Stops the test on a null message, because the next line builds a std::string from it.
        ASSERT_NE(c.error, nullptr) << pattern;
        EXPECT_GT(std::string(c.error).size(), 0u) << pattern;
    }
    Compiled ok(u("a(b)(c)?"));
    ASSERT_NE(ok.regExp, nullptr);
    EXPECT_EQ(ok.error, nullptr);
    // Optional groups count too: (b) and (c)? make two, whether or not the second takes part in a
    // match.
    EXPECT_EQ(ok.subpatterns, 2u);
}

TEST(JSRegExp, FreeAcceptsNull) {
    jsRegExpFree(nullptr);
}

// Offsets count units of the subject from its beginning, not from start, and matchEnd is one past
// the last matched unit.
struct MatchCase {
    const char* pattern;
    const char* subject;
    int start;
    bool ignoreCase;
    bool multiline;
    int matchStart; // -1: no match
    int matchEnd;
};

TEST(JSRegExp, MatchStartAndEndOnATable) {
    // A start inside a run of b's gives the rest of that run, 2 to 4, without looking back. An
    // empty pattern matches even at the very end, [^] takes any unit including a newline, and []
    // takes none, so a[] can't match.
    const MatchCase cases[] = {
        {"b+", "abbbc", 0, false, false, 1, 4},
        {"b+", "abbbc", 2, false, false, 2, 4},
        {"b+", "abbbc", 4, false, false, -1, -1},
        {"", "abc", 3, false, false, 3, 3},
        {"", "", 0, false, false, 0, 0},
        {"x", "abc", 0, false, false, -1, -1},
        {"ABC", "xabcx", 0, false, false, -1, -1},
        {"ABC", "xabcx", 0, true, false, 1, 4},
        {"^b", "a\nb", 0, false, false, -1, -1},
        {"^b", "a\nb", 0, false, true, 2, 3},
        {"a$", "a\n", 0, false, false, -1, -1}, // '$' is the very end without multiline
        {"a$", "a\n", 0, false, true, 0, 1},
        {"\\u0041", "zA", 0, false, false, 1, 2},
        {"(a)|\\1b", "b", 0, false, false, 0, 1}, // unset backreference matches empty
        {"[^]", "\n", 0, false, false, 0, 1},
        {"\\s", "a\xA0", 0, false, false, 1, 2}, // no-break space is white space
        {"a[]", "a", 0, false, false, -1, -1},
    };
    for (const MatchCase& c : cases) {
        Compiled compiled(u(c.pattern), c.ignoreCase, c.multiline);
        ASSERT_NE(compiled.regExp, nullptr) << c.pattern << ": " << compiled.error;
        // -7 is neither an offset nor the -1 of an unset group, so an entry that was not written
        // shows up in the comparison.
        int vector[3] = {-7, -7, -7};
        int result = compiled.exec(u(c.subject), c.start, vector, 3);
        if (c.matchStart < 0) {
            EXPECT_LT(result, 0) << c.pattern << " on " << c.subject;
            continue;
        }
        // Only the sign is checked, since 0 is a match as well: it says that the vector was too
        // short for all the groups.
        EXPECT_GE(result, 0) << c.pattern << " on " << c.subject;
        EXPECT_EQ(vector[0], c.matchStart) << c.pattern << " on " << c.subject;
        EXPECT_EQ(vector[1], c.matchEnd) << c.pattern << " on " << c.subject;
    }
}

TEST(JSRegExp, UnitsAreMatchedOneByOneWithoutUTFChecks) {
    // A lone surrogate in pattern and subject is an ordinary unit.
    std::u16string subject = {u'x', 0xD800, u'y', 0xDC00};
    // The trail surrogate is found at 3, its own offset. The lead at 1 does not combine with
    // anything, because y stands between them.
    Compiled lone(std::u16string{0xDC00});
    ASSERT_NE(lone.regExp, nullptr);
    int vector[3];
    EXPECT_GE(lone.exec(subject, 0, vector, 3), 0);
    EXPECT_EQ(vector[0], 3);
    Compiled dot(u("y."));
    EXPECT_GE(dot.exec(subject, 0, vector, 3), 0);
    EXPECT_EQ(vector[1], 4); // '.' took one unit
}

TEST(JSRegExp, IgnoringCaseFoldsBeyondASCII) {
    // e acute against E acute, final sigma against capital sigma.
    Compiled e(std::u16string{0xE9}, true);
    int vector[3];
    EXPECT_GE(e.exec(std::u16string{u'x', 0xC9}, 0, vector, 3), 0);
    EXPECT_EQ(vector[0], 1);
    // Final and capital sigma are not a plain lower and upper pair; they match because both belong
    // to the same small sigma.
    Compiled sigma(std::u16string{0x3C2}, true);
    EXPECT_GE(sigma.exec(std::u16string{0x3A3}, 0, vector, 3), 0);
    // The same letter without the flag must fail, which shows that the matches above come from
    // ignoring case.
    Compiled exact(std::u16string{0xE9});
    EXPECT_LT(exact.exec(std::u16string{0xC9}, 0, vector, 3), 0);
}

TEST(JSRegExp, BadArgumentsGiveNegativeResults) {
    // a* can match empty text, so a negative result below comes from the arguments and not from a
    // failed search.
    Compiled c(u("a*"));
    ASSERT_NE(c.regExp, nullptr);
    std::u16string subject = u("aaa");
    int vector[3];
    EXPECT_LT(c.exec(subject, 4, vector, 3), 0); // start past the end
    EXPECT_LT(c.exec(subject, -1, vector, 3), 0);
    EXPECT_GE(c.exec(subject, 3, vector, 3), 0); // start at the end may match empty
    EXPECT_LT(jsRegExpExecute(nullptr, nullptr, 0, 0, vector, 3), 0);
    // A null subject is refused when its length is not 0, but accepted as empty text when it is,
    // as the later calls show. Compiling likewise refuses a null pattern of length 3, and its two
    // output pointers may be null.
    EXPECT_LT(jsRegExpExecute(c.regExp, nullptr, 2, 0, vector, 3), 0);
    EXPECT_LT(
        jsRegExpExecute(c.regExp, reinterpret_cast<const UChar*>(subject.data()), -1, 0, vector, 3),
        0);
    EXPECT_GE(jsRegExpExecute(c.regExp, nullptr, 0, 0, vector, 3), 0);  // empty subject
    EXPECT_GE(jsRegExpExecute(c.regExp, nullptr, 0, 0, nullptr, 0), 0); // no vector wanted
    EXPECT_EQ(
        jsRegExpCompile(nullptr, 3, JSRegExpDoNotIgnoreCase, JSRegExpSingleLine, nullptr, nullptr),
        nullptr);
}

TEST(JSRegExp, GroupsFillPairsAndAShortVectorGivesZero) {
    Compiled c(u("(a)(x)?(b)"));
    ASSERT_NE(c.regExp, nullptr);
    int vector[12];
    // The result counts pairs: the whole match and three groups make 4. In "zab" the match runs
    // from 1 to 3, and the group (x)? that took no part holds -1, -1 but keeps its place, so (b)
    // is still the fourth pair.
    EXPECT_EQ(c.exec(u("zab"), 0, vector, 12), 4);
    const int expected[] = {1, 3, 1, 2, -1, -1, 2, 3};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(vector[i], expected[i]) << i;
    int small[3];
    // 0 is still a match: the pair that fits is filled in, and only the groups are left out.
    EXPECT_EQ(c.exec(u("zab"), 0, small, 3), 0); // room for the whole match only
    EXPECT_EQ(small[0], 1);
    EXPECT_EQ(small[1], 3);
}

TEST(JSRegExp, RunawayBacktrackingFailsInsteadOfHanging) {
    // Forty a's can be shared out between the inner and the outer + in 2^39 ways, and each of them
    // fails at the b before the end. The engine has to give up at a limit, and callers see that as
    // a negative result, just like no match.
    Compiled c(u("(a+)+$"));
    ASSERT_NE(c.regExp, nullptr);
    std::u16string subject(40, u'a');
    subject.push_back(u'b');
    int vector[6];
    EXPECT_LT(c.exec(subject, 0, vector, 6), 0);
}

} // namespace
