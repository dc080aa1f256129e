// Outside text on the terminal: the escaping, checked against glibc's UTF-8 decoder and
// character classes.

#include "demo/VisibleText.h"

#include <clocale>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <gtest/gtest.h>
#include <string>

namespace {

using Demo::visibleText;

TEST(VisibleText, EscapesControlsAndBadBytesAndKeepsTheRest) {
    const struct {
        std::string bytes, shown;
    } cases[] = {
        {"plain a\\b ~", "plain a\\b ~"},
        {"caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80", // é, two ideographs, an emoji
         "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"},
        {"\033]0;title\007", "\\x1B]0;title\\a"},
        {"\033[2J\033[H", "\\x1B[2J\\x1B[H"},
        {"a\tb\nc\rd\be\vf\fg", "a\\tb\\nc\\rd\\be\\vf\\fg"},
        {std::string("\0\x01\x1F\x7F", 4), "\\x00\\x01\\x1F\\x7F"},
        {"\xC2\x9B"
         "2J \xC2\x85 \xC2\xA0",
         "\\u009B2J \\u0085 \xC2\xA0"}, // CSI, NEL; no-break space
        {"\xE2\x80\xA8\xE2\x80\xA9", "\\u2028\\u2029"},
        {"\x80 \xFF \xC0\xAF", "\\x80 \\xFF \\xC0\\xAF"}, // stray, never used, overlong
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},              // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},     // past U+10FFFF
        {"\xE6\x97", "\\xE6\\x97"},                       // cut at the end
        {"\xE6"
         "A\xC3",
         "\\xE6A\\xC3"}, // cut before a character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visibleText(c.bytes), c.shown);
        // What it shows is itself shown as it is.
        EXPECT_EQ(visibleText(c.shown), c.shown);
    }
}

// Every text of one or two bytes, and every three-byte one: it stays as it is exactly when
// glibc reads it as UTF-8 characters none of which is a control character.
TEST(VisibleText, KeepsWhatGlibcCallsPrintableUTF8) {
    ASSERT_TRUE(setlocale(LC_CTYPE, "C.UTF-8"));
    auto printableUTF8 = [](const std::string& bytes) {
        mbstate_t state = {};
        for (size_t at = 0; at < bytes.size();) {
            wchar_t character = 0;
            size_t used = mbrtowc(&character, bytes.data() + at, bytes.size() - at, &state);
            if (used == 0)
                used = 1; // a NUL
            else if (used > bytes.size() - at)
                return false;
            if (iswcntrl(static_cast<wint_t>(character)))
                return false;
            at += used;
        }
        return true;
    };
    auto check = [&](const std::string& bytes) {
        bool kept = visibleText(bytes) == bytes;
        if (kept != printableUTF8(bytes)) {
            ADD_FAILURE() << "kept " << kept << " for " << visibleText(bytes);
            return false;
        }
        return true;
    };
    for (int first = 0; first < 256; ++first) {
        std::string one(1, static_cast<char>(first));
        if (!check(one))
            return;
        for (int second = 0; second < 256; ++second) {
            if (!check(one + static_cast<char>(second)))
                return;
            // Three bytes only after a three-byte lead, where the overlong forms and the
            // surrogates lie.
            for (int third = 0; first >= 0xE0 && first < 0xF0 && third < 256; ++third) {
                if (!check(one + static_cast<char>(second) + static_cast<char>(third)))
                    return;
            }
        }
    }
    setlocale(LC_CTYPE, "C");
}

} // namespace
