// UTF-8 in and out, checked against ICU's converters as the oracle: every one- and two-byte
// input, every lead byte with every second byte and a spread of further bytes, and every code
// point on the way out.
#include "core/platform/text/UTF8.h"
#include "core/platform/text/String.h"

#include <gtest/gtest.h>

#include <unicode/ustring.h>

#include <string>
#include <vector>

using namespace Tessaron;
// ICU declares its own UChar at global scope.
using Unit = Tessaron::UChar;

namespace {

// ICU's strict decoding: null when the bytes are not well-formed UTF-8.
bool icuDecode(const std::string& bytes, std::vector<Unit>& units) {
    // ICU functions return at once if the status already holds a failure, so it has to be set to
    // success before the call.
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // UTF-8 does not decode to more units than it has bytes, so the byte count is enough room. The
    // extra unit takes the terminator and keeps the buffer from being empty for empty input.
    std::vector<::UChar> buffer(bytes.size() + 1);
    u_strFromUTF8(buffer.data(), static_cast<int32_t>(buffer.size()), &length, bytes.data(),
                  static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return false;
    units.assign(buffer.begin(), buffer.begin() + length);
    return true;
}

// The ASSERT macros return from this function only, so after a failure the calling loop goes on to
// the next input. A null String means that the bytes were refused, and that verdict is compared
// before any unit.
void expectDecodesLikeICU(const std::string& bytes) {
    std::vector<Unit> expected;
    bool valid = icuDecode(bytes, expected);
    String s = String::fromUTF8(bytes.data(), bytes.size());
    ASSERT_EQ(!s.isNull(), valid) << testing::PrintToString(bytes);
    if (valid) {
        // Must come before the loop, which runs to the length of s and would otherwise index past
        // the end of expected.
        ASSERT_EQ(s.length(), expected.size());
        for (unsigned i = 0; i < s.length(); ++i)
            ASSERT_EQ(s[i], expected[i]);
    }
}

TEST(UTF8, DecodingAgreesWithICUOnEveryShortInput) {
    for (int a = 0; a < 256; ++a) {
        expectDecodesLikeICU(std::string(1, char(a)));
        for (int b = 0; b < 256; ++b)
            expectDecodesLikeICU(std::string{char(a), char(b)});
    }
}

TEST(UTF8, DecodingAgreesWithICUOnLongerSequences) {
    // The values lie on both sides of the limits that matter: 80 and BF bound the continuation
    // bytes, while 8F/90 and 9F/A0 are where E0, ED, F0 and F4 restrict the byte after them. ASCII
    // and lead bytes stand for sequences broken off early.
    const unsigned char tails[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                                   0xA0, 0xBF, 0xC0, 0xC2, 0xE0, 0xF0, 0xFF};
    for (int lead = 0xC0; lead < 256; ++lead) {
        for (int second = 0; second < 256; ++second) {
            for (unsigned char third : tails) {
                expectDecodesLikeICU(std::string{char(lead), char(second), char(third)});
                // Each three-byte input is also tried with 14 fourth bytes, so 64 leads, 256
                // second bytes and 14 third bytes give about 3.4 million inputs.
                for (unsigned char fourth : tails)
                    expectDecodesLikeICU(
                        std::string{char(lead), char(second), char(third), char(fourth)});
            }
        }
    }
}

TEST(UTF8, NamedFaults) {
    struct Case {
        const char* name;
        // A std::string and not a C string, so that the case holding a single zero byte keeps its
        // length of 1.
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"NUL byte", std::string(1, '\0'), true},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong NUL", "\xC0\x80", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"overlong four bytes", "\xF0\x80\x80\xAF", false},
        {"encoded lead surrogate", "\xED\xA0\x80", false},
        {"encoded surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", false},
        {"truncated at end", "ab\xE2\x82", false},
        {"lone continuation", "\x80", false},
        {"five-byte form", "\xF8\x88\x80\x80\x80", false},
        {"euro sign", "\xE2\x82\xAC", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The verdict in the table is checked without ICU; the call after it then compares the
        // decoded units as well.
        EXPECT_EQ(String::fromUTF8(c.bytes.data(), c.bytes.size()).isNull(), !c.valid);
        expectDecodesLikeICU(c.bytes);
    }
    // A null pointer gives a null String even with length 0, while empty text is valid and gives
    // an empty one.
    EXPECT_TRUE(String::fromUTF8(nullptr, 0).isNull());
    EXPECT_TRUE(String::fromUTF8(static_cast<const char*>(nullptr)).isNull());
    EXPECT_FALSE(String::fromUTF8("").isNull());
}

std::string encode(const std::vector<Unit>& units) {
    // The length is measured first and the buffer made exactly that large, because encodeUTF8 is
    // given no limit. The returned end pointer must meet the end of the buffer, which shows that
    // measuring and writing agree.
    std::string bytes(Unicode::utf8LengthOfUTF16(units.data(), units.size()), '\0');
    char* end = Unicode::encodeUTF8(units.data(), units.size(), bytes.data());
    EXPECT_EQ(end, bytes.data() + bytes.size());
    return bytes;
}

std::string icuEncode(const std::vector<Unit>& units) {
    UErrorCode status = U_ZERO_ERROR;
    // Three bytes for each unit is the worst case: a BMP unit takes at most three, and a surrogate
    // pair takes four for two units.
    std::string bytes(units.size() * 3 + 1, '\0');
    int32_t length = 0;
    u_strToUTF8WithSub(bytes.data(), static_cast<int32_t>(bytes.size()), &length,
                       reinterpret_cast<const ::UChar*>(units.data()),
                       static_cast<int32_t>(units.size()), 0xFFFD, nullptr, &status);
    EXPECT_TRUE(U_SUCCESS(status));
    bytes.resize(length);
    return bytes;
}

TEST(UTF8, EveryCodePointRoundTrips) {
    for (int32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are not characters and have no valid UTF-8 form, so they can't make the round
        // trip.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::vector<Unit> units;
        if (c < 0x10000) {
            units.push_back(static_cast<Unit>(c));
        } else {
            // 0xD7C0 is 0xD800 less 0x10000 >> 10, so the subtraction of 0x10000 is already
            // included. For U+1F600, c >> 10 is 0x7D, giving D83D, and the low ten bits are 0x200,
            // giving DE00.
            units.push_back(static_cast<Unit>(0xD7C0 + (c >> 10)));
            units.push_back(static_cast<Unit>(0xDC00 | (c & 0x3FF)));
        }
        std::string bytes = encode(units);
        // Compared with ICU before decoding back, since an encoder and a decoder that share the
        // same mistake would still complete the round trip.
        ASSERT_EQ(bytes, icuEncode(units)) << std::hex << c;
        String back = String::fromUTF8(bytes.data(), bytes.size());
        ASSERT_EQ(back.length(), units.size()) << std::hex << c;
        for (unsigned i = 0; i < units.size(); ++i)
            ASSERT_EQ(back[i], units[i]);
    }
}

TEST(UTF8, LoneSurrogatesEncodeAsReplacementCharacter) {
    const std::vector<std::vector<Unit>> cases = {
        {0xD800},                   // lead at the end
        {0xDC00, 'a'},              // trail first
        {0xD83D, 'x', 0xDE00},      // pair split by another unit
        {0xDE00, 0xD83D},           // pair in the wrong order
        {'a', 0xD83D, 0xDE00, 'b'}, // a real pair between ASCII
    };
    for (const auto& units : cases)
        EXPECT_EQ(encode(units), icuEncode(units));
    // Spelled out as bytes, so this one result does not rest on ICU's substitution.
    EXPECT_EQ(encode({0xD800}), "\xEF\xBF\xBD");
}

} // namespace
