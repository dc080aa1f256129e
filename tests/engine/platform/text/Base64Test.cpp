// Base64 against coreutils base64 and Python's base64 module, and the lenient decoding rules.
#include "platform/text/Base64.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using Tessaron::base64Decode;
using Tessaron::base64Encode;

namespace {

Zarn::Vector<char> vectorOf(const std::string& s) {
    Zarn::Vector<char> v;
    v.append(s.data(), s.size());
    return v;
}

std::string stringOf(const Zarn::Vector<char>& v) {
    // An empty vector may have a null data(), so "" takes its place.
    return std::string(v.data() ? v.data() : "", v.size());
}

std::string encode(const std::string& bytes, bool insertLFs) {
    Zarn::Vector<char> out;
    base64Encode(vectorOf(bytes), out, insertLFs);
    return stringOf(out);
}

// The decoded bytes, or "<fail>".
std::string decode(const std::string& text) {
    Zarn::Vector<char> out;
    // Leftover content shows whether decoding replaces the output or merely appends to it.
    out.append("stale", 5);
    if (!base64Decode(text.data(), static_cast<unsigned>(text.size()), out))
        return "<fail>";
    return stringOf(out);
}

std::string randomBytes(size_t size, unsigned seed) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// Runs a shell command with the given bytes on its standard input and returns its output.
std::string run(const std::string& command, const std::string& input) {
    // mkstemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char path[] = "/tmp/base64test-XXXXXX";
    int fd = mkstemp(path);
    EXPECT_NE(fd, -1);
    EXPECT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(fd);
    std::string output;
    // popen in read mode carries just the output, so the input comes from the file, complete and
    // closed before the command starts.
    FILE* pipe = popen((command + " < " + path).c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    char buffer[65536];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), pipe)))
        output.append(buffer, count);
    // pclose waits for the command and returns its exit status. The file is removed after that,
    // when nothing reads it any longer.
    EXPECT_EQ(pclose(pipe), 0) << command;
    unlink(path);
    return output;
}

std::string withoutFinalNewline(std::string s) {
    // Removes at most one line feed: base64 -w 76 ends its output with one, while -w 0 adds none
    // and passes through unchanged.
    if (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

TEST(Base64, EncodingMatchesPython) {
    // Every size up to four lines, each as one hex line for a single Python run.
    std::vector<std::string> inputs;
    std::string hexLines;
    // A full line is 57 bytes, as 57 / 3 = 19 groups of 4 digits make 76. Sizes 0 to 231 thus
    // reach each line end with 0, 1 and 2 bytes left over.
    for (size_t size = 0; size <= 4 * 57 + 3; ++size) {
        inputs.push_back(randomBytes(size, static_cast<unsigned>(size)));
        char hex[3];
        // Read as unsigned, so that bytes past 0x7F print as two hex digits and fit the buffer
        // with its NUL.
        for (unsigned char c : inputs.back()) {
            std::snprintf(hex, sizeof(hex), "%02x", c);
            hexLines += hex;
        }
        hexLines += "\n";
    }
    // One result per input: the text with line breaks, a tab, the text without.
    std::string script = "import base64,sys\n"
                         "for l in sys.stdin.read().split('\\n')[:-1]:\n"
                         "  b=bytes.fromhex(l)\n"
                         "  print(base64.encodebytes(b).decode().rstrip('\\n').replace('\\n','|'),"
                         " base64.b64encode(b).decode(), sep='\\t')\n";
    // The script sits in double quotes for the shell, so it must not contain any itself; its
    // backslash-n pairs reach Python unchanged.
    std::istringstream results(run("python3 -c \"" + script + "\"", hexLines));
    for (const std::string& bytes : inputs) {
        std::string line;
        ASSERT_TRUE(std::getline(results, line));
        size_t tab = line.find('\t');
        std::string lines = line.substr(0, tab);
        // Python put a bar for each line feed to keep one result per line; a bar is no base64
        // digit, so turning it back is unambiguous.
        for (char& c : lines)
            c = c == '|' ? '\n' : c;
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(encode(bytes, true), lines);
        EXPECT_EQ(encode(bytes, false), line.substr(tab + 1));
        EXPECT_EQ(decode(lines), bytes.empty() ? "" : bytes);
    }
}

TEST(Base64, EncodingMatchesCoreutils) {
    // 56, 57 and 58 lie around the end of the first line, 114 and 115 around the end of the
    // second.
    for (size_t size : {1, 2, 3, 56, 57, 58, 114, 115, 1000, 65536 + 7}) {
        std::string bytes = randomBytes(size, 1000 + static_cast<unsigned>(size));
        SCOPED_TRACE(size);
        EXPECT_EQ(encode(bytes, true), withoutFinalNewline(run("base64 -w 76", bytes)));
        EXPECT_EQ(encode(bytes, false), withoutFinalNewline(run("base64 -w 0", bytes)));
    }
}

TEST(Base64, LineFeedsOnlyBetweenFullLines) {
    std::string oneLine = encode(std::string(57, 'x'), true);
    EXPECT_EQ(oneLine.size(), 76U);
    EXPECT_EQ(oneLine.find('\n'), std::string::npos);

    std::string twoLines = encode(std::string(58, 'x'), true);
    // 58 bytes make 20 groups, so 80 digits plus one line feed. The last group holds a single byte
    // and ends in padding.
    EXPECT_EQ(twoLines.size(), 81U);
    EXPECT_EQ(twoLines.find('\n'), 76U);
    EXPECT_EQ(twoLines.back(), '=');

    // 114 bytes fill two lines exactly: one line feed, none at the end.
    std::string exact = encode(std::string(114, 'x'), true);
    // 38 groups give 152 digits, plus the one line feed.
    EXPECT_EQ(exact.size(), 153U);
    EXPECT_EQ(exact.rfind('\n'), 76U);
}

TEST(Base64, PaddingOfShortGroups) {
    EXPECT_EQ(encode("", true), "");
    // M is 0x4D: its upper six bits are 19, T, and the lower two followed by four zero bits are
    // 16, Q.
    EXPECT_EQ(encode("M", false), "TQ==");
    EXPECT_EQ(encode("Ma", false), "TWE=");
    EXPECT_EQ(encode("Man", false), "TWFu");
    // High bytes must be handled as unsigned: these bits split into 63, 63, 58 and 0.
    EXPECT_EQ(encode("\xFF\xFE\x80", false), "//6A");
}

TEST(Base64, EncodingIntoItsOwnInput) {
    Zarn::Vector<char> v = vectorOf("Man");
    // Source and result are one vector, so the input must be read in full before its storage is
    // overwritten or released.
    base64Encode(v, v);
    EXPECT_EQ(stringOf(v), "TWFu");
    ASSERT_TRUE(base64Decode(v, v));
    EXPECT_EQ(stringOf(v), "Man");

    // Text that lies in the output's own storage.
    Zarn::Vector<char> w = vectorOf("xxTWFuIGlzIGRpc3Rpbmd1aXNoZWQ=");
    // The input points into storage that the result replaces: 28 characters from offset 2 become
    // 20 bytes.
    ASSERT_TRUE(base64Decode(w.data() + 2, static_cast<unsigned>(w.size() - 2), w));
    EXPECT_EQ(stringOf(w), "Man is distinguished");
}

TEST(Base64, DecodingSkipsWhatIsNotBase64LikeCoreutils) {
    // 3000 is a multiple of 3, so the text has no padding and noise can fall only among digits and
    // line feeds.
    std::string bytes = randomBytes(3000, 99);
    std::string text = encode(bytes, true);
    // Spaces, tabs, carriage returns, punctuation and bytes past 0x7F between the digits.
    std::string noisy;
    std::mt19937 random(5);
    const char noise[] = {' ', '\t', '\r', '\n', '*', '-', '\x80', '\xC3', '\xFF', '.'};
    for (char c : text) {
        noisy += c;
        if (random() % 4 == 0)
            noisy += noise[random() % sizeof(noise)];
    }
    // Confirms with the reference tool that the noisy text still holds the same bytes before the
    // decoder is judged on it.
    EXPECT_EQ(run("base64 -d -i", noisy), bytes);
    EXPECT_EQ(decode(noisy), bytes);
}

TEST(Base64, LenientDecodingRules) {
    // Two or three digits left after the full groups give one or two bytes, with or without
    // padding. One digit left holds six bits, less than a byte, and fails the whole text: QUJDR
    // fails though QUJD gives ABC. Empty text succeeds, but text that has characters and no digit
    // fails.
    struct Case {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"", ""},
        {"====", "<fail>"},
        {"=", "<fail>"},
        {"Q", "<fail>"},
        {"Q===", "<fail>"},
        {"QQ", "A"},
        {"QQ==", "A"},
        {"QQ=", "A"},
        {"QUI", "AB"},
        {"QUI=", "AB"},
        {"QUJD", "ABC"},
        {"QUJDR", "<fail>"},
        {"QUJDRA", "ABCD"},
        {" Q U\nJ\tD ", "ABC"},
        {"\xC3\xA9QQ", "A"},
        {"*Q\x80Q\xFF", "A"},
        // An inner "=" is a zero digit: Q Q 0 0 | Q Q.
        {"QQ==QQ==", std::string("A\0\0A", 4)},
        // Nothing but skipped characters leaves no digit and no byte.
        {"  \n", "<fail>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decode(c.text), c.bytes);
    }
}

} // namespace
