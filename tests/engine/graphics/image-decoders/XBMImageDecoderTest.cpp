// The X bitmap decoder on texts written here (header forms, limits, the waiting rules) and on
// the bitmaps of xbitmaps and pbmtoxbm held against xbmtopbm.
#include "BitmapTestSupport.h"

#include "graphics/image-decoders/XBMImageDecoder.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tessaron;
using namespace BitmapTest;

namespace {

// Copies the whole range of the string, so a NUL byte inside a case's text reaches the decoder
// instead of ending the text there.
Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// With allDataReceived false, text that stops early leaves the decoder waiting; with true, the
// same text is a failure. Tests pass false to tell a real fault from mere truncation.
DecodedBitmap decodeXBM(const std::string& text, bool allDataReceived = true) {
    return decode<XBMImageDecoder>(bytesOf(text), SIZE_MAX, allDataReceived);
}

// The type stands between single spaces, so "char" appears as " char " in the text. With empty
// numbers the text ends in "{\n};\n", which WaitsWhereTheTextMayContinue relies on when it cuts
// the tail off.
std::string xbm(int width, int height, const std::string& type, const std::string& numbers) {
    return "#define t_width " + std::to_string(width) + "\n#define t_height " +
           std::to_string(height) + "\nstatic " + type + " t_bits[] = {\n" + numbers + "};\n";
}

constexpr uint32_t B = 0xFF000000; // a set bit: opaque black
constexpr uint32_t T = 0;          // a clear bit: transparent

// The lowest bit of a number is the leftmost pixel: in a row of 3, 0x05 (binary 101) gives B, T, B
// and 0x02 (binary 010) gives T, B, T. A new row starts with a new number.
TEST(XBMImageDecoder, BitsBecomeBlackOrTransparent) {
    struct Case {
        const char* name;
        std::string text;
        // Row by row from the top. For 0x2FF in a 10-pixel row, bits 0 to 7 are set, bit 8 is
        // clear and bit 9 is set, hence eight B, then T, B. Octal 012 is 10 (binary 1010), hence
        // T, B, T, B.
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"char", xbm(3, 2, "unsigned char", "0x05, 0x02"), {B, T, B, T, B, T}},
        // Each number still covers one row at most.
        {"short", xbm(3, 2, "short", "0x05, 0x02"), {B, T, B, T, B, T}},
        {"two numbers per row", xbm(10, 1, "char", "0xFF, 0x02"), {B, B, B, B, B, B, B, B, T, B}},
        {"16 bits per number", xbm(10, 1, "short", "0x2FF"), {B, B, B, B, B, B, B, B, T, B}},
        {"decimal and octal", xbm(4, 2, "char", "5, 012"), {B, T, B, T, T, B, T, B}},
        {"spaces before the comma", xbm(2, 2, "char", "1 \t\n,\r2 }"), {B, T, T, B}},
        {"bits past the row end are ignored", xbm(2, 1, "char", "0xFD"), {B, T}},
        {"numbers past the image are ignored", xbm(1, 1, "char", "1, 0, nonsense"), {B}},
        {"the header in free form", "#define a 2 #define b 1 char x = { 2 }", {T, B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XBMImageDecoder decoder;
        DecodedBitmap decoded = decodeWith(decoder, bytesOf(c.text));
        ASSERT_EQ(decoded.status, RGBA32Buffer::FrameComplete);
        EXPECT_FALSE(decoded.failed);
        // Alpha is reported even when no pixel is transparent, as in the 1 x 1 case whose only
        // pixel is black.
        EXPECT_TRUE(decoded.hasAlpha);
        EXPECT_EQ(decoded.image.pixels, c.pixels);
        EXPECT_EQ(decoder.frameBufferAtIndex(0)->rect(),
                  IntRect(0, 0, decoded.image.width, decoded.image.height));
    }
    // A fresh decoder without data: neither the extension nor the missing second frame depends on
    // anything decoded.
    XBMImageDecoder decoder;
    EXPECT_EQ(decoder.filenameExtension(), String("xbm"));
    EXPECT_EQ(decoder.frameBufferAtIndex(1), nullptr);
}

// Each side may be 1 to 65535. The bases follow C: 0x10 is 16 and 010 is 8.
TEST(XBMImageDecoder, SizeLimits) {
    struct Case {
        const char* width;
        const char* height;
        bool accepted;
    } cases[] = {
        {"65535", "1", true},       {"1", "65535", true},
        {"0x10", "010", true},      {"70000", "1", false},
        {"1", "65536", false},      {"-1", "1", false},
        {"1", "-1", false},         {"0", "1", false},
        {"1", "0", false},          {"99999999999999999999999", "1", false},
        {"4294967297", "1", false}, // 2^32 + 1: an int would keep 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        // The text stops before the brace, so it can't be a complete image, but the newline after
        // the height ends that number and settles the size.
        std::string text =
            std::string("#define w ") + c.width + "\n#define h " + c.height + "\nstatic char";
        // More data is announced as still to come, so a failure here can only come from the size
        // and not from the text ending early.
        DecodedBitmap decoded = decodeXBM(text, false);
        EXPECT_EQ(decoded.sizeAvailable, c.accepted);
        EXPECT_EQ(decoded.failed, !c.accepted);
    }
}

// Text that ends where more may follow waits; once all of it has arrived, it fails.
TEST(XBMImageDecoder, WaitsWhereTheTextMayContinue) {
    const std::string head = xbm(3, 2, "char", "");
    // Drops the three characters "};\n", leaving a 3 x 2 header that is ready for its first
    // number.
    const std::string start = head.substr(0, head.size() - 3); // up to and with "{\n"
    struct Case {
        const char* name;
        std::string text;
        // A height at the very end of the text may still grow, 2 into 20 for instance, so the size
        // stays unknown until a character after the digits arrives.
        bool sizeKnown;
    } cases[] = {
        {"inside the first #define", "#defi", false},
        {"in the width's digits", "#define w 3", false},
        {"in the height's digits", "#define w 3\n#define h 2", false},
        {"before the data type", "#define w 3\n#define h 2\nstatic unsigned ch", true},
        {"before the brace", "#define w 3\n#define h 2\nstatic char bits[] = ", true},
        {"after 0x", start + "0x", true},
        {"after 0x1", start + "0x1", true},
        {"after a number and spaces", start + "0x1 \n", true},
        {"after the first number", start + "0x1,", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedBitmap waiting = decodeXBM(c.text, false);
        EXPECT_FALSE(waiting.failed);
        EXPECT_EQ(waiting.sizeAvailable, c.sizeKnown);
        EXPECT_NE(waiting.status, RGBA32Buffer::FrameComplete);
        // The same text goes to a new decode, so only the announced end of data differs between
        // the two results.
        DecodedBitmap ended = decodeXBM(c.text, true);
        EXPECT_TRUE(ended.failed);
    }
}

TEST(XBMImageDecoder, MalformedText) {
    const std::string start = "#define w 3\n#define h 2\nstatic char bits[] = {";
    struct Case {
        const char* name;
        // The NUL case gives its length, 6, because a string built from the bare literal would
        // stop after the 5.
        std::string text;
    } cases[] = {
        {"a semicolon after a number", start + "0x1;"},
        {"two numbers without a comma", start + "0x05 0x02}"},
        {"a letter in a number", start + "0x05g, 2}"},
        {"a NUL byte after a number", start + std::string("5\0, 2}", 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // More data is announced, yet the decoder must fail at once: nothing that follows could
        // repair these texts.
        DecodedBitmap decoded = decodeXBM(c.text, false);
        EXPECT_TRUE(decoded.failed);
        EXPECT_EQ(decoded.status, RGBA32Buffer::FramePartial);
    }
    // Pixels written before the fault stay.
    DecodedBitmap partial = decodeXBM(start + "0x07, 0x05 0x02}");
    EXPECT_TRUE(partial.failed);
    // 0x07 fills the first row with black. 0x05 lacks its comma, so it is not drawn and the second
    // row stays transparent.
    EXPECT_EQ(partial.image.pixels, (std::vector<uint32_t>{B, B, B, T, T, T}));
}

TEST(XBMImageDecoder, TruncatedAndChunkedText) {
    // At 8 bits per number, a row of 11 pixels takes two numbers, so three rows use all six.
    Bytes text = bytesOf(xbm(11, 3, "unsigned char", "0x13, 0x2, 0xfe, 0x7, 0xA5, 0x00"));
    DecodedBitmap whole = decode<XBMImageDecoder>(text);
    ASSERT_EQ(whole.status, RGBA32Buffer::FrameComplete);
    // The text may end right after the closing brace.
    for (size_t length = 0; length < text.size(); ++length) {
        DecodedBitmap cut = decode<XBMImageDecoder>(text, length);
        bool complete = cut.status == RGBA32Buffer::FrameComplete;
        // No cut may leave the decoder undecided: the result is either a failure or the finished
        // image.
        EXPECT_TRUE(cut.failed || complete) << "cut at " << length;
        if (complete) {
            EXPECT_EQ(cut.image.pixels, whole.image.pixels);
        }
    }
    expectChunkedEqualsWhole(text, whole.image, 12);

    // Sizes in hexadecimal: a piece that ends right after "0x" has not read a size of 0.
    Bytes hex = bytesOf("#define w_width 0x0b\n#define w_height 0x03\n"
                        "static char w_bits[] = { 0x13, 0x2, 0xfe, 0x7, 0xA5, 0x00 };\n");
    DecodedBitmap hexWhole = decode<XBMImageDecoder>(hex);
    ASSERT_EQ(hexWhole.status, RGBA32Buffer::FrameComplete);
    // 0x0b by 0x03 is 11 x 3 with the same numbers as above, so the pixels must agree.
    EXPECT_EQ(hexWhole.image.pixels, whole.image.pixels);
    expectChunkedEqualsWhole(hex, hexWhole.image, 24);

    // " char " wins over " short " wherever it comes, so pieces that end between the two
    // must not settle on 16-bit numbers; 16-bit text still decodes once it is all there.
    for (const char* type : {"short signed char", "short"}) {
        SCOPED_TRACE(type);
        // With "short signed char" the numbers hold 8 bits, so a row of 9 takes two and all four
        // are used. With "short" one number covers a row and the last two are left over.
        Bytes typed = bytesOf(xbm(9, 2, type, "0x13, 0x1, 0xfe, 0x7"));
        DecodedBitmap oneShot = decode<XBMImageDecoder>(typed);
        ASSERT_EQ(oneShot.status, RGBA32Buffer::FrameComplete);
        expectChunkedEqualsWhole(typed, oneShot.image, 12);
    }
}

TEST(XBMImageDecoder, RealBitmapsMatchXbmtopbm) {
    for (const BitmapCorpusFile& file : corpus("xbm", {".xbm"})) {
        SCOPED_TRACE(file.path.filename().string());
        // A failed ASSERT leaves the test function, so the files after this one are not checked.
        ASSERT_TRUE(file.hasOracle);
        // The header must come first: a file that opens with a comment is not read.
        if (file.bytes.size() < 8 ||
            std::string(file.bytes.begin(), file.bytes.begin() + 8) != "#define ") {
            // Such a file must be refused outright, not decoded in part.
            EXPECT_TRUE(decode<XBMImageDecoder>(file.bytes).failed);
            continue;
        }
        DecodedBitmap decoded = decode<XBMImageDecoder>(file.bytes);
        ASSERT_EQ(decoded.status, RGBA32Buffer::FrameComplete);
        // The sides are compared first because pixel lists of equal length could belong to
        // different shapes.
        ASSERT_EQ(decoded.image.width, file.oracle.width);
        ASSERT_EQ(decoded.image.height, file.oracle.height);
        EXPECT_EQ(decoded.image.pixels, file.oracle.pixels);
        // Despite its namespace, this helper feeds an ImageSource without naming a format, so the
        // bitmap also has to be recognised from its bytes, arriving 64 at a time.
        PNGTest::ChunkedResult fed = PNGTest::decodeInChunks(file.bytes, 64);
        ASSERT_TRUE(fed.complete);
        EXPECT_EQ(fed.image.pixels, decoded.image.pixels);
    }
}

} // namespace
