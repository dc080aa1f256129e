// The BMP decoder on files built in code (header variants, masks, run-length data, the alpha
// rule, broken offsets) and on real files held against Pillow.
#include "BitmapTestSupport.h"

#include "graphics/image-decoders/BMPImageDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

using namespace Tessaron;
using namespace BitmapTest;

namespace {

constexpr uint32_t RGB = 0, RLE8 = 1, RLE4 = 2, BITFIELDS = 3, JPEG = 4, PNG = 5;

struct Info {
    uint32_t size = 40;
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bitCount = 24;
    uint32_t compression = RGB;
    uint32_t colorsUsed = 0;
    uint32_t masks[4] = {}; // V4 and V5 headers only
};

// An info header of any size: the fields a header of that size holds, then zeros.
Bytes infoHeader(const Info& info) {
    Bytes out;
    le32(out, info.size);
    if (info.size == 12) {
        le16(out, info.width);
        le16(out, info.height);
        le16(out, 1);
        le16(out, info.bitCount);
        return out;
    }
    le32(out, info.width);
    le32(out, info.height);
    le16(out, 1);
    le16(out, info.bitCount);
    le32(out, info.compression); // 16
    for (int i = 0; i < 3; ++i)  // image size, resolution
        le32(out, 0);
    le32(out, info.colorsUsed); // 32
    le32(out, 0);               // important colours
    for (uint32_t mask : info.masks)
        le32(out, mask); // 40
    // Absurd sizes keep the size field and what fits of the rest.
    out.resize(std::clamp<uint32_t>(info.size, 4, 128));
    return out;
}

// "BM", the file size, reserved, the pixel offset (0: right after the headers and tables).
Bytes bmpFile(const Bytes& body, uint32_t dataOffset = 0) {
    Bytes out = {'B', 'M'};
    le32(out, 14 + body.size());
    le32(out, 0);
    le32(out, dataOffset);
    return out + body;
}

Bytes bmpFile(const Info& info, const Bytes& rest, uint32_t dataOffset = 0) {
    return bmpFile(infoHeader(info) + rest, dataOffset);
}

// A colour table of 4-byte entries: entry i is (blue, green, red) = (i, 2i, 3i) + 1.
Bytes colorTable(int entries) {
    Bytes out;
    for (int i = 0; i < entries; ++i)
        out.insert(out.end(), {uint8_t(i + 1), uint8_t(2 * i + 1), uint8_t(3 * i + 1), 0});
    return out;
}

uint32_t tableColor(int i) {
    return 0xFF000000u | uint32_t(3 * i + 1) << 16 | uint32_t(2 * i + 1) << 8 | uint32_t(i + 1);
}

DecodedBitmap decodeBMP(const Bytes& bytes, size_t length = SIZE_MAX, bool allDataReceived = true) {
    return decode<BMPImageDecoder>(bytes, length, allDataReceived);
}

TEST(BMPImageDecoder, FileHeader) {
    Bytes file = bmpFile({1, 2}, 54);
    // 13 bytes decide nothing yet.
    DecodedBitmap early = decodeBMP(file, 13, false);
    EXPECT_FALSE(early.sizeAvailable);
    EXPECT_FALSE(early.failed);
    // Bytes that begin "BA" fail once the 14 bytes are there.
    Bytes wrong = file;
    wrong[1] = 'A';
    DecodedBitmap refused = decodeBMP(wrong, 14, false);
    EXPECT_TRUE(refused.failed);

    BMPImageDecoder decoder;
    EXPECT_EQ(decoder.filenameExtension(), String("bmp"));
    EXPECT_EQ(decoder.frameBufferAtIndex(1), nullptr);
}

TEST(BMPImageDecoder, InfoHeaderVariantsAndValidity) {
    auto with = [](auto change) {
        Info info;
        change(info);
        return info;
    };
    struct Case {
        const char* name;
        Info info;
        bool accepted;
        uint32_t dataOffset = 0;
    } cases[] = {
        {"OS/2 1.x", with([](Info& i) { i.size = 12; }), true},
        {"V3", Info(), true},
        {"V4", with([](Info& i) { i.size = 108; }), true},
        {"V5", with([](Info& i) { i.size = 124; }), true},
        {"OS/2 2.x of 16 bytes", with([](Info& i) { i.size = 16; }), true},
        {"OS/2 2.x of 64 bytes", with([](Info& i) { i.size = 64; }), true},
        {"OS/2 2.x of 42 bytes", with([](Info& i) { i.size = 42; }), true},
        {"OS/2 2.x of 46 bytes", with([](Info& i) { i.size = 46; }), true},
        {"header of 66 bytes", with([](Info& i) { i.size = 66; }), false},
        {"header of 8 bytes", with([](Info& i) { i.size = 8; }), false},
        {"header of 0 bytes", with([](Info& i) { i.size = 0; }), false},
        {"header of 2^32 - 4 bytes", with([](Info& i) { i.size = 0xFFFFFFFC; }), false},
        {"width 0", with([](Info& i) { i.width = 0; }), false},
        {"negative width", with([](Info& i) { i.width = -1; }), false},
        {"height 0", with([](Info& i) { i.height = 0; }), false},
        {"height INT_MIN", with([](Info& i) { i.height = INT_MIN; }), false},
        {"width 65535", with([](Info& i) { i.width = 65535; }), true},
        {"width 65536", with([](Info& i) { i.width = 65536; }), false},
        {"height -65536", with([](Info& i) { i.height = -65536; }), false},
        {"bit count 2", with([](Info& i) { i.bitCount = 2; }), false},
        {"bit count 0", with([](Info& i) { i.bitCount = 0; }), false},
        {"16-bit OS/2", with([](Info& i) { i.size = 64, i.bitCount = 16; }), false},
        {"32-bit OS/2 1.x", with([](Info& i) { i.size = 12, i.bitCount = 32; }), false},
        {"top-down OS/2 2.x", with([](Info& i) { i.size = 64, i.height = -1; }), false},
        {"top-down 24-bit", with([](Info& i) { i.height = -1; }), true},
        {"top-down bit fields",
         with([](Info& i) { i.height = -1, i.bitCount = 32, i.compression = BITFIELDS; }), true},
        {"top-down RLE8",
         with([](Info& i) { i.height = -1, i.bitCount = 8, i.compression = RLE8; }), false},
        {"RLE8 of 4 bits", with([](Info& i) { i.bitCount = 4, i.compression = RLE8; }), true},
        {"RLE8 of 24 bits", with([](Info& i) { i.compression = RLE8; }), false},
        {"RLE4 of 8 bits", with([](Info& i) { i.bitCount = 8, i.compression = RLE4; }), false},
        {"bit fields of 24 bits", with([](Info& i) { i.compression = BITFIELDS; }), false},
        {"Huffman 1D", with([](Info& i) { i.bitCount = 1, i.compression = BITFIELDS; }), false},
        {"embedded JPEG", with([](Info& i) { i.bitCount = 0, i.compression = JPEG; }), false},
        {"embedded PNG", with([](Info& i) { i.bitCount = 0, i.compression = PNG; }), false},
        {"RLE24 in a V3 header", with([](Info& i) { i.compression = JPEG; }), true},
        {"compression 8", with([](Info& i) { i.compression = 8; }), false},
        {"pixels inside the info header", Info(), false, 14 + 39},
        {"pixels right after the info header", Info(), true, 14 + 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes header = infoHeader(c.info);
        DecodedBitmap decoded = decodeBMP(bmpFile(header, c.dataOffset), SIZE_MAX, false);
        EXPECT_EQ(decoded.sizeAvailable, c.accepted);
        EXPECT_EQ(decoded.failed, !c.accepted);
    }
}

TEST(BMPImageDecoder, SizeIsKnownOnceTheInfoHeaderHasArrived) {
    Info info;
    info.width = 3;
    info.height = 2;
    Bytes file = bmpFile(info, Bytes(24, 0x40));
    DecodedBitmap partial = decodeBMP(file, 14 + 39, false);
    EXPECT_FALSE(partial.sizeAvailable);
    EXPECT_FALSE(partial.failed);
    BMPImageDecoder decoder;
    DecodedBitmap header = decodeWith(decoder, file, 14 + 40, false);
    EXPECT_TRUE(header.sizeAvailable);
    EXPECT_EQ(decoder.size(), IntSize(3, 2));
    EXPECT_EQ(header.status, RGBA32Buffer::FramePartial);
}

// Uncompressed rows of each bit count, bottom-up and top-down.
TEST(BMPImageDecoder, UncompressedRows) {
    // 2 x 2, 24-bit, bottom-up: the first stored row is the bottom one. Rows pad to 8 bytes.
    Info info;
    info.width = 2;
    info.height = 2;
    Bytes rows = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    DecodedBitmap bottomUp = decodeBMP(bmpFile(info, rows));
    ASSERT_EQ(bottomUp.status, RGBA32Buffer::FrameComplete);
    EXPECT_FALSE(bottomUp.hasAlpha);
    EXPECT_EQ(bottomUp.image.pixels,
              (std::vector<uint32_t>{0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504}));
    info.height = -2;
    DecodedBitmap topDown = decodeBMP(bmpFile(info, rows));
    EXPECT_EQ(topDown.image.pixels,
              (std::vector<uint32_t>{0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A}));

    // 1-, 4- and 8-bit: 5 pixels of indices 1, 0, 1, 1, 0 (leftmost in the high bits).
    struct Case {
        uint16_t bitCount;
        Bytes row;
    } cases[] = {
        {1, {0xB0, 0, 0, 0}},
        {4, {0x10, 0x11, 0x00, 0}},
        {8, {1, 0, 1, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitCount);
        Info indexed;
        indexed.width = 5;
        indexed.bitCount = c.bitCount;
        indexed.colorsUsed = 2;
        DecodedBitmap decoded = decodeBMP(bmpFile(indexed, colorTable(2) + c.row));
        ASSERT_EQ(decoded.status, RGBA32Buffer::FrameComplete);
        EXPECT_EQ(decoded.image.pixels,
                  (std::vector<uint32_t>{tableColor(1), tableColor(0), tableColor(1), tableColor(1),
                                         tableColor(0)}));
        // An index past the colours used fails the image.
        Info one = indexed;
        one.colorsUsed = 1;
        EXPECT_TRUE(decodeBMP(bmpFile(one, colorTable(1) + c.row)).failed);
    }

    // OS/2 1.x: 3-byte table entries.
    Info os2;
    os2.size = 12;
    os2.width = 2;
    os2.bitCount = 8;
    Bytes table(256 * 3, 0);
    table[3] = 0x10, table[4] = 0x20, table[5] = 0x30;
    DecodedBitmap decoded = decodeBMP(bmpFile(os2, table + Bytes{1, 0, 0, 0}));
    EXPECT_EQ(decoded.image.pixels, (std::vector<uint32_t>{0xFF302010, 0xFF000000}));
}

struct MaskCase {
    const char* name;
    Info info;
    Bytes masks;                    // after a V3 header
    Bytes pixels;                   // one row
    std::vector<uint32_t> expected; // empty: the image fails
    bool hasAlpha = false;
};

Info maskInfo(int width, uint16_t bitCount, uint32_t compression, uint32_t size = 40) {
    Info info;
    info.size = size;
    info.width = width;
    info.bitCount = bitCount;
    info.compression = compression;
    return info;
}

Bytes masks(uint32_t red, uint32_t green, uint32_t blue) {
    Bytes out;
    le32(out, red);
    le32(out, green);
    le32(out, blue);
    return out;
}

TEST(BMPImageDecoder, BitMasksAndTheAlphaRule) {
    Info v5Alpha = maskInfo(2, 32, BITFIELDS, 124);
    v5Alpha.masks[0] = 0xFF, v5Alpha.masks[1] = 0xFF00, v5Alpha.masks[2] = 0xFF0000,
    v5Alpha.masks[3] = 0xFF000000;
    Info v5NoAlpha = maskInfo(2, 32, RGB, 124);
    Info tenBits = maskInfo(1, 32, BITFIELDS);
    MaskCase cases[] = {
        {"16-bit 5-5-5 white is 248",
         maskInfo(2, 16, RGB),
         {},
         {0xFF, 0x7F, 0x00, 0x7C},
         {0xFFF8F8F8, 0xFFF80000}},
        {"16-bit 5-6-5",
         maskInfo(2, 16, BITFIELDS),
         masks(0xF800, 0x07E0, 0x001F),
         {0xFF, 0xFF, 0xE0, 0x07},
         {0xFFF8FCF8, 0xFF00FC00}},
        {"32-bit masks in any order",
         maskInfo(1, 32, BITFIELDS),
         masks(0xFF, 0xFF00, 0xFF0000),
         {0x11, 0x22, 0x33, 0x44},
         {0xFF112233}},
        {"a 10-bit field keeps its top 8 bits",
         tenBits,
         masks(0x3FF00000, 0xFFC00, 0x3FF),
         {0xFF, 0x03, 0x00, 0x00},
         {0xFF0000FF}},
        {"a zero mask gives 0",
         maskInfo(1, 16, BITFIELDS),
         masks(0, 0x07E0, 0x001F),
         {0xFF, 0xFF},
         {0xFF00FCF8}},
        {"overlapping masks",
         maskInfo(1, 16, BITFIELDS),
         masks(0xF800, 0x0FE0, 0x001F),
         {0, 0},
         {}},
        {"a mask with a gap",
         maskInfo(1, 16, BITFIELDS),
         masks(0xF800, 0x05E0, 0x001F),
         {0, 0},
         {}},
        // Cut to the pixel's 16 bits, the red mask becomes empty.
        {"masks past the bit count",
         maskInfo(1, 16, BITFIELDS),
         masks(0xF0000, 0x07E0, 0x001F),
         {0xFF, 0xFF},
         {0xFF00FCF8}},
        {"32-bit with every alpha 0 is opaque",
         maskInfo(2, 32, RGB),
         {},
         {1, 2, 3, 0, 4, 5, 6, 0},
         {0xFF030201, 0xFF060504}},
        // Once an alpha is non-zero, zero alphas are transparent.
        {"V5 alpha",
         v5Alpha,
         {},
         {0x10, 0x20, 0x30, 0x80, 0, 0, 0, 0},
         {RGBA32Buffer::premultipliedPixel(0x10, 0x20, 0x30, 0x80), 0},
         true},
        {"V5 without an alpha mask ignores the fourth byte",
         v5NoAlpha,
         {},
         {1, 2, 3, 0x80, 4, 5, 6, 0},
         {0xFF030201, 0xFF060504}},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes row = c.pixels;
        row.resize((row.size() + 3) / 4 * 4);
        DecodedBitmap decoded = decodeBMP(bmpFile(infoHeader(c.info) + c.masks + row));
        EXPECT_EQ(decoded.failed, c.expected.empty());
        if (!c.expected.empty()) {
            EXPECT_EQ(decoded.image.pixels, c.expected);
            EXPECT_EQ(decoded.hasAlpha, c.hasAlpha);
        }
    }

    // Pixels with alpha 0 show opaque until a non-zero alpha appears; then they were real
    // transparency after all.
    Info info = maskInfo(3, 32, RGB);
    info.height = -2;
    Bytes rows = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 20, 30, 128, 40, 50, 60, 255, 0, 0, 0, 0};
    DecodedBitmap late = decodeBMP(bmpFile(info, rows));
    ASSERT_EQ(late.status, RGBA32Buffer::FrameComplete);
    EXPECT_TRUE(late.hasAlpha);
    EXPECT_EQ(late.image.pixels,
              (std::vector<uint32_t>{0, 0, 0, RGBA32Buffer::premultipliedPixel(30, 20, 10, 128),
                                     0xFF3C3228, 0}));
}

TEST(BMPImageDecoder, BitMasksMustEndBeforeThePixels) {
    Info info = maskInfo(1, 16, BITFIELDS);
    Bytes body = infoHeader(info) + masks(0xF800, 0x07E0, 0x001F) + Bytes{0xFF, 0xFF, 0, 0};
    EXPECT_TRUE(decodeBMP(bmpFile(body, 14 + 40 + 11)).failed);
    DecodedBitmap fine = decodeBMP(bmpFile(body, 14 + 40 + 12));
    EXPECT_EQ(fine.status, RGBA32Buffer::FrameComplete);
    // So must the colour table.
    Info indexed = maskInfo(1, 8, RGB);
    indexed.colorsUsed = 2;
    Bytes tableBody = infoHeader(indexed) + colorTable(2) + Bytes{1, 0, 0, 0};
    EXPECT_TRUE(decodeBMP(bmpFile(tableBody, 14 + 40 + 7)).failed);
    EXPECT_EQ(decodeBMP(bmpFile(tableBody, 14 + 40 + 8)).image.pixels,
              std::vector<uint32_t>{tableColor(1)});
}

TEST(BMPImageDecoder, ThePixelOffsetIsFollowed) {
    Info info = maskInfo(1, 24, RGB);
    Bytes body = infoHeader(info) + Bytes{0xEE, 0xEE, 0xEE, 0xEE, 1, 2, 3, 0};
    EXPECT_EQ(decodeBMP(bmpFile(body, 14 + 44)).image.pixels, std::vector<uint32_t>{0xFF030201});
    // Pixels that would start past the data: the image waits, then fails.
    DecodedBitmap past = decodeBMP(bmpFile(body, 0xFFFFFFF0));
    EXPECT_TRUE(past.failed);
    EXPECT_EQ(past.status, RGBA32Buffer::FramePartial);
}

// Run-length data of width 8, height 2 unless said otherwise; all colours come from the table.
struct RLECase {
    const char* name;
    uint32_t compression;
    Bytes data;
    std::vector<uint32_t> expected; // bottom row first; empty: the image fails
    bool hasAlpha;
    int width = 8;
    int height = 2;
};

constexpr uint32_t RLE24 = JPEG;
// Table index i as a pixel, and 0 for a transparent one.
uint32_t c(int i) {
    return tableColor(i);
}
constexpr uint32_t T = 0;

TEST(BMPImageDecoder, RunLengthData) {
    RLECase cases[] = {
        {"RLE8 runs and end of line",
         RLE8,
         {4, 1, 4, 2, 0, 0, 8, 3, 0, 1},
         {c(1), c(1), c(1), c(1), c(2), c(2), c(2), c(2), c(3), c(3), c(3), c(3), c(3), c(3), c(3),
          c(3)},
         false},
        // Pixels after an early end of line stay transparent.
        {"RLE8 short row",
         RLE8,
         {3, 1, 0, 0, 8, 2, 0, 0, 0, 1},
         {c(1), c(1), c(1), T, T, T, T, T, c(2), c(2), c(2), c(2), c(2), c(2), c(2), c(2)},
         true},
        // A run of 10 from x = 5 fills the 3 pixels left in the row.
        {"RLE8 run past the width",
         RLE8,
         {5, 1, 10, 2, 0, 0, 8, 3, 0, 1},
         {c(1), c(1), c(1), c(1), c(1), c(2), c(2), c(2), c(3), c(3), c(3), c(3), c(3), c(3), c(3),
          c(3)},
         false},
        {"RLE8 absolute run of odd length",
         RLE8,
         {0, 3, 1, 2, 3, 0, 5, 4, 0, 0, 8, 1, 0, 1},
         {c(1), c(2), c(3), c(4), c(4), c(4), c(4), c(4), c(1), c(1), c(1), c(1), c(1), c(1), c(1),
          c(1)},
         false},
        {"RLE8 delta",
         RLE8,
         {2, 1, 0, 2, 3, 1, 3, 2, 0, 1},
         {c(1), c(1), T, T, T, T, T, T, T, T, T, T, T, c(2), c(2), c(2)},
         true},
        {"RLE8 delta past the width", RLE8, {2, 1, 0, 2, 7, 0}, {}, true},
        {"RLE8 delta to the right edge",
         RLE8,
         {0, 2, 8, 0, 0, 0, 8, 1, 0, 1},
         {T, T, T, T, T, T, T, T, c(1), c(1), c(1), c(1), c(1), c(1), c(1), c(1)},
         true},
        {"RLE8 delta past the last row", RLE8, {0, 2, 0, 2}, {}, true},
        {"RLE8 data after the last row", RLE8, {8, 1, 0, 0, 8, 1, 0, 0, 1, 1}, {}, true},
        {"RLE8 end of bitmap early",
         RLE8,
         {8, 1, 0, 1},
         {c(1), c(1), c(1), c(1), c(1), c(1), c(1), c(1), T, T, T, T, T, T, T, T},
         true},
        {"RLE8 colour past the table", RLE8, {2, 200, 0, 1}, {}, true},
        {"RLE8 absolute run past the width", RLE8, {4, 1, 0, 6, 1, 1, 1, 1, 1, 1}, {}, true},
        {"RLE4 alternating indices",
         RLE4,
         {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 5, 0x66, 0, 1},
         {c(1), c(2), c(1), c(2), c(1), T, T, T, c(3), c(4), c(5), c(6), c(6), c(6), c(6), c(6)},
         true},
        // One pixel of blue 0x10, green 0x80, red 0xC0 five times; the end of line needs no row.
        {"RLE24 run",
         RLE24,
         {5, 0x10, 0x80, 0xC0, 0, 0, 3, 1, 2, 3, 0, 1},
         {0xFFC08010, 0xFFC08010, 0xFFC08010, 0xFFC08010, 0xFFC08010, T, T, T, 0xFF030201,
          0xFF030201, 0xFF030201, T, T, T, T, T},
         true},
        // An absolute run reads its first pixel at its own first byte, wherever x is.
        {"RLE24 absolute run at x = 4",
         RLE24,
         {4, 0, 0, 0, 0, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 1},
         {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF030201, 0xFF060504, 0xFF090807, T, T,
          T, T, T, T, T, T, T},
         true},
    };
    for (const RLECase& rc : cases) {
        SCOPED_TRACE(rc.name);
        Info info;
        info.width = rc.width;
        info.height = rc.height;
        info.compression = rc.compression;
        info.bitCount = rc.compression == RLE24 ? 24 : rc.compression == RLE8 ? 8 : 4;
        Bytes table = rc.compression == RLE24 ? Bytes() : colorTable(16);
        if (rc.compression != RLE24)
            info.colorsUsed = 16;
        Bytes file = bmpFile(info, table + rc.data);
        DecodedBitmap decoded = decodeBMP(file);
        EXPECT_EQ(decoded.failed, rc.expected.empty());
        if (rc.expected.empty()) {
            // However the bytes arrive: in small pieces a pass can end right after the last
            // row, before the entry that follows it.
            for (size_t chunk = 1; chunk <= 5; ++chunk)
                EXPECT_FALSE(PNGTest::decodeInChunks(file, chunk).sizeAvailable) << chunk;
            continue;
        }
        ASSERT_EQ(decoded.status, RGBA32Buffer::FrameComplete);
        // The expectation lists the bottom row first, as the file stores it.
        std::vector<uint32_t> expected;
        for (int y = rc.height - 1; y >= 0; --y)
            expected.insert(expected.end(), rc.expected.begin() + y * rc.width,
                            rc.expected.begin() + (y + 1) * rc.width);
        EXPECT_EQ(decoded.image.pixels, expected);
        EXPECT_EQ(decoded.hasAlpha, rc.hasAlpha);
        expectChunkedEqualsWhole(file, decoded.image, 5);
    }
}

// Fixtures of every kind, cut at every length and fed in every small chunk size.
TEST(BMPImageDecoder, TruncatedAndChunkedFiles) {
    Info rle;
    rle.width = 8;
    rle.height = 2;
    rle.bitCount = 8;
    rle.compression = RLE8;
    rle.colorsUsed = 4;
    Info masked = maskInfo(2, 16, BITFIELDS);
    masked.height = 2;
    Info indexed = maskInfo(5, 4, RGB);
    indexed.height = 2;
    indexed.colorsUsed = 2;
    Bytes files[] = {
        bmpFile(rle, colorTable(4) + Bytes{0, 3, 1, 2, 3, 0, 5, 1, 0, 0, 8, 2, 0, 1}),
        bmpFile(infoHeader(masked) + masks(0xF800, 0x07E0, 0x1F) + Bytes(8, 0x5A)),
        bmpFile(indexed, colorTable(2) + Bytes{0x10, 0x11, 0, 0, 0x01, 0x10, 0x10, 0}),
    };
    for (const Bytes& file : files) {
        DecodedBitmap whole = decodeBMP(file);
        ASSERT_EQ(whole.status, RGBA32Buffer::FrameComplete);
        expectTruncationFailsCleanly<BMPImageDecoder>(file);
        expectChunkedEqualsWhole(file, whole.image, 9);
    }
}

// Pillow widens 5-bit fields to 8 bits by repeating their top bits; the decoder shifts them
// (31 becomes 248), so 16-bit images may differ by up to 7.
int corpusTolerance(const Bytes& bmp) {
    return bmp.size() > 29 && bmp[28] == 16 ? 7 : 0;
}

// A 32-bit image with a V3 header and no bit fields: its fourth bytes are alpha to the decoder
// once one of them is non-zero.
bool takesFourthByteAsAlpha(const Bytes& bmp) {
    return bmp.size() > 34 && bmp[14] == 40 && bmp[28] == 32 && bmp[30] == 0;
}

TEST(BMPImageDecoder, RealFilesMatchPillow) {
    for (const BitmapCorpusFile& file : corpus("bmp", {".bmp"})) {
        SCOPED_TRACE(file.path.filename().string());
        ASSERT_TRUE(file.hasOracle);
        DecodedBitmap decoded = decodeBMP(file.bytes);
        ASSERT_EQ(decoded.status, RGBA32Buffer::FrameComplete);
        ASSERT_EQ(decoded.image.width, file.oracle.width);
        ASSERT_EQ(decoded.image.height, file.oracle.height);
        PixelImage expected = file.oracle;
        if (takesFourthByteAsAlpha(file.bytes)) {
            // Pillow drops the fourth byte of these; hold the colours against its decode under
            // the alpha the decoder found.
            for (size_t i = 0; i < expected.pixels.size(); ++i) {
                uint32_t p = expected.pixels[i];
                expected.pixels[i] = RGBA32Buffer::premultipliedPixel(
                    p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF, decoded.image.pixels[i] >> 24);
            }
        }
        EXPECT_LE(PNGTest::maxChannelDifference(decoded.image, expected),
                  corpusTolerance(file.bytes));
        // Fed in pieces through an image source, the frame is the same.
        for (size_t chunk : {size_t(1000), size_t(4093)}) {
            PNGTest::ChunkedResult fed = PNGTest::decodeInChunks(file.bytes, chunk);
            ASSERT_TRUE(fed.complete);
            EXPECT_EQ(fed.image.pixels, decoded.image.pixels);
        }
    }
}

} // namespace
