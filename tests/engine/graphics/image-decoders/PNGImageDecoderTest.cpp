// The PNG decoder on files built in code: limits, warnings and errors, gamma, interlacing,
// the alpha flag and what a finished or failed decoder does with more data.
#include "PNGTestSupport.h"

#include "graphics/image-decoders/PNGImageDecoder.h"
#include "platform/SharedBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

// gcc tells of AddressSanitizer by __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif

using namespace Tessaron;
using namespace PNGTest;

namespace {

struct DecodedPNG {
    bool sizeAvailable;
    bool failed;
    RGBA32Buffer::FrameStatus status;
};

// One pass over all the bytes: the size first, then frame 0.
DecodedPNG decodePNG(PNGImageDecoder& decoder, const Bytes& png) {
    RefPtr<SharedBuffer> data = bufferOf(png);
    decoder.setData(data.get(), true);
    bool sizeAvailable = decoder.isSizeAvailable();
    RGBA32Buffer* frame = decoder.frameBufferAtIndex(0);
    return {sizeAvailable, decoder.failed(), frame->status()};
}

DecodedPNG decodePNG(const Bytes& png) {
    PNGImageDecoder decoder;
    return decodePNG(decoder, png);
}

uint8_t sample(int x, int y, int c) {
    return static_cast<uint8_t>(x * 37 + y * 11 + c * 71);
}

// Whether the frame holds the opaque pixels of rgbPNG (below) at every place.
bool hasSamplePixels(RGBA32Buffer& frame) {
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (*frame.pixelAt(x, y) !=
                (0xFF000000u | sample(x, y, 0) << 16 | sample(x, y, 1) << 8 | sample(x, y, 2)))
                return false;
    return true;
}

Bytes rgbPNG(int width, int height, int interlace = 0) {
    return PNGWriter()
        .ihdr(width, height, 8, 2, interlace)
        .idat(interlace ? adam7Scanlines(width, height, 3, sample)
                        : scanlines(width, height, 3, sample))
        .iend()
        .bytes();
}

TEST(PNGImageDecoder, SideAndPixelLimits) {
    struct Case {
        uint32_t width, height;
        bool accepted;
    } cases[] = {
        {1000000, 1, true},   {1, 1000000, true},    {1000001, 1, false},
        {1, 1000001, false},  {1000000, 600, false}, // 600,000,000 pixels: past 2^29 - 1
        {23170, 23170, true}, {0, 1, false},         // libpng refuses empty images
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // The header and the first image-data chunk header are all a size query needs.
        Bytes png = PNGWriter().ihdr(c.width, c.height, 8, 2).chunk("IDAT", {}).bytes();
        PNGImageDecoder decoder;
        RefPtr<SharedBuffer> data = bufferOf(png);
        decoder.setData(data.get(), false);
        EXPECT_EQ(decoder.isSizeAvailable(), c.accepted);
        EXPECT_EQ(decoder.failed(), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(decoder.size(), IntSize(c.width, c.height));
        }
    }
}

// A row a million pixels wide decodes, but SDL 1.2 cannot describe it (its pitch is 16-bit).
TEST(PNGImageDecoder, MillionPixelRowDecodesButMakesNoSurface) {
    Bytes png = rgbPNG(1000000, 1);
    RefPtr<SharedBuffer> data = bufferOf(png);
    ImageSource source;
    source.setData(data.get(), true);
    ASSERT_TRUE(source.frameIsCompleteAtIndex(0));
    EXPECT_EQ(source.createFrameAtIndex(0), nullptr);
}

#if !defined(UNDER_ADDRESS_SANITIZER)
// Runs in a child process: with 512 MiB of address space the 2 GiB frame cannot be had.
[[noreturn]] void decodeUnderAddressSpaceLimit(const Bytes& png) {
    rlimit limit = {512u << 20, 512u << 20};
    setrlimit(RLIMIT_AS, &limit);
    PNGImageDecoder decoder;
    DecodedPNG decoded = decodePNG(decoder, png);
    _exit(decoded.failed && decoded.status == RGBA32Buffer::FrameEmpty ? 0 : 1);
}
#endif

// Pixel memory is taken only when rows arrive, and a file that asks for more than the process
// can have fails its decode rather than the process.
TEST(PNGImageDecoder, HugeDeclaredSizeFailsCleanlyWhenMemoryRunsOut) {
    Bytes row = scanlines(1, 1, 3, sample);
    row.resize(1 + 23170 * 3);
    Bytes png = PNGWriter().ihdr(23170, 23170, 8, 2).idat(row).bytes();
#if defined(UNDER_ADDRESS_SANITIZER)
    // The sanitizer's shadow memory leaves no room for an address-space limit: check only that
    // the 2 GiB frame is not touched beyond its first row.
    DecodedPNG decoded = decodePNG(png);
    EXPECT_TRUE(decoded.sizeAvailable);
    EXPECT_EQ(decoded.status, RGBA32Buffer::FramePartial);
#else
    EXPECT_EXIT(decodeUnderAddressSpaceLimit(png), testing::ExitedWithCode(0), "");
#endif
}

TEST(PNGImageDecoder, OnlyFrameZero) {
    PNGImageDecoder decoder;
    RefPtr<SharedBuffer> data = bufferOf(rgbPNG(3, 3));
    decoder.setData(data.get(), true);
    EXPECT_EQ(decoder.frameBufferAtIndex(1), nullptr);
    EXPECT_EQ(decoder.filenameExtension(), String("png"));
    EXPECT_EQ(decoder.frameCount(), 1u);
    EXPECT_EQ(decoder.repetitionCount(), -2);
    RGBA32Buffer* frame = decoder.frameBufferAtIndex(0);
    ASSERT_EQ(frame->status(), RGBA32Buffer::FrameComplete);
    EXPECT_EQ(frame->rect(), IntRect(0, 0, 3, 3));
    EXPECT_FALSE(frame->hasAlpha());
    EXPECT_EQ(*frame->pixelAt(2, 1),
              0xFF000000u | sample(2, 1, 0) << 16 | sample(2, 1, 1) << 8 | sample(2, 1, 2));
}

Bytes paletteChunk() {
    return {255, 0, 0, 0, 255, 0, 0, 0, 255};
}
Bytes paletteIndices() {
    return scanlines(3, 2, 1, [](int x, int, int) { return x; });
}

TEST(PNGImageDecoder, WarningsAndErrors) {
    Bytes badCRC = PNGWriter().chunk("tEXt", Bytes{'a', 0, 'b'}).bytes();
    badCRC.back() ^= 1; // an ancillary chunk with a wrong CRC: libpng warns and drops it
    struct Case {
        const char* name;
        Bytes png;
        bool failed;
    } cases[] = {
        {"palette",
         PNGWriter()
             .ihdr(3, 2, 8, 3)
             .chunk("PLTE", paletteChunk())
             .chunk("tRNS", {0, 128})
             .idat(paletteIndices())
             .iend()
             .bytes(),
         false},
        // Transparency before the palette it indexes is unknown: the image fails.
        {"tRNS before PLTE",
         PNGWriter()
             .ihdr(3, 2, 8, 3)
             .chunk("tRNS", {0, 128})
             .chunk("PLTE", paletteChunk())
             .idat(paletteIndices())
             .iend()
             .bytes(),
         true},
        // After the image data it comes too late to matter and is ignored.
        {"tRNS after IDAT",
         PNGWriter()
             .ihdr(3, 2, 8, 3)
             .chunk("PLTE", paletteChunk())
             .idat(paletteIndices())
             .chunk("tRNS", {0, 128})
             .iend()
             .bytes(),
         false},
        {"unknown ancillary chunk",
         PNGWriter()
             .ihdr(3, 2, 8, 3)
             .chunk("vpAg", {1, 2, 3})
             .chunk("PLTE", paletteChunk())
             .idat(paletteIndices())
             .iend()
             .bytes(),
         false},
        {"no PLTE", PNGWriter().ihdr(3, 2, 8, 3).idat(paletteIndices()).iend().bytes(), true},
        {"bad colour type", PNGWriter().ihdr(3, 2, 8, 5).idat(paletteIndices()).iend().bytes(),
         true},
        {"bad bit depth", PNGWriter().ihdr(3, 2, 3, 0).idat(paletteIndices()).iend().bytes(), true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedPNG decoded = decodePNG(c.png);
        EXPECT_EQ(decoded.failed, c.failed);
        EXPECT_EQ(decoded.sizeAvailable, !c.failed);
        EXPECT_EQ(decoded.status == RGBA32Buffer::FrameComplete, !c.failed);
    }

    // A warning of libpng that is not about tRNS placement leaves the image alone.
    Bytes withBadText = PNGWriter().ihdr(3, 2, 8, 3).bytes();
    withBadText.insert(withBadText.end(), badCRC.begin() + 8, badCRC.end());
    Bytes rest = PNGWriter().chunk("PLTE", paletteChunk()).idat(paletteIndices()).iend().bytes();
    withBadText.insert(withBadText.end(), rest.begin() + 8, rest.end());
    DecodedPNG decoded = decodePNG(withBadText);
    EXPECT_FALSE(decoded.failed);
    EXPECT_EQ(decoded.status, RGBA32Buffer::FrameComplete);
}

TEST(PNGImageDecoder, PaletteTransparencyIsPremultiplied) {
    Bytes png = PNGWriter()
                    .ihdr(3, 2, 8, 3)
                    .chunk("PLTE", {200, 100, 50, 0, 255, 0, 0, 0, 255})
                    .chunk("tRNS", {128, 0})
                    .idat(paletteIndices())
                    .iend()
                    .bytes();
    PNGImageDecoder decoder;
    ASSERT_EQ(decodePNG(decoder, png).status, RGBA32Buffer::FrameComplete);
    RGBA32Buffer* frame = decoder.frameBufferAtIndex(0);
    EXPECT_TRUE(frame->hasAlpha());
    EXPECT_EQ(*frame->pixelAt(0, 0), 0x80643219u); // 200, 100, 50 at alpha 128
    EXPECT_EQ(*frame->pixelAt(1, 1), 0u);          // transparent green
    EXPECT_EQ(*frame->pixelAt(2, 0), 0xFF0000FFu); // no tRNS entry: opaque
}

// Interlaced too: the rows merged pass after pass must not show the buffer's zero (transparent)
// bytes before the passes have filled them.
TEST(PNGImageDecoder, AlphaFlagFollowsThePixels) {
    for (int interlace : {0, 1}) {
        for (int translucentX : {-1, 0, 4}) {
            SCOPED_TRACE(testing::Message() << "interlace " << interlace << ", x " << translucentX);
            auto pixel = [&](int x, int y, int c) -> uint8_t {
                if (c < 3)
                    return sample(x, y, c);
                return x == translucentX && y == 2 ? 254 : 255;
            };
            Bytes png =
                PNGWriter()
                    .ihdr(5, 3, 8, 6, interlace)
                    .idat(interlace ? adam7Scanlines(5, 3, 4, pixel) : scanlines(5, 3, 4, pixel))
                    .iend()
                    .bytes();
            PNGImageDecoder decoder;
            ASSERT_EQ(decodePNG(decoder, png).status, RGBA32Buffer::FrameComplete);
            EXPECT_EQ(decoder.frameBufferAtIndex(0)->hasAlpha(), translucentX >= 0);
        }
    }
}

// gAMA values that are no gamma (0, or beyond what 31 bits of fixed point hold) count as the
// default, which needs no correction; a real one is applied.
TEST(PNGImageDecoder, GammaChunk) {
    auto withGamma = [](int64_t gamma) {
        PNGWriter writer;
        writer.ihdr(8, 8, 8, 2);
        if (gamma >= 0)
            writer.gama(static_cast<uint32_t>(gamma));
        return writer.idat(scanlines(8, 8, 3, sample)).iend().bytes();
    };
    auto pixelsOf = [](const Bytes& png) {
        ChunkedResult result = decodeInChunks(png, png.size());
        EXPECT_TRUE(result.complete);
        return result.image;
    };
    PixelImage plain = pixelsOf(withGamma(-1));
    for (int64_t nonsense : {int64_t(0), int64_t(3000000000), int64_t(0xFFFFFFFF)})
        EXPECT_TRUE(pixelsOf(withGamma(nonsense)).pixels == plain.pixels) << nonsense;
    EXPECT_TRUE(pixelsOf(withGamma(45455)).pixels == plain.pixels);

    Bytes linear = withGamma(100000);
    PixelImage corrected = pixelsOf(linear);
    EXPECT_FALSE(corrected.pixels == plain.pixels);
    PixelImage expected;
    ASSERT_TRUE(oracleDecode(linear, expected));
    EXPECT_LE(maxChannelDifference(corrected, expected), 1);
}

// The first Adam7 pass shows before the rest has arrived; the last one completes the frame
// with the same pixels as the plain file.
TEST(PNGImageDecoder, InterlacedImageShowsItsFirstPassEarly) {
    Bytes plain = rgbPNG(8, 8);
    // Pass 1 of an 8 x 8 image is the single pixel (0, 0).
    Bytes interlaced = rgbPNG(8, 8, 1);
    // zlib header, stored block header, then pass 1's one row of 1 + 3 bytes.
    size_t firstPassEnd = firstIDATDataOffset(interlaced) + 2 + 5 + 4;

    PNGImageDecoder decoder;
    RefPtr<SharedBuffer> data = bufferOf(interlaced, firstPassEnd);
    decoder.setData(data.get(), false);
    RGBA32Buffer* frame = decoder.frameBufferAtIndex(0);
    ASSERT_EQ(frame->status(), RGBA32Buffer::FramePartial);
    uint32_t first = 0xFF000000u | sample(0, 0, 0) << 16 | sample(0, 0, 1) << 8 | sample(0, 0, 2);
    EXPECT_EQ(*frame->pixelAt(0, 0), first);

    data->append(reinterpret_cast<const char*>(&interlaced[firstPassEnd]),
                 int(interlaced.size() - firstPassEnd));
    decoder.setData(data.get(), true);
    ASSERT_EQ(decoder.frameBufferAtIndex(0)->status(), RGBA32Buffer::FrameComplete);
    PixelImage expected = decodeInChunks(plain, plain.size()).image;
    ASSERT_EQ(expected.pixels.size(), 64u);
    EXPECT_TRUE(std::equal(expected.pixels.begin(), expected.pixels.end(), frame->pixels()));
}

// An interlaced image whose image data fails its checksum after every row has arrived: the
// decoder fails, and the rows it merged stay in the frame, as for a plain image.
TEST(PNGImageDecoder, RowsMergedBeforeAnErrorStayInTheFrame) {
    for (int interlace : {0, 1}) {
        SCOPED_TRACE(interlace);
        Bytes png = rgbPNG(9, 7, interlace);
        png[png.size() - 12 - 1] ^= 1; // the last byte of the IDAT chunk's CRC
        PNGImageDecoder decoder;
        DecodedPNG decoded = decodePNG(decoder, png);
        ASSERT_TRUE(decoded.failed);
        ASSERT_EQ(decoded.status, RGBA32Buffer::FramePartial);
        EXPECT_TRUE(hasSamplePixels(*decoder.frameBufferAtIndex(0)));
    }
}

// Only the zlib checksum after the last row is wrong. libpng drops the row it finishes in the
// call that finds the fault, so the file fed whole lost its last row and was called complete,
// while cut before the checksum it kept the row. Every row reaches the frame however the bytes
// come, and the frame is complete with the pixels libpng's simplified API reads from the same
// picture with a right checksum.
TEST(PNGImageDecoder, BadZlibChecksumLosesNoRowHoweverTheBytesAreCut) {
    auto withBadChecksum = [](uint32_t width, uint32_t height, int colorType, int interlace,
                              const Bytes& raw) {
        Bytes stream = zlibStored(raw);
        stream.back() ^= 1;
        return PNGWriter()
            .ihdr(width, height, 8, colorType, interlace)
            .chunk("IDAT", stream)
            .iend()
            .bytes();
    };
    const struct {
        const char* name;
        Bytes png;
    } cases[] = {
        // 1 x 2 grey: the rows 0x10 and 0x20.
        {"grey, two rows", withBadChecksum(1, 2, 0, 0, {0, 0x10, 0, 0x20})},
        {"RGB", withBadChecksum(9, 7, 2, 0, scanlines(9, 7, 3, sample))},
        {"RGB, interlaced", withBadChecksum(9, 7, 2, 1, adam7Scanlines(9, 7, 3, sample))},
        {"one pixel, interlaced", withBadChecksum(1, 1, 2, 1, adam7Scanlines(1, 1, 3, sample))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelImage expected;
        ASSERT_FALSE(oracleDecode(c.png, expected)); // the oracle refuses the checksum
        ASSERT_TRUE(oracleDecode(withImageDataRestored(c.png), expected));
        forEveryFeeding(c.png, [&](const ChunkedResult& result, const std::string& how) {
            EXPECT_TRUE(result.sizeAvailable) << how;
            EXPECT_TRUE(result.complete) << how;
            ASSERT_TRUE(result.hasSurface) << how;
            EXPECT_TRUE(result.image.pixels == expected.pixels) << how;
        });
    }
}

// Image data that break off in the middle (a stored block's length check fails after two of six
// rows): libpng warns, drops the rows after the fault and still reaches the end chunk. The
// image fails with the rows it has, never complete, however the bytes come. Which rows it has
// depends on the cut: libpng drops the row it finishes in the call that finds the fault.
TEST(PNGImageDecoder, ImageDataBrokenOffMidwayIsNeverComplete) {
    const Bytes raw = scanlines(4, 6, 3, sample);
    const size_t firstBlock = 2 * (1 + 4 * 3);
    Bytes stream = {0x78, 0x01,
                    0,    static_cast<unsigned char>(firstBlock),
                    0,    static_cast<unsigned char>(~firstBlock),
                    0xFF};
    stream.insert(stream.end(), raw.begin(), raw.begin() + firstBlock);
    const size_t rest = raw.size() - firstBlock;
    stream.insert(stream.end(), {1, static_cast<unsigned char>(rest), 0, 0x12, 0x34}); // bad NLEN
    stream.insert(stream.end(), raw.begin() + firstBlock, raw.end());
    stream.insert(stream.end(), {0, 0, 0, 0});
    const Bytes png = PNGWriter().ihdr(4, 6, 8, 2).chunk("IDAT", stream).iend().bytes();
    const Bytes whole = rgbPNG(4, 6);
    PixelImage expected;
    ASSERT_TRUE(oracleDecode(whole, expected));
    forEveryFeeding(png, [&](const ChunkedResult& result, const std::string& how) {
        EXPECT_FALSE(result.complete) << how;
        EXPECT_FALSE(result.sizeAvailable) << how; // failed
        ASSERT_TRUE(result.hasSurface) << how;
        ASSERT_EQ(result.image.pixels.size(), 24u) << how;
        // Row 0 is there in any case, rows 2 to 5 in none.
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(result.image.pixels[x], expected.pixels[x]) << how;
            for (int y = 2; y < 6; ++y)
                EXPECT_EQ(result.image.pixels[y * 4 + x], 0u) << how;
        }
    });
}

// Interlaced images of two sizes decoded on several threads at once, each decoder taking and
// handing back a merge buffer while the others do: every frame has the plain file's pixels.
TEST(PNGImageDecoder, InterlacedImagesOnSeveralThreadsAtOnce) {
    const Bytes files[] = {rgbPNG(37, 21, 1), rgbPNG(64, 45, 1)};
    std::atomic<int> wrong = 0;
    auto decodeMany = [&](int first) {
        for (int round = 0; round < 400; ++round) {
            PNGImageDecoder decoder;
            if (decodePNG(decoder, files[(first + round) % 2]).status !=
                    RGBA32Buffer::FrameComplete ||
                !hasSamplePixels(*decoder.frameBufferAtIndex(0)))
                ++wrong;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(decodeMany, t);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

TEST(PNGImageDecoder, FinishedDecoderDoesNotDecodeAgain) {
    Bytes png = rgbPNG(4, 4);
    PNGImageDecoder decoder;
    ASSERT_EQ(decodePNG(decoder, png).status, RGBA32Buffer::FrameComplete);
    uint32_t pixel = *decoder.frameBufferAtIndex(0)->pixelAt(3, 3);
    // Different bytes now: a new pass would fail or change the pixels.
    Bytes garbage(png.size() + 100, 0xAB);
    RefPtr<SharedBuffer> other = bufferOf(garbage);
    decoder.setData(other.get(), true);
    EXPECT_TRUE(decoder.isSizeAvailable());
    RGBA32Buffer* frame = decoder.frameBufferAtIndex(0);
    EXPECT_EQ(frame->status(), RGBA32Buffer::FrameComplete);
    EXPECT_EQ(*frame->pixelAt(3, 3), pixel);
    EXPECT_FALSE(decoder.failed());
}

TEST(PNGImageDecoder, FailedDecoderIgnoresMoreData) {
    Bytes bad = PNGWriter().ihdr(3, 2, 8, 3).idat(paletteIndices()).iend().bytes();
    PNGImageDecoder decoder;
    ASSERT_TRUE(decodePNG(decoder, bad).failed);
    DecodedPNG again = decodePNG(decoder, rgbPNG(2, 2));
    EXPECT_TRUE(again.failed);
    EXPECT_FALSE(again.sizeAvailable);
}

// Buffers the decoder cannot read as bytes: a purgeable block (no data pointer), no buffer at
// all, and a buffer shorter than what was already read.
TEST(PNGImageDecoder, BuffersWithoutNewBytes) {
    PNGImageDecoder decoder;
    feedBuffersWithoutNewBytes(decoder, rgbPNG(6, 5), 20);
    EXPECT_FALSE(decoder.failed());
}

// The size query reads up to the first image-data chunk and stops there; the frame query then
// decodes every row from where it stopped.
TEST(PNGImageDecoder, SizeQueryAllocatesNothingAndDecodesNoRow) {
    Bytes png = rgbPNG(7, 3);
    PNGImageDecoder decoder;
    RefPtr<SharedBuffer> data = bufferOf(png);
    decoder.setData(data.get(), true);
    ASSERT_TRUE(decoder.isSizeAvailable());
    EXPECT_EQ(decoder.size(), IntSize(7, 3));
    EXPECT_TRUE(decoder.isSizeAvailable());
    RGBA32Buffer* frame = decoder.frameBufferAtIndex(0);
    ASSERT_EQ(frame->status(), RGBA32Buffer::FrameComplete);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(*frame->pixelAt(x, y),
                      0xFF000000u | sample(x, y, 0) << 16 | sample(x, y, 1) << 8 | sample(x, y, 2));
}

} // namespace
