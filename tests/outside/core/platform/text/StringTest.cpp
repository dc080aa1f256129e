// String bodies and the String operations, mostly as tables of cases.
#include "core/platform/text/String.h"
#include "core/platform/text/StringImpl.h"
#include "platform/text/CString.h"
#include "qvl/UString.h"
#include "zarn/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace Tessaron;

namespace {

// Test texts are ASCII or written with \u escapes; this widens them to units.
String u16(const char16_t* text) {
    // The constructor stops at the first zero unit, so a test text with an embedded NUL would be
    // cut short here and has to be built another way.
    std::u16string s(text);
    std::vector<UChar> units(s.begin(), s.end());
    units.push_back(0); // keeps the data pointer non-null for the empty text
    // The length is taken from s and not from units, so the appended zero stays outside the
    // String: u"" gives length 0, and u"ab" gives 2 although three units are stored.
    return String(units.data(), static_cast<unsigned>(s.size()));
}

// Narrows a String for comparison with table entries and for messages. The result is lossy: each
// unit from 0x80 up becomes '?', so different accented letters read the same, and checks on such
// text have to compare Strings instead.
std::string ascii(const String& s) {
    // A null String gets its own spelling, so a table that expects "" fails if an operation
    // returns null instead of empty text.
    if (s.isNull())
        return "<null>";
    std::string out;
    for (unsigned i = 0; i < s.length(); ++i)
        out += s[i] < 0x80 ? static_cast<char>(s[i]) : '?';
    return out;
}

} // namespace

namespace Tessaron {
// Failure messages show the text, with non-ASCII units escaped.
void PrintTo(const String& s, std::ostream* out) {
    // GoogleTest finds this function by argument-dependent lookup, which is why it stands in a
    // named namespace and not in the unnamed one with the other helpers. Null prints without
    // quotes, so it can't be confused with empty text, which prints as a pair of quotes.
    if (s.isNull()) {
        *out << "<null>";
        return;
    }
    *out << '"';
    for (unsigned i = 0; i < s.length(); ++i) {
        if (s[i] >= 0x20 && s[i] < 0x7F)
            *out << static_cast<char>(s[i]);
        else
            *out << "\\u" << std::hex << s[i] << std::dec;
    }
    *out << '"';
}
} // namespace Tessaron

namespace {

TEST(StringImpl, EmptyBodyIsShared) {
    StringImpl* empty = StringImpl::empty();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->length(), 0U);
    EXPECT_TRUE(empty->characters()); // copying zero units from it is always safe
    // A non-null dummy that is not dereferenced. It lets the check below tell a pointer that was
    // set to null from one that was left untouched.
    UChar* data = reinterpret_cast<UChar*>(1);
    EXPECT_EQ(StringImpl::createUninitialized(0, data).get(), empty);
    EXPECT_EQ(data, nullptr);
    // A literal, a substring starting at the end, a strip that removes everything and an empty
    // vector must all arrive at the one shared body. The checks compare addresses, so a fresh body
    // of length 0 would fail them.
    EXPECT_EQ(String("").impl(), empty);
    EXPECT_EQ(String("abc").substring(3).impl(), empty);
    EXPECT_EQ(String("  ").stripWhiteSpace().impl(), empty);
    Zarn::Vector<UChar> nothing;
    EXPECT_EQ(StringImpl::adopt(nothing).get(), empty);
}

TEST(StringImpl, CountStartsAtOneAndCopiesShare) {
    UChar* data;
    // leakRef gives up ownership without lowering the count, so raw stands for the one reference
    // until adoptRef takes it over below.
    StringImpl* raw = StringImpl::createUninitialized(3, data).leakRef();
    EXPECT_EQ(raw->refCount(), 1);
    // The body arrives uninitialised, so all three units are written before a String reads them.
    data[0] = 'a', data[1] = 'b', data[2] = 'c';
    {
        // adoptRef takes over the existing reference without adding one, so the count is still 1
        // with a alone and becomes 2 with b. Both are gone at the closing brace and the body with
        // them, so raw must not be used after the block.
        String a = adoptRef(raw);
        String b = a;
        EXPECT_EQ(a.impl(), b.impl());
        EXPECT_EQ(raw->refCount(), 2);
        EXPECT_EQ(a, "abc");
    }
}

TEST(StringImpl, TooLongRequestsFailCleanly) {
    UChar* data = reinterpret_cast<UChar*>(1);
    // One past maxLength is the smallest length that must be refused. The result is a null
    // pointer, and data is overwritten with null too, so a caller is not left with a stale
    // address.
    EXPECT_FALSE(StringImpl::createUninitialized(StringImpl::maxLength + 1U, data));
    EXPECT_EQ(data, nullptr);
    // The largest 32-bit length: doubling it for two-byte units would wrap around in 32-bit
    // arithmetic, so the length has to be refused before any size is worked out from it.
    EXPECT_FALSE(StringImpl::createUninitialized(0xFFFFFFFFU, data));
}

TEST(StringImpl, AdoptTakesTheVectorBuffer) {
    Zarn::Vector<UChar> units;
    // A range-for over a string literal also visits its terminating zero. The test on c drops it;
    // otherwise the vector would hold eight units instead of seven.
    for (UChar c : u"adopted")
        if (c)
            units.append(c);
    // The address is noted before the adoption, because the vector is empty afterwards. Finding
    // the same address in s shows that the buffer moved and was not copied.
    const UChar* buffer = units.data();
    String s = String::adopt(units);
    EXPECT_EQ(s, "adopted");
    EXPECT_EQ(s.characters(), buffer);
    EXPECT_TRUE(units.isEmpty());

    // With room for sixteen units inside the vector object itself, a single unit needs no heap
    // buffer that could be handed over. So only the text is compared here, not the address.
    Zarn::Vector<UChar, 16> inlineUnits;
    inlineUnits.append(u'x');
    EXPECT_EQ(String::adopt(inlineUnits), "x");
}

TEST(StringImpl, RegisteredFlagIsBitOne) {
    // The flag goes from off to on and back to off. Clearing is checked as well, since a setter
    // that could only turn the bit on would pass the first two checks.
    RefPtr<StringImpl> body = StringImpl::create("atom");
    EXPECT_FALSE(body->isAtomic());
    body->setIsAtomic(true);
    EXPECT_TRUE(body->isAtomic());
    body->setIsAtomic(false);
    EXPECT_FALSE(body->isAtomic());
}

TEST(StringImpl, BytesAreUnitsNotUTF8) {
    // Read as UTF-8, C3 A9 would be the single character U+00E9 and FF would be malformed. Here
    // each byte becomes the unit of the same value, so the length stays 3. Bytes from 0x80 up must
    // not be sign-extended either, or 0xC3 would turn into 0xFFC3.
    String s("\xC3\xA9\xFF", 3);
    ASSERT_EQ(s.length(), 3U);
    EXPECT_EQ(s[0], 0xC3);
    EXPECT_EQ(s[1], 0xA9);
    EXPECT_EQ(s[2], 0xFF);
}

TEST(String, NullAndEmpty) {
    String null;
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.isEmpty());
    EXPECT_EQ(null.characters(), nullptr);
    // The cast selects the constructor that takes a C string; a null pointer there gives a null
    // String, not an empty one.
    EXPECT_TRUE(String(static_cast<const char*>(nullptr)).isNull());
    String empty("");
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    // Both count as empty, yet they are not equal: isEmpty covers null, while == keeps null and
    // empty text apart.
    EXPECT_FALSE(null == empty);
    EXPECT_TRUE(null == String());
    // Operations on a null String hand back null instead of turning it into empty text, and a
    // search simply finds nothing.
    EXPECT_TRUE(null.substring(0).isNull());
    EXPECT_TRUE(null.lower().isNull());
    EXPECT_EQ(null.find('a'), -1);
}

TEST(String, Searching) {
    // H is at 0, the second h at 7, W at 13 and the final d at 17, with a length of 18. The
    // offsets expected below follow from this.
    String s("Hello, hello World");
    EXPECT_EQ(s.find('l'), 2);
    EXPECT_EQ(s.find('l', 4), 9);
    // A negative start is treated as 0 and does not count from the end; a start past the end finds
    // nothing.
    EXPECT_EQ(s.find('l', -5), 2);
    EXPECT_EQ(s.find('l', 100), -1);
    EXPECT_EQ(s.find("hello"), 7);
    EXPECT_EQ(s.find("HELLO", 1, false), 7);
    EXPECT_EQ(s.find(String("world"), 0, false), 13);
    EXPECT_EQ(s.find(String("world")), -1);
    // An empty pattern matches right at the start offset, up to and including the length: 18 is
    // found at 18, while 19 lies past the end and gives -1.
    EXPECT_EQ(s.find(""), 0);
    EXPECT_EQ(s.find("", 18), 18);
    EXPECT_EQ(s.find("", 19), -1);
    EXPECT_EQ(s.reverseFind('l'), 16);
    // The start of a backward search is the last offset at which a match may begin, and it is
    // included: the l at 10 is found from 10.
    EXPECT_EQ(s.reverseFind('l', 10), 10);
    EXPECT_EQ(s.reverseFind('H', 0), 0);
    // A start of -1 means the end of the text, which gives 7. A start of 6 rules out the match
    // that begins at 7, so with case ignored the one at 0 is found.
    EXPECT_EQ(s.reverseFind(String("hello"), -1, false), 7);
    EXPECT_EQ(s.reverseFind(String("hello"), 6, false), 0);
    // The pattern is one unit longer than the text, so there is no offset where it could fit; the
    // length difference must not wrap around.
    EXPECT_EQ(s.reverseFind(String("Hello, hello World!")), -1);
    EXPECT_TRUE(s.contains("lo W"));
    EXPECT_TRUE(s.contains("LO w", false));
    EXPECT_FALSE(s.contains("LO w"));
    EXPECT_TRUE(s.startsWith("hello", false));
    EXPECT_FALSE(s.startsWith("hello"));
    EXPECT_TRUE(s.endsWith("World"));
    EXPECT_TRUE(s.endsWith("WORLD", false));
    EXPECT_FALSE(s.endsWith("Hello, hello World and more"));
    // Non-ASCII case-insensitive search folds too.
    EXPECT_EQ(u16(u"stra\u00DFe \u0391\u0392").find(u16(u"\u03B1\u03B2"), 0, false), 7);
    // A non-ASCII unit that folds to an ASCII letter still starts a match of an ASCII pattern.
    EXPECT_EQ(u16(u"ok \u212Aey").find("KEY", 0, false), 3);
    // The same search with a String as the pattern. U+212A is the Kelvin sign, which folds to k;
    // when case counts, it is a different unit and nothing is found.
    EXPECT_EQ(u16(u"ok \u212Aey").find(u16(u"key"), 0, false), 3);
    EXPECT_EQ(u16(u"ok \u212Aey").find(u16(u"key"), 0, true), -1);
}

TEST(String, Replace) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* expected;
    };
    // Matches are taken from left to right and do not overlap: in "aaa" the first two units become
    // b and the last a is left over. Replaced text is not searched again, so a replacement that
    // contains the pattern, as "/./" contains ".", does not lead to endless growth.
    const Case cases[] = {
        {"a-b-c", "-", "+", "a+b+c"},
        {"a-b-c", "-", "", "abc"},
        {"a-b-c", "-", "--", "a--b--c"},
        {"aaaa", "aa", "b", "bb"},
        {"aaa", "aa", "b", "ba"},
        {"abc", "", "x", "abc"}, // an empty pattern changes nothing
        {"abc", "d", "x", "abc"},
        {"abc", "abc", "", ""},
        {"", "a", "b", ""},
        {"x.y.z", ".", "/./", "x/./y/./z"},
    };
    for (const Case& c : cases) {
        String s(c.text);
        s.replace(String(c.pattern), String(c.replacement));
        EXPECT_EQ(ascii(s), c.expected) << c.text << " / " << c.pattern;
    }

    String chars("a,b,c");
    chars.replace(',', ';');
    EXPECT_EQ(chars, "a;b;c");
    chars.replace(';', String(" - "));
    EXPECT_EQ(chars, "a - b - c");
    // Offset 1 and count 3 cover the first " - ", so "a - b - c" becomes "ab - c".
    chars.replace(1, 3, String(""));
    EXPECT_EQ(chars, "ab - c");
    // An offset past the end is brought back to the length, so the text is appended.
    chars.replace(100, 5, String("!"));
    EXPECT_EQ(chars, "ab - c!");

    // Unchanged text keeps its body.
    String same("keep");
    // Kept only to compare addresses later; it holds no reference, and same keeps the body alive.
    StringImpl* body = same.impl();
    same.replace('x', 'y');
    same.replace(String(""), String("z"));
    // A null replacement leaves the text alone although the pattern occurs in it. Empty text would
    // have removed the k.
    same.replace(String("k"), String());
    EXPECT_EQ(same.impl(), body);
}

TEST(String, Split) {
    struct Case {
        const char* text;
        const char* separator;
        bool allowEmpty;
        std::vector<std::string> expected;
    };
    // With allowEmpty, n separators give n + 1 pieces: ",a,,b," has four commas and five pieces,
    // the first and last of them empty. Without it the empty pieces are dropped, so empty text
    // gives no piece at all instead of one.
    const Case cases[] = {
        {"a,b,c", ",", false, {"a", "b", "c"}},
        {",a,,b,", ",", false, {"a", "b"}},
        {",a,,b,", ",", true, {"", "a", "", "b", ""}},
        {"a::b::", "::", true, {"a", "b", ""}},
        {"", ",", false, {}},
        {"", ",", true, {""}},
        {"abc", ",", false, {"abc"}},
        {"abc", "", false, {"abc"}}, // an empty separator does not split
        {"", "", false, {}},
        {"1.2.3", ".", false, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        Zarn::Vector<String> parts;
        // An old entry that must be gone afterwards: split replaces the contents of the vector and
        // does not add to them.
        parts.append(String("stale"));
        String(c.text).split(String(c.separator), c.allowEmpty, parts);
        std::vector<std::string> got;
        for (const String& p : parts)
            got.push_back(ascii(p));
        EXPECT_EQ(got, c.expected) << c.text << " on " << c.separator;
    }
    Zarn::Vector<String> parts;
    // Without the flag empty pieces are dropped, leaving x, y and z. The two spaces in a row
    // enclose an empty piece, which makes four once it is kept.
    String("x y  z").split(' ', parts);
    ASSERT_EQ(parts.size(), 3U);
    EXPECT_EQ(parts[2], "z");
    String("x y  z").split(' ', true, parts);
    EXPECT_EQ(parts.size(), 4U);
}

TEST(String, ToIntegers) {
    struct Case {
        const char16_t* text;
        bool ok;
        int64_t value;
    };
    // A number that does not fit gives 0 and false; it is not clamped to the nearest limit. So
    // 2147483647 is read, and 2147483648 fails.
    const Case intCases[] = {
        {u"0", true, 0},
        {u"42", true, 42},
        {u"-42", true, -42},
        {u"+7", true, 7},
        {u"  12", true, 12},
        {u"\t\n 12", true, 12},
        {u"12px", true, 12}, // the number at the start; the rest is ignored
        {u"12 ", true, 12},
        {u"2147483647", true, 2147483647},
        {u"-2147483648", true, -2147483648LL},
        {u"2147483648", false, 0},
        {u"-2147483649", false, 0},
        {u"99999999999999999999", false, 0},
        {u"", false, 0},
        {u"-", false, 0},
        {u"+-1", false, 0},
        {u"x1", false, 0},
        {u"\u0661", false, 0}, // only ASCII digits count
        {u"\u3000"
         u"5",
         true, 5}, // an ideographic space is whitespace
    };
    for (const Case& c : intCases) {
        // Starts as the opposite of the expected result, so a conversion that does not write ok
        // fails the check.
        bool ok = !c.ok;
        int value = u16(c.text).toInt(&ok);
        EXPECT_EQ(ok, c.ok) << ascii(u16(c.text));
        EXPECT_EQ(value, c.value) << ascii(u16(c.text));
    }

    bool ok;
    EXPECT_EQ(String("4294967295").toUInt(&ok), 4294967295U);
    EXPECT_TRUE(ok);
    EXPECT_EQ(String("4294967296").toUInt(&ok), 0U);
    EXPECT_FALSE(ok);
    // A minus sign is refused for unsigned types; -1 does not wrap around to 4294967295.
    EXPECT_EQ(String("-1").toUInt(&ok), 0U);
    EXPECT_FALSE(ok);
    // The magnitude 9223372036854775808 is one more than the largest int64_t, so the conversion
    // can't read it as a positive int64_t and negate it afterwards.
    EXPECT_EQ(String("-9223372036854775808").toInt64(&ok), std::numeric_limits<int64_t>::min());
    EXPECT_TRUE(ok);
    EXPECT_EQ(String("18446744073709551615").toUInt64(&ok), 18446744073709551615ULL);
    EXPECT_TRUE(ok);
    EXPECT_EQ(String().toInt(&ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(String("5").toInt(), 5); // ok may be left out
}

TEST(String, ToDouble) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Stricter than the integer conversions: anything after the number, even a space, makes ok
    // false, though the value read so far is still returned. "1e" therefore gives 1 and false.
    // Overflow to infinity and underflow to 0 count as success.
    const Case cases[] = {
        {"0", true, 0},
        {"1.5", true, 1.5},
        {"-0.25", true, -0.25},
        {"+3", true, 3},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"1e3", true, 1000},
        {"1E-2", true, 0.01},
        {"  2.5", true, 2.5},
        {"2.5 ", false, 2.5}, // the value read, but something follows it
        {"2.5px", false, 2.5},
        {"1e", false, 1},
        {"1e+", false, 1},
        {"", false, 0},
        {".", false, 0},
        {"-", false, 0},
        {"abc", false, 0},
        {"0x10", false, 0}, // no hexadecimal
        {"inf", false, 0},  // no infinity or NaN spellings
        {"nan", false, 0},
        {"1e400", true, std::numeric_limits<double>::infinity()},
        {"1e-400", true, 0},
        {"0.1", true, 0.1},
        {"123456789012345678901234567890", true, 123456789012345678901234567890.0},
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        double value = String(c.text).toDouble(&ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        // Compared exactly, without a tolerance: the parser must round to the same double as the
        // compiler does for the literal, which matters for 0.1 and the thirty-digit number.
        EXPECT_EQ(value, c.value) << c.text;
    }
    bool ok;
    // 1e39 fits a double but is above the largest float, about 3.4e38, so it becomes infinity in
    // toFloat.
    EXPECT_EQ(String("1e39").toFloat(&ok), std::numeric_limits<float>::infinity());
    EXPECT_EQ(String("0.5").toFloat(&ok), 0.5f);
    EXPECT_TRUE(ok);
    // A long number still parses (the digits do not fit the small buffer).
    EXPECT_EQ(String(std::string(200, '1').c_str()).toDouble(&ok), 1.1111111111111112e199);
    EXPECT_TRUE(ok);
}

TEST(String, CaseMapping) {
    EXPECT_EQ(String("MiXeD 123").lower(), "mixed 123");
    EXPECT_EQ(String("MiXeD 123").upper(), "MIXED 123");
    EXPECT_EQ(String("MiXeD").foldCase(), "mixed");
    EXPECT_EQ(u16(u"\u00C9COLE").lower(), u16(u"\u00E9cole"));
    EXPECT_EQ(u16(u"stra\u00DFe").upper(), "STRASSE");             // grows by one unit
    EXPECT_EQ(u16(u"\u0391\u03A3").lower(), u16(u"\u03B1\u03C2")); // final sigma in context
    // Folding can lengthen the text just as upper does: the sharp s becomes ss, so six units turn
    // into seven.
    EXPECT_EQ(u16(u"Stra\u00DFe").foldCase(), "strasse");
    // These letters lie outside the BMP and take two units each. A mapping that went unit by unit
    // would see only surrogates and change nothing.
    EXPECT_EQ(u16(u"\U00010400").lower(), u16(u"\U00010428"));
    // Unchanged text keeps its body.
    String lower("already lower");
    EXPECT_EQ(lower.lower().impl(), lower.impl());
    String accented = u16(u"\u00E9t\u00E9");
    // Tested apart from the ASCII text, since a shortcut for ASCII alone would satisfy the check
    // above.
    EXPECT_EQ(accented.lower().impl(), accented.impl());
}

TEST(String, WhiteSpace) {
    struct Case {
        const char16_t* text;
        const char16_t* stripped;
        const char16_t* simplified;
    };
    // Stripping touches only the two ends, while simplifying also turns each inner run into one
    // space: "\ta\n\nb\r\n" strips to "a\n\nb" and simplifies to "a b".
    const Case cases[] = {
        {u"", u"", u""},
        {u"   ", u"", u""},
        {u"a", u"a", u"a"},
        {u"  a b  ", u"a b", u"a b"},
        {u"\ta\n\nb\r\n", u"a\n\nb", u"a b"},
        {u"a  b", u"a  b", u"a b"},
        {u"\u3000a\u2003b\u3000", u"a\u2003b", u"a b"},         // ideographic and em spaces
        {u"\u00A0a\u00A0", u"\u00A0a\u00A0", u"\u00A0a\u00A0"}, // no-break space is not
    };
    for (const Case& c : cases) {
        String s = u16(c.text);
        EXPECT_EQ(s.stripWhiteSpace(), u16(c.stripped)) << ascii(s);
        // Works on the same s as the line before, so stripWhiteSpace must return its result and
        // leave s as it was.
        EXPECT_EQ(s.simplifyWhiteSpace(), u16(c.simplified)) << ascii(s);
    }
    String clean("a b c");
    // Single spaces between words are already in simplified form, so both calls must return the
    // same body and not an equal copy.
    EXPECT_EQ(clean.stripWhiteSpace().impl(), clean.impl());
    EXPECT_EQ(clean.simplifyWhiteSpace().impl(), clean.impl());
    EXPECT_TRUE(String(" \t\n").containsOnlyWhitespace());
    EXPECT_FALSE(String(" x ").containsOnlyWhitespace());
}

TEST(String, Comparison) {
    EXPECT_TRUE(equal(String("abc"), String("abc")));
    EXPECT_FALSE(equal(String("abc"), String("abd")));
    EXPECT_FALSE(equal(String("abc"), String("ab")));
    EXPECT_TRUE(String("abc") == "abc");
    EXPECT_FALSE(String("abc") == "ab");
    EXPECT_FALSE(String("ab") == "abc");
    EXPECT_FALSE(String("a\0b", 3) == "a"); // a NUL unit does not end the text
    EXPECT_FALSE(String() == "");
    // Null equals null even across types, while a null String and "" stay different, as the line
    // before shows.
    EXPECT_TRUE(equal(String().impl(), static_cast<const char*>(nullptr)));
    EXPECT_TRUE(equalIgnoringCase(String("Content-Length"), "content-LENGTH"));
    EXPECT_TRUE(equalIgnoringCase(u16(u"\u00C9t\u00C9"), u16(u"\u00E9T\u00E9")));
    // The byte E9 is taken as the unit U+00E9, the small form of U+00C9; as UTF-8 it would be
    // malformed.
    EXPECT_TRUE(equalIgnoringCase(u16(u"\u00C9"), "\xE9"));
    EXPECT_FALSE(equalIgnoringCase(String("abc"), "abcd"));
    EXPECT_FALSE(equalIgnoringCase(String(), ""));

    // Code point order puts supplementary characters after all of the BMP, unlike unit order.
    EXPECT_LT(codePointCompare(u16(u"\uFFFF"), u16(u"\U00010000")), 0);
    // The first differing unit decides, whatever the lengths; only when one text is a prefix of
    // the other does the shorter one come first.
    EXPECT_GT(codePointCompare(String("b"), String("abc")), 0);
    EXPECT_LT(codePointCompare(String("ab"), String("abc")), 0);
    // Ordering treats null and empty text as the same, unlike ==, so a result of 0 does not prove
    // that two Strings are equal.
    EXPECT_EQ(codePointCompare(String(), String("")), 0);
    EXPECT_LT(codePointCompare(String(), String("a")), 0);
    EXPECT_TRUE(String("a") < String("b"));
}

TEST(String, BuildingText) {
    EXPECT_EQ(String("ab") + String("cd"), "abcd");
    EXPECT_EQ(String("ab") + "cd", "abcd");
    EXPECT_EQ("ab" + String("cd"), "abcd");
    // The sum is null only if both sides are null; one empty operand is enough to make it empty
    // text.
    EXPECT_TRUE((String() + String()).isNull());
    EXPECT_FALSE((String() + String("")).isNull());
    String shared("shared");
    // Adding nothing must return the body of the other operand and not build a new one.
    EXPECT_EQ((shared + String("")).impl(), shared.impl());

    // Starts out null, so the first append has to cope with a String that has no body yet.
    String s;
    s.append(String("ab"));
    s.append('c');
    s.append(UChar(0x00E9));
    s.append(u16(u"\U0001F600"));
    EXPECT_EQ(s, u16(u"abc\u00E9\U0001F600"));
    s.insert(String("X"), 1);
    EXPECT_EQ(s.left(4), "aXbc");
    s.insert(String("<"), 0);
    // Past the end, insert appends. In the same way, remove(5) below does nothing once the text is
    // only two units long.
    s.insert(String(">"), 1000);
    EXPECT_EQ(s.right(1), ">");
    EXPECT_EQ(s.left(3), "<aX");
    // Takes two units from offset 1, the a and the X, so "<aXbc" becomes "<bc" with the rest
    // following.
    s.remove(1, 2);
    EXPECT_EQ(s.left(3), "<bc");
    s.truncate(2);
    EXPECT_EQ(s, "<b");
    s.remove(5);
    EXPECT_EQ(s, "<b");
    EXPECT_EQ(String("abcdef").substring(2, 3), "cde");
    // The count is cut to what is left: from offset 4 only two of the requested 100 units exist.
    EXPECT_EQ(String("abcdef").substring(4, 100), "ef");
    String whole("abcdef");
    EXPECT_EQ(whole.substring(0).impl(), whole.impl());

    String original("copy me");
    String copy = original.copy();
    EXPECT_EQ(copy, original);
    EXPECT_NE(copy.impl(), original.impl());
    // Empty text as well: a copy crosses threads and must not share the process-wide empty
    // body, whose count is not atomic.
    String emptyCopy = String("").copy();
    EXPECT_TRUE(emptyCopy.isEmpty());
    EXPECT_FALSE(emptyCopy.isNull());
    EXPECT_NE(emptyCopy.impl(), StringImpl::empty());
    // The new String must be the sole owner of its body, so that no other thread changes the same
    // count.
    EXPECT_TRUE(emptyCopy.impl()->hasOneRef());
    EXPECT_TRUE(String().copy().isNull());
}

TEST(String, Numbers) {
    EXPECT_EQ(String::number(0), "0");
    // Written as a subtraction because 2147483648 does not fit an int; the plain literal with a
    // minus sign would have a wider type and pick another overload. The 64-bit minimum below is
    // built the same way.
    EXPECT_EQ(String::number(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(String::number(4294967295U), "4294967295");
    EXPECT_EQ(String::number(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(String::number(18446744073709551615ULL), "18446744073709551615");
    // Doubles print without the long tail of their binary value, a whole number has no decimal
    // point, and 1e21 appears with an exponent.
    EXPECT_EQ(String::number(0.1), "0.1");
    EXPECT_EQ(String::number(-2.5), "-2.5");
    EXPECT_EQ(String::number(1e21), "1e+21");
    EXPECT_EQ(String::number(100.0), "100");
    EXPECT_EQ(String::format("U+%04X", 0xE9), "U+00E9");
    EXPECT_EQ(String::format("%s=%d", "key", 7), "key=7");
    // Longer than the stack buffer.
    std::string longText(500, 'z');
    // 500 letters and the exclamation mark make 501, so the output may not be cut at the size of a
    // fixed buffer.
    EXPECT_EQ(String::format("%s!", longText.c_str()).length(), 501U);
}

TEST(String, ScriptStringConversion) {
    String s = u16(u"script \u00E9");
    Qvl::UString script = s;
    // Seven units for "script " and one for the accented letter: the size counts units, not UTF-8
    // bytes.
    EXPECT_EQ(script.size(), 8);
    EXPECT_EQ(String(script), s);
    // Null has to stay null in both directions, and empty script text must not turn into null on
    // the way.
    EXPECT_TRUE(static_cast<Qvl::UString>(String()).isNull());
    EXPECT_TRUE(String(Qvl::UString()).isNull());
    EXPECT_FALSE(String(Qvl::UString("")).isNull());
    // The conversion must take just the three units of the substring and nothing of the text it
    // was cut from.
    EXPECT_EQ(String(Qvl::UString("abcdef").substr(2, 3)), "cde");
}

} // namespace

namespace {

TEST(String, UTF8AndLatin1Bytes) {
    String text = u16(u"a\u00E9\u20AC\U0001F600");
    CString utf8 = text.utf8();
    // The four characters need 1, 2, 3 and 4 bytes. The pair of units for U+1F600 has to be joined
    // first, since encoding each half alone would give two three-byte sequences.
    EXPECT_EQ(std::string(utf8.data(), utf8.length()), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(String::fromUTF8(utf8.data(), utf8.length()), text);
    EXPECT_EQ(std::string(u16(u"x\xD800y").utf8().data()), "x\xEF\xBF\xBDy");
    // One byte per unit: the euro sign and both halves of the pair each become '?'.
    EXPECT_EQ(std::string(text.latin1().data()), "a\xE9???");
    // Null text gives a null data pointer, so callers have to allow for it before using the bytes
    // as a C string.
    EXPECT_EQ(String().utf8().data(), nullptr);
    EXPECT_EQ(String("").utf8().length(), 0U);
}

} // namespace
