// The icon decoder on icons built in code (directory, entry choice, AND masks, PNG entries,
// broken offsets) and on real icons held against icotool's extraction of the same entry.
#include "BitmapTestSupport.h"

#include "graphics/image-decoders/ICOImageDecoder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Tessaron;
using namespace BitmapTest;

namespace {

// One directory entry and the image it points to. The byte and count fields are written as given,
// without a check against the image, so a test can declare a depth or size that the pixels do not
// have. A negative declaredSize means the real image size; the 64-bit type leaves room for that
// marker beside the whole 32-bit range.
struct Entry {
    uint8_t widthByte; // 0 stands for 256
    uint8_t heightByte;
    uint8_t colorCount;
    uint16_t bitCount;
    Bytes image;
    // The size the directory declares; by default the image's own.
    int64_t declaredSize = -1;
};

// The directory, then each entry's image in order.
Bytes icoFile(const std::vector<Entry>& entries, uint16_t type = 1) {
    Bytes out;
    le16(out, 0);
    le16(out, type);
    le16(out, entries.size());
    // The directory is a 6-byte header plus 16 bytes an entry, so images start right behind it: at
    // 22 with one entry, at 38 with two. The tests that patch bytes by position rely on this
    // layout.
    uint32_t offset = 6 + 16 * entries.size();
    for (const Entry& e : entries) {
        out.insert(out.end(), {e.widthByte, e.heightByte, e.colorCount, 0});
        le16(out, 1);
        le16(out, e.bitCount);
        le32(out, e.declaredSize < 0 ? e.image.size() : uint32_t(e.declaredSize));
        le32(out, offset);
        // Advances by the real image size, not the declared one, so a false declaredSize spoils
        // its own entry and leaves the offsets of later entries correct.
        offset += e.image.size();
    }
    for (const Entry& e : entries)
        out = out + e.image;
    return out;
}

using ColorFunction = std::function<uint32_t(int x, int y)>; // 0xAARRGGBB
using MaskFunction = std::function<bool(int x, int y)>;      // true: transparent

// An icon bitmap: a V3 header whose height counts the mask too, bottom-up rows of 24 or 32
// bits, then the 1-bit AND mask.
Bytes iconBitmap(int width, int height, int bitCount, ColorFunction color, MaskFunction mask) {
    Bytes out;
    le32(out, 40);
    le32(out, width);
    le32(out, height * 2);
    le16(out, 1);
    le16(out, bitCount);
    // Sixteen bytes are written so far; growing to 40 fills the remaining header fields with
    // zeros, which includes compression 0 for plain uncompressed pixels.
    out.resize(40);
    for (int y = height - 1; y >= 0; --y) {
        size_t start = out.size();
        for (int x = 0; x < width; ++x) {
            uint32_t c = color(x, y);
            // Pixels are stored blue, green, red, so 0xFF102030 becomes 30 20 10, and the alpha
            // byte follows only at 32 bits.
            out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
            if (bitCount == 32)
                out.push_back(uint8_t(c >> 24));
        }
        // Pads the row to a multiple of 4 bytes, measured from its own start. Three pixels of 24
        // bits take 9 bytes and grow to 12; rows of 32 bits already fit.
        out.resize(start + (out.size() - start + 3) / 4 * 4);
    }
    for (int y = height - 1; y >= 0; --y) {
        // A mask row holds one bit a pixel, rounded up to 32 bits: 4 bytes for widths 1 to 32, 8
        // for width 33. The leftmost pixel is the high bit, so x = 9 sets 0x40 in the second byte.
        Bytes row((width + 31) / 32 * 4, 0);
        for (int x = 0; x < width; ++x)
            if (mask(x, y))
                row[x / 8] |= 0x80 >> (x % 8);
        out = out + row;
    }
    return out;
}

// At 24 bits the alpha of the colour is not stored, and the mask is clear throughout, so the
// decoded pixels should be opaque. A 2 x 2 bitmap takes 40 + 2 * 8 + 2 * 4 = 64 bytes.
Bytes solidBitmap(int width, int height, uint32_t color) {
    return iconBitmap(
        width, height, 24, [color](int, int) { return color; }, [](int, int) { return false; });
}

// An 8-bit RGBA image with alpha 255 throughout. The colour depends on x, y and the channel, so
// swapped channels or shifted rows would show in a comparison.
Bytes pngImage(int width, int height) {
    return PNGTest::PNGWriter()
        .ihdr(width, height, 8, 6)
        .idat(PNGTest::scanlines(width, height, 4,
                                 [](int x, int y, int c) { return c == 3 ? 255 : x * 16 + y + c; }))
        .iend()
        .bytes();
}

// A short length with allDataReceived true stands for a cut file, which may fail; with false it
// stands for a file still arriving, which must wait.
DecodedBitmap decodeICO(const Bytes& bytes, size_t length = SIZE_MAX, bool allDataReceived = true) {
    return decode<ICOImageDecoder>(bytes, length, allDataReceived);
}

TEST(ICOImageDecoder, DirectoryAndOffsets) {
    Bytes icon = icoFile({{2, 2, 0, 24, solidBitmap(2, 2, 0xFF102030)}});
    DecodedBitmap whole = decodeICO(icon);
    ASSERT_EQ(whole.status, RGBA32Buffer::FrameComplete);
    EXPECT_EQ(whole.image.pixels, std::vector<uint32_t>(4, 0xFF102030));
    EXPECT_FALSE(whole.hasAlpha);
    ICOImageDecoder decoder;
    EXPECT_EQ(decoder.filenameExtension(), String("ico"));
    EXPECT_EQ(decoder.frameBufferAtIndex(1), nullptr);

    // A cursor decodes like an icon.
    Bytes cursor = icoFile({{2, 2, 0, 24, solidBitmap(2, 2, 0xFF102030)}}, 2);
    EXPECT_EQ(decodeICO(cursor).image.pixels, whole.image.pixels);

    // Takes the bytes by value, so each case patches a fresh copy of the icon. The value is
    // written least significant byte first, over width bytes.
    auto withWord = [](Bytes bytes, size_t at, uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            bytes[at + i] = uint8_t(value >> (8 * i));
        return bytes;
    };
    // Each case starts from the 86-byte icon: 22 bytes of directory, 64 of image. Position 14 is
    // the entry's size field and 18 its offset field. A declared size of 86 - 21 = 65 ends at 87,
    // one byte too far. Offset 0xFFFFFFFC plus 64 wraps to 60 in 32 bits, which would look like a
    // valid end, so the sum must not wrap. A count of 3 makes the directory 54 bytes long, and the
    // first image's offset of 22 then lies inside it.
    struct Case {
        const char* name;
        Bytes bytes;
    } failing[] = {
        {"type 0", withWord(icon, 2, 0, 2)},
        {"type 3", withWord(icon, 2, 3, 2)},
        {"no entries", withWord(icon, 4, 0, 2)},
        {"image inside the directory", withWord(icon, 6 + 12, 21, 4)},
        {"image at 2^32 - 4", withWord(icon, 6 + 12, 0xFFFFFFFC, 4)},
        {"image past the data", withWord(icon, 6 + 12, 0xFFFFFFF0, 4)},
        {"declared size past the data", withWord(icon, 6 + 8, icon.size() - 21, 4)},
        // In chunks, the image is whole before the data ends.
        {"declared size past the data that follows the image",
         withWord(icon + Bytes(8, 0), 6 + 8, icon.size() + 8 - 21, 4)},
        {"image neither bitmap nor PNG", withWord(icon, 22, 0x0000424D, 4)},
        {"more entries than the data holds", withWord(icon, 4, 3, 2)},
    };
    for (const Case& c : failing) {
        SCOPED_TRACE(c.name);
        DecodedBitmap decoded = decodeICO(c.bytes);
        EXPECT_TRUE(decoded.failed);
        EXPECT_FALSE(decoded.sizeAvailable);
        // Also when the image was decoded before the last bytes came.
        for (size_t chunk : {1, 7, 40})
            EXPECT_FALSE(PNGTest::decodeInChunks(c.bytes, chunk).sizeAvailable) << chunk;
    }
    // The image may end exactly where the data does.
    EXPECT_FALSE(decodeICO(withWord(icon, 6 + 8, icon.size() - 22, 4)).failed);
    // Without all the data, a short directory or image waits.
    for (size_t length : {size_t(5), size_t(21), size_t(25)}) {
        // The lengths stop one byte short of the 6-byte header, one byte short of the 22-byte
        // directory, and three bytes into the image.
        DecodedBitmap early = decodeICO(icon, length, false);
        EXPECT_FALSE(early.failed) << length;
        EXPECT_FALSE(early.sizeAvailable) << length;
    }
}

// Each entry's image is filled with a colour of its own, so the pixels tell which was chosen.
uint32_t entryColor(int i) {
    // Entry 0 gives 0xFF111111 and entry 1 gives 0xFF222222; the greys stay distinct up to index
    // 14, which reaches white.
    return 0xFF000000u | uint32_t(i + 1) * 0x111111;
}

TEST(ICOImageDecoder, EntryChoice) {
    struct Size {
        uint8_t width, height, colorCount;
        uint16_t bitCount;
    };
    // An empty preferred size asks for the best entry overall. Area comes before depth: 256 x 256
    // at 4 bits beats 255 x 255 at 32. A colour count stands in for a bit count of 0 and is
    // rounded up to whole bits, so 3 colours give 2 bits and beat an entry of 1 bit.
    struct Case {
        const char* name;
        IntSize preferred;
        std::vector<Size> entries;
        int chosen;
    } cases[] = {
        {"largest area, then most bits",
         IntSize(),
         {{16, 16, 0, 4}, {32, 32, 0, 4}, {32, 32, 0, 8}},
         2},
        {"a tie keeps the first", IntSize(), {{32, 32, 0, 8}, {32, 32, 0, 8}}, 0},
        {"width byte 0 is 256", IntSize(), {{255, 255, 0, 32}, {0, 0, 0, 4}}, 1},
        {"16 colours count as 4 bits", IntSize(), {{8, 8, 0, 3}, {8, 8, 16, 0}, {8, 8, 0, 5}}, 2},
        {"2 colours count as 1 bit", IntSize(), {{8, 8, 0, 0}, {8, 8, 2, 0}}, 1},
        {"3 colours count as 2 bits", IntSize(), {{8, 8, 0, 1}, {8, 8, 3, 0}}, 1},
        {"the preferred size",
         IntSize(16, 16),
         {{48, 48, 0, 8}, {16, 16, 0, 4}, {32, 32, 0, 8}},
         1},
        {"the smallest at least as large",
         IntSize(20, 20),
         {{48, 48, 0, 8}, {32, 32, 0, 8}, {16, 16, 0, 8}},
         1},
        {"the preferred size beats more bits",
         IntSize(16, 16),
         {{16, 16, 0, 4}, {32, 32, 0, 32}, {16, 16, 0, 8}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Entry> entries;
        for (size_t i = 0; i < c.entries.size(); ++i) {
            const Size& s = c.entries[i];
            int width = s.width ? s.width : 256, height = s.height ? s.height : 256;
            // The bitmap has 24 bits whatever depth the directory declares, so a choice by depth
            // can only come from the directory fields. The pixel dimensions do match the declared
            // ones.
            entries.push_back({s.width, s.height, s.colorCount, s.bitCount,
                               solidBitmap(width, height, entryColor(int(i)))});
        }
        ICOImageDecoder decoder(c.preferred);
        DecodedBitmap decoded = decodeWith(decoder, icoFile(entries));
        ASSERT_EQ(decoded.status, RGBA32Buffer::FrameComplete);
        const Size& expected = c.entries[c.chosen];
        EXPECT_EQ(decoder.size(), IntSize(expected.width ? expected.width : 256,
                                          expected.height ? expected.height : 256));
        // One pixel is enough, since each image has a single colour.
        EXPECT_EQ(pixel(decoded.image, 0, 0), entryColor(c.chosen));
    }
}

TEST(ICOImageDecoder, AndMaskAndAlpha) {
    // Red grows with x and blue with y, so pixel (2, 1) is 0x500028 without its alpha. The two
    // functions differ only in the top byte: half transparent here, 0 in noAlpha.
    auto colors = [](int x, int y) { return 0x80000000u | uint32_t(x * 40) << 16 | y * 40; };
    auto noAlpha = [](int x, int y) { return 0x00FFFFFFu & (uint32_t(x * 40) << 16 | y * 40); };
    auto diagonal = [](int x, int y) { return x == y; };

    // 24 bits: the mask makes the diagonal transparent.
    DecodedBitmap masked =
        decodeICO(icoFile({{3, 3, 0, 24, iconBitmap(3, 3, 24, colors, diagonal)}}));
    ASSERT_EQ(masked.status, RGBA32Buffer::FrameComplete);
    EXPECT_TRUE(masked.hasAlpha);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixel(masked.image, x, y), x == y ? 0 : 0xFF000000u | noAlpha(x, y));

    // 32 bits with real alpha: the mask is ignored.
    DecodedBitmap alpha =
        decodeICO(icoFile({{3, 3, 0, 32, iconBitmap(3, 3, 32, colors, diagonal)}}));
    EXPECT_TRUE(alpha.hasAlpha);
    // Pixel (1, 1) lies on the diagonal, where the mask bit is set. Getting the half-transparent
    // colour instead of 0 shows that the mask had no effect.
    EXPECT_EQ(pixel(alpha.image, 1, 1), RGBA32Buffer::premultipliedPixel(40, 0, 40, 0x80));

    // 32 bits whose alpha is all 0: opaque, with the mask's transparency.
    DecodedBitmap zero =
        decodeICO(icoFile({{3, 3, 0, 32, iconBitmap(3, 3, 32, noAlpha, diagonal)}}));
    EXPECT_EQ(pixel(zero.image, 1, 1), 0u);
    EXPECT_EQ(pixel(zero.image, 2, 1), 0xFF000000u | noAlpha(2, 1));
}

TEST(ICOImageDecoder, PNGEntry) {
    Bytes png = pngImage(5, 4);
    PixelImage expected;
    ASSERT_TRUE(PNGTest::oracleDecode(png, expected));
    // The PNG wins by area, 20 pixels against 4, and sits second, so the decoder must follow its
    // offset past the first bitmap.
    Bytes icon = icoFile({{2, 2, 0, 32, solidBitmap(2, 2, 0xFF123456)}, {5, 4, 0, 32, png}});
    ICOImageDecoder decoder;
    DecodedBitmap decoded = decodeWith(decoder, icon);
    EXPECT_TRUE(decoded.sizeAvailable);
    EXPECT_EQ(decoder.size(), IntSize(5, 4));
    ASSERT_EQ(decoded.status, RGBA32Buffer::FrameComplete);
    EXPECT_EQ(decoded.image.pixels, expected.pixels);

    // A broken PNG fails its own decoding: no size, no frame.
    Bytes broken = icon;
    // The PNG is the last image, so its start is counted back from the end of the icon. Its width
    // field follows 8 bytes of signature, 4 of chunk length and 4 of chunk type.
    broken[icon.size() - png.size() + 16] ^= 0xFF; // the IHDR width, under its CRC
    DecodedBitmap refused = decodeICO(broken);
    EXPECT_FALSE(refused.sizeAvailable);
    EXPECT_NE(refused.status, RGBA32Buffer::FrameComplete);
}

TEST(ICOImageDecoder, TruncatedAndChunkedIcons) {
    auto colors = [](int x, int y) { return 0xFF000000u | uint32_t(x * 40) << 16 | y * 40; };
    // Marks (0, 0), (1, 0) and (0, 1) as transparent. A mask in one corner only would show rows or
    // columns read in the wrong order, and a width of 5 makes both colour and mask rows need
    // padding.
    auto corner = [](int x, int y) { return x + y < 2; };
    Bytes bitmapIcon = icoFile({{5, 3, 0, 24, iconBitmap(5, 3, 24, colors, corner)}});
    DecodedBitmap whole = decodeICO(bitmapIcon);
    ASSERT_EQ(whole.status, RGBA32Buffer::FrameComplete);
    expectTruncationFailsCleanly<ICOImageDecoder>(bitmapIcon);
    expectChunkedEqualsWhole(bitmapIcon, whole.image, 9);

    // A cut PNG entry never completes; chunks give the PNG's pixels.
    Bytes pngIcon = icoFile({{5, 4, 0, 32, pngImage(5, 4)}});
    // Each cut is passed as the complete data, so the decoder cannot wait for more. The check
    // rules out a complete frame and leaves open whether the decoder reports failure.
    for (size_t length = 0; length < pngIcon.size(); ++length)
        EXPECT_NE(decodeICO(pngIcon, length).status, RGBA32Buffer::FrameComplete) << length;
    expectChunkedEqualsWhole(pngIcon, decodeICO(pngIcon).image, 9);
}

TEST(ICOImageDecoder, RealIconsMatchIcotool) {
    for (const BitmapCorpusFile& file : corpus("ico", {".ico", ".cur"})) {
        SCOPED_TRACE(file.path.filename().string());
        // A file without a reference image stops the test here instead of being passed over.
        ASSERT_TRUE(file.hasOracle);
        DecodedBitmap decoded = decodeICO(file.bytes);
        ASSERT_EQ(decoded.status, RGBA32Buffer::FrameComplete);
        // The dimensions must agree before the pixels are compared; a mismatch ends the test at
        // this point.
        ASSERT_EQ(decoded.image.width, file.oracle.width);
        ASSERT_EQ(decoded.image.height, file.oracle.height);
        // No channel may differ at all, alpha included in the comparison's zero tolerance only as
        // far as the helper counts it as a channel.
        EXPECT_EQ(PNGTest::maxChannelDifference(decoded.image, file.oracle), 0);
        for (size_t chunk : {size_t(100), size_t(1024)}) {
            PNGTest::ChunkedResult fed = PNGTest::decodeInChunks(file.bytes, chunk);
            ASSERT_TRUE(fed.complete);
            // Compared with the whole decode, which has just been matched to the reference, so
            // chunked feeding is held to the same pixels.
            EXPECT_EQ(fed.image.pixels, decoded.image.pixels);
        }
    }
}

} // namespace
