// Outside text on the terminal: the escaping itself, checked against glibc's UTF-8 decoder and
// character classes, and the demo run on files that carry terminal escapes in their names and
// contents.

#include "demo/VisibleText.h"
#include "tests/examples/demo/DemoRunner.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <fstream>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

// A cookie transcript, a text and file names that would retitle the terminal, clear it or
// ring its bell: the demo's whole output holds no ESC, BEL or CSI, and shows each escaped.
TEST(VisibleText, DemoPrintsNoTerminalEscapeFromAFile) {
    char folder[] = "/tmp/velmora-visible-text-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    const std::string scratch = folder;
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(scratch + "/" + name, std::ios::binary) << bytes;
    };
    write("t.cookies", "response https://a.example/\n"
                       "Set-Cookie: a=\033]0;title\007\n"
                       "Set-Cookie: \033[31mred=\xC2\x9B"
                       "1m; Path=/\x07\n"
                       "request https://a.example/\x1B[2J\n");
    write("first-line.txt", "\033]0;title\007 and a bell\007\nsecond line\n");
    write("name\033[2J.txt", "a text");
    write("gone\033]0;x\007.png", ""); // empty, so skipped with its name
    std::string command = "cd '" + scratch +
                          "' && timeout 120 '" VELMORA_DEMO_PROGRAM
                          "' t.cookies first-line.txt \"$(printf 'name\\033[2J.txt')\" "
                          "\"$(printf 'gone\\033]0;x\\007.png')\" "
                          "\"$(printf 'missing\\033[2J.txt')\" >out.txt 2>&1";
    int status = std::system(command.c_str());
    std::string out = DemoRunning::readWhole(scratch + "/out.txt");
    std::string charsets = DemoRunning::readWhole(scratch + "/demo-out/charsets.txt");
    EXPECT_EQ(std::system(("rm -rf '" + scratch + "'").c_str()), 0);
    // The list of texts keeps one line a text, whatever a name holds.
    EXPECT_EQ(charsets.find('\x1B'), std::string::npos) << charsets;
    EXPECT_EQ(std::count(charsets.begin(), charsets.end(), '\n'), 2) << charsets;
    EXPECT_NE(charsets.find("name\\x1B[2J.txt: "), std::string::npos) << charsets;
    // A file that cannot be read fails the run; no more went wrong.
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;

    EXPECT_EQ(out.find('\x1B'), std::string::npos) << out;
    EXPECT_EQ(out.find('\x07'), std::string::npos) << out;
    EXPECT_EQ(out.find("\xC2\x9B"), std::string::npos) << out;
    for (const char* shown :
         {"Set-Cookie: a=\\x1B]0;title\\a", "a=\\x1B]0  domain .a.example",
          "\\x1B[31mred=\\u009B1m  domain .a.example, path /\\a,",
          "request to https://a.example/\\x1B[2J", "\"\\x1B]0;title\\a and a bell\\a\"",
          "\nname\\x1B[2J.txt  ", "gone\\x1B]0;x\\a.png", "missing\\x1B[2J.txt"})
        EXPECT_NE(out.find(shown), std::string::npos) << shown;
}

} // namespace
