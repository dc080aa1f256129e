/*
 * Checks how deprecatedParseURL strips the url( ) wrapper, quotes, surrounding blanks and control
 * units from a string. Fixed rows pin the edge cases, and long inputs are compared with a separate
 * model. Both tests convert between UTF-16 strings and String on the way in and out.
 */
#include "document/style/CSSHelper.h"

#include "tests/support/TestStrings.h"
#include "tests/support/URLCleanupModel.h"

#include <gtest/gtest.h>

#include <string>

namespace Tessaron {
namespace {

// Passes the length explicitly, so a zero unit inside the text survives the conversion.
String fromUTF16(const std::u16string& text) {
    return String(reinterpret_cast<const UChar*>(text.data()), static_cast<unsigned>(text.size()));
}

std::u16string toUTF16(const String& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.characters()), text.length());
}

TEST(URLCleanupTest, Rows) {
    // Stripping happens once, from the outside in: "' ' '" loses its outer quotes, then the
    // blanks, and the single quote left over stays. Low control units are trimmed at the ends, but
    // inside the text 0x0E and 0x1F remain while tab, line feed, carriage return and zero are
    // dropped.
    struct Case {
        std::u16string input;
        std::u16string expected;
    } cases[] = {
        {u"", u""},
        {u"   ", u""},
        {u"  url( 'a b' )  ", u"a b"},
        {u"URL(x)", u"x"},
        {u"uRl(\"x\")", u"x"},
        {u"url(x", u"url(x"},
        {u"url()", u""},
        {u"url( )", u""},
        {u"url('a')x", u"url('a')x"},
        {u"(url(x))", u"(url(x))"},
        {u"    ab", u"ab"},
        {u"a\tb\nc\rd", u"abcd"},
        {std::u16string(u"a\0b", 3), u"ab"},
        {u"a\x0D\x0E"
         u"b",
         u"a\x0E"
         u"b"},
        {u"a\x1F b", u"a\x1F b"},
        {u"'a\"", u"'a\""},
        {u"\"a\"", u"a"},
        {u"''", u""},
        {u"'", u"'"},
        {u"' ' '", u"'"},
        {u"url( ' a ' )", u"a"},
        {u"\x01url(x)\x1F", u"x"},
        {u"xurl(y)", u"xurl(y)"},
    };
    for (const Case& c : cases) {
        String result = deprecatedParseURL(fromUTF16(c.input));
        // Empty input must come back empty but not null; null is kept for null input.
        EXPECT_FALSE(result.isNull());
        EXPECT_EQ(c.expected, toUTF16(result)) << TestStrings::utf8(fromUTF16(c.input));
    }
    EXPECT_TRUE(deprecatedParseURL(String()).isNull());
}

// Ranges around the stack buffer's length, with units to drop at both ends of the copy.
TEST(URLCleanupTest, LongRangesMatchTheModel) {
    for (size_t length : {2047u, 2048u, 2049u, 5000u}) {
        std::u16string text = u" url('";
        // Every seventh unit is a tab to be dropped. For length 2048 the last index is 2047, and
        // 2047 % 7 is 3, so that range ends in a tab.
        for (size_t i = 0; i < length; ++i)
            text.push_back(i % 7 == 3 ? u'\t' : static_cast<char16_t>(u'a' + i % 26));
        text += u"') ";
        std::u16string expected = URLCleanupModel::clean(text);
        EXPECT_EQ(expected, toUTF16(deprecatedParseURL(fromUTF16(text)))) << length;
    }
}

} // namespace
} // namespace Tessaron
