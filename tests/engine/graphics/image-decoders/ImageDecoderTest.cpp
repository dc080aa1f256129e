// Frames, the decoder base's limits, decoder choice by signature and the image source's
// defaults.
#include "PNGTestSupport.h"

#include "graphics/image-decoders/ImageDecoder.h"
#include "graphics/image/ImageSource.h"
#include "platform/SharedBuffer.h"

#include <SDL_video.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <climits>
#include <string>
#include <vector>

// Allocation failures are part of what the decoders handle: let the sanitizer's allocator
// answer null like the system's does instead of stopping the test.
extern "C" const char* __asan_default_options() {
    // The sanitizer's runtime looks this function up by name at startup, so it needs C linkage and
    // exactly this name. Builds without the sanitizer have no caller for it.
    return "allocator_may_return_null=1";
}

using namespace Tessaron;

namespace {

TEST(RGBA32Buffer, StartsEmpty) {
    RGBA32Buffer buffer;
    EXPECT_EQ(buffer.width(), 0);
    EXPECT_EQ(buffer.height(), 0);
    // No alpha before there are pixels: the flag turns true in setSize() and again in zeroFill().
    EXPECT_FALSE(buffer.hasAlpha());
    EXPECT_EQ(buffer.rect(), IntRect());
    EXPECT_EQ(buffer.status(), RGBA32Buffer::FrameEmpty);
    EXPECT_EQ(buffer.duration(), 0u);
    EXPECT_EQ(buffer.disposalMethod(), RGBA32Buffer::DisposeNotSpecified);
    EXPECT_EQ(buffer.pixels(), nullptr);
    EXPECT_EQ(buffer.asNewNativeImage(), nullptr);
}

TEST(RGBA32Buffer, StorePixelPremultipliesWithOneIntegerFormula) {
    // Each channel becomes channel * alpha / 255, cut to an integer, and is packed with alpha in
    // the top byte, then red, green and blue. In the first case green is 10 * 128 / 255 = 5.02,
    // stored as 5, and blue is 255 * 128 / 255 = 128, so the pixel reads 80 64 05 80.
    struct Case {
        unsigned r, g, b, a;
        uint32_t stored;
    } cases[] = {
        {200, 10, 255, 128, 0x80640580}, // 200 * 128 / 255 = 100.39 -> 100
        {255, 255, 255, 0, 0},           // transparent is 0 whatever the colour
        {12, 34, 56, 255, 0xFF0C2238},   // opaque is stored as given
        {255, 255, 255, 1, 0x01010101},
        {255, 128, 1, 254, 0xFEFE7F00},
        // Where floating point would truncate 255 * (51 / 255.0) = 50.99999 to 50.
        {255, 0, 0, 51, 0x33330000},
    };
    RGBA32Buffer buffer;
    ASSERT_TRUE(buffer.setSize(2, 2));
    for (const Case& c : cases) {
        // The cases write to the same pixel one after the other, so each must replace what the
        // last one left. The transparent case follows a coloured one and so shows that 0 is really
        // written, not skipped.
        buffer.storePixel(1, 1, c.r, c.g, c.b, c.a);
        EXPECT_EQ(*buffer.pixelAt(1, 1), c.stored) << c.r << " " << c.g << " " << c.b << " " << c.a;
    }
    // Covers all 65,536 pairs of alpha and red. The shift binds tighter than the mask, so the left
    // side is bits 16 to 23, the red byte.
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned r = 0; r < 256; ++r)
            ASSERT_EQ(RGBA32Buffer::premultipliedPixel(r, 0, 0, a) >> 16 & 0xFF,
                      a ? r * a / 255 : 0);
}

TEST(RGBA32Buffer, SetSizeZeroFillClearAndCopy) {
    RGBA32Buffer buffer;
    ASSERT_TRUE(buffer.setSize(3, 2));
    EXPECT_EQ(buffer.width(), 3);
    EXPECT_EQ(buffer.height(), 2);
    EXPECT_TRUE(buffer.hasAlpha());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(buffer.pixels()[i], 0u);

    // Column 2 of row 1 in a frame 3 wide is index 1 * 3 + 2 = 5, the last of the six pixels.
    buffer.storePixel(2, 1, 1, 2, 3, 255);
    EXPECT_EQ(buffer.pixels()[5], 0xFF010203u);
    // Cleared first, so that the check after zeroFill() shows the flag being set again and not
    // merely left alone.
    buffer.setHasAlpha(false);
    buffer.zeroFill();
    EXPECT_EQ(buffer.pixels()[5], 0u);
    EXPECT_TRUE(buffer.hasAlpha());

    // From here each property gets a value other than its default, so the checks below can tell
    // what a copy carries over and what it leaves out.
    buffer.storePixel(0, 0, 9, 9, 9, 255);
    buffer.setHasAlpha(false);
    buffer.setRect(IntRect(1, 2, 3, 4));
    buffer.setStatus(RGBA32Buffer::FrameComplete);
    buffer.setDuration(70);
    buffer.setDisposalMethod(RGBA32Buffer::DisposeOverwritePrevious);

    RGBA32Buffer copy;
    ASSERT_TRUE(copy.copyBitmapData(buffer));
    // The copy has its own block: drawing into one frame must not change the other.
    EXPECT_NE(copy.pixels(), buffer.pixels());
    EXPECT_EQ(copy.pixels()[0], 0xFF090909u);
    EXPECT_EQ(copy.width(), 3);
    EXPECT_EQ(copy.height(), 2);
    EXPECT_FALSE(copy.hasAlpha());
    // The bitmap only: the frame's place and timing stay.
    EXPECT_EQ(copy.rect(), IntRect());
    EXPECT_EQ(copy.status(), RGBA32Buffer::FrameEmpty);
    // Copying a frame onto itself must succeed and keep the pixels. Freeing the target's block
    // before reading the source would lose them here, since both are the same.
    EXPECT_TRUE(copy.copyBitmapData(copy));
    EXPECT_EQ(copy.pixels()[0], 0xFF090909u);

    RGBA32Buffer assigned;
    // Unlike copyBitmapData(), assignment takes the whole frame: pixels, rect, status, duration
    // and disposal method.
    assigned = buffer;
    EXPECT_EQ(assigned.pixels()[0], 0xFF090909u);
    EXPECT_EQ(assigned.rect(), IntRect(1, 2, 3, 4));
    EXPECT_EQ(assigned.status(), RGBA32Buffer::FrameComplete);
    EXPECT_EQ(assigned.duration(), 70u);
    EXPECT_EQ(assigned.disposalMethod(), RGBA32Buffer::DisposeOverwritePrevious);
    // The reference makes this a self-assignment that compilers do not warn about. It must leave
    // the pixels as they were.
    RGBA32Buffer& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.pixels()[0], 0xFF090909u);

    // clear() frees the pixels and empties the frame but keeps its size.
    buffer.clear();
    EXPECT_EQ(buffer.pixels(), nullptr);
    EXPECT_EQ(buffer.status(), RGBA32Buffer::FrameEmpty);
    EXPECT_EQ(buffer.width(), 3);
    EXPECT_EQ(buffer.height(), 2);
    EXPECT_EQ(buffer.rect(), IntRect(1, 2, 3, 4));
    // The size alone is not enough for a surface: without pixels there is nothing to point it at.
    EXPECT_EQ(buffer.asNewNativeImage(), nullptr);
}

// Frames from 32 MB up take another way to memory (2 MB pages where the kernel has them): one
// of an odd size above that starts transparent black all the same, and every pixel up to the
// last one is the frame's own.
TEST(RGBA32Buffer, LargeFramesStartTransparentAndHoldEveryPixel) {
    // memcmp against a zero block keeps the check fast in unoptimised builds.
    auto allZero = [](const RGBA32Buffer::PixelData* pixels, size_t count) {
        // 65,536 zero pixels, built once and shared by the calls. The loop compares block by
        // block, and the last block may be shorter.
        static const std::vector<RGBA32Buffer::PixelData> zeros(size_t(1) << 16);
        for (size_t at = 0; at < count; at += zeros.size()) {
            size_t n = std::min(zeros.size(), count - at);
            if (std::memcmp(pixels + at, zeros.data(), n * sizeof(zeros[0])))
                return false;
        }
        return true;
    };
    // 4099 x 2111 is 8,652,989 pixels or 34,611,956 bytes: just above 32 MB and no whole number of
    // 2 MB pages. The zero check then ends on a partial block of 2,237 pixels.
    const int width = 4099, height = 2111;
    RGBA32Buffer buffer;
    ASSERT_TRUE(buffer.setSize(width, height));
    const size_t count = size_t(width) * height;
    EXPECT_TRUE(allZero(buffer.pixels(), count));
    buffer.storePixel(0, 0, 1, 2, 3, 255);
    buffer.storePixel(width - 1, height - 1, 4, 5, 6, 255);
    RGBA32Buffer copy;
    ASSERT_TRUE(copy.copyBitmapData(buffer));
    EXPECT_EQ(copy.pixels()[0], 0xFF010203u);
    EXPECT_EQ(copy.pixels()[count - 1], 0xFF040506u);
    // The range starts at index 1 and is two short of the full count, which leaves out the two
    // coloured corner pixels.
    EXPECT_TRUE(allZero(copy.pixels() + 1, count - 2));
}

TEST(RGBA32Buffer, SetSizeFailsInsteadOfStoppingTheProcess) {
    RGBA32Buffer buffer;
    EXPECT_FALSE(buffer.setSize(-1, 5));
    EXPECT_FALSE(buffer.setSize(5, -1));
    // 2^62 pixels: no allocator serves that.
    EXPECT_FALSE(buffer.setSize(INT_MAX, INT_MAX));
    // A refused size leaves the buffer as it started, with no pixels and width 0, so a caller that
    // goes on sees an empty frame.
    EXPECT_EQ(buffer.pixels(), nullptr);
    EXPECT_EQ(buffer.width(), 0);
    // An empty area is a valid size, not a failure, though no surface can be made from it.
    EXPECT_TRUE(buffer.setSize(0, 0));
}

TEST(RGBA32Buffer, NativeImageBorrowsThePixels) {
    RGBA32Buffer buffer;
    ASSERT_TRUE(buffer.setSize(5, 3));
    // The surface is the caller's to free, but its pixels belong to the buffer, so the buffer has
    // to outlive it.
    SDL_Surface* surface = buffer.asNewNativeImage();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->pixels, buffer.pixels());
    EXPECT_EQ(surface->w, 5);
    EXPECT_EQ(surface->h, 3);
    EXPECT_EQ(surface->pitch, 20);
    EXPECT_EQ(surface->format->BitsPerPixel, 32);
    // The masks must match the layout storePixel() writes, alpha in the top byte down to blue in
    // the lowest, or colours would be swapped when drawing.
    EXPECT_EQ(surface->format->Rmask, 0x00FF0000u);
    EXPECT_EQ(surface->format->Gmask, 0x0000FF00u);
    EXPECT_EQ(surface->format->Bmask, 0x000000FFu);
    EXPECT_EQ(surface->format->Amask, 0xFF000000u);
    // Stored after the surface was made, yet visible through it at index 2 * 5 + 4 = 14, because
    // both use the same memory.
    buffer.storePixel(4, 2, 10, 20, 30, 255);
    EXPECT_EQ(static_cast<uint32_t*>(surface->pixels)[14], 0xFF0A141Eu);
    SDL_FreeSurface(surface);
    // Read after the surface is gone: freeing it must not free the borrowed pixels.
    EXPECT_EQ(*buffer.pixelAt(4, 2), 0xFF0A141Eu);
}

TEST(RGBA32Buffer, NoNativeImageWhoseSixteenBitPitchWouldWrap) {
    // At 4 bytes a pixel, 16383 pixels make a pitch of 65532, which fits in 16 bits, while 16384
    // make 65536, which would wrap to 0. Frames with an empty side can be sized but give no
    // surface either.
    struct Case {
        int width, height;
        bool made;
    } cases[] = {{16383, 1, true}, {16384, 1, false}, {0, 5, false}, {5, 0, false}};
    for (const Case& c : cases) {
        RGBA32Buffer buffer;
        ASSERT_TRUE(buffer.setSize(c.width, c.height));
        SDL_Surface* surface = buffer.asNewNativeImage();
        EXPECT_EQ(surface != nullptr, c.made) << c.width << " x " << c.height;
        if (surface) {
            EXPECT_EQ(surface->pitch, c.width * 4);
            SDL_FreeSurface(surface);
        }
    }
}

// A surface keeps pointing at the frame's pixels while the frame cache grows around it.
TEST(RGBA32Buffer, GrowingTheFrameCacheLeavesBorrowedPixelsInPlace) {
    Zarn::Vector<RGBA32Buffer> frames;
    frames.grow(1);
    ASSERT_TRUE(frames[0].setSize(4, 4));
    frames[0].storePixel(3, 3, 1, 2, 3, 255);
    SDL_Surface* surface = frames[0].asNewNativeImage();
    ASSERT_NE(surface, nullptr);
    // Growing by one at a time gives the vector many occasions to move its elements. A move that
    // copied the pixels to a new block would leave the surface pointing at freed memory.
    for (size_t count = 2; count <= 200; ++count)
        frames.grow(count);
    EXPECT_EQ(frames[0].pixels(), surface->pixels);
    EXPECT_EQ(static_cast<uint32_t*>(surface->pixels)[15], 0xFF010203u);
    SDL_FreeSurface(surface);
}

// The smallest decoder that can be instantiated. It overrides just these two methods, so the tests
// below see the base class's own answers for the rest.
class TestDecoder : public ImageDecoder {
public:
    String filenameExtension() const override { return "test"; }
    RGBA32Buffer* frameBufferAtIndex(size_t index) override {
        if (index)
            return nullptr;
        // The single frame is made on first request. The returned pointer leads into the cache, so
        // it holds only as long as the cache does not move its elements.
        if (m_frameBufferCache.isEmpty())
            m_frameBufferCache.grow(1);
        return &m_frameBufferCache[0];
    }
};

TEST(ImageDecoder, DefaultsOfTheBase) {
    TestDecoder decoder;
    EXPECT_FALSE(decoder.isSizeAvailable());
    EXPECT_EQ(decoder.size(), IntSize());
    EXPECT_EQ(decoder.frameCount(), 1u);
    EXPECT_EQ(decoder.repetitionCount(), cAnimationNone);
    EXPECT_TRUE(decoder.supportsAlpha());
    EXPECT_FALSE(decoder.failed());
}

TEST(ImageDecoder, PixelCountLimit) {
    // The limit is 2^29 - 1 = 536,870,911 pixels. The product has to be formed in more than 32
    // bits, since 65536 x 65536 would come out as 0 and pass. Each side must also fit an int by
    // itself: 0x80000000 x 0 has no pixels but is refused.
    struct Case {
        unsigned width, height;
        bool accepted;
    } cases[] = {
        {23170, 23170, true},  // 536,848,900 pixels
        {0x1FFFFFFF, 1, true}, // exactly the limit
        {1, 0x20000000, false},
        {65536, 8192, false},  // exactly 2^29
        {65536, 65536, false}, // wraps to 0 in 32 bits
        {0xFFFFFFFF, 0xFFFFFFFF, false},
        {0x80000000u, 0, false}, // a side no int holds
        {0, 7, true},
    };
    for (const Case& c : cases) {
        // A new decoder for each case, because one refused size would fail those after it.
        TestDecoder decoder;
        EXPECT_EQ(decoder.setSize(c.width, c.height), c.accepted) << c.width << " x " << c.height;
        EXPECT_EQ(decoder.isSizeAvailable(), c.accepted);
        EXPECT_EQ(decoder.failed(), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(decoder.size(), IntSize(c.width, c.height));
        }
    }
    // Failing is for good.
    TestDecoder decoder;
    EXPECT_FALSE(decoder.setSize(65536, 65536));
    (void)decoder.setSize(1, 1); // whatever it answers, the decoder stays failed
    EXPECT_FALSE(decoder.isSizeAvailable());
}

// The extension of the decoder made for a format; null for unknown bytes.
const char* decoderExtension(ImageFormat format) {
    switch (format) {
    case ImageFormat::PNG:
        return "png";
    case ImageFormat::BMP:
        return "bmp";
    case ImageFormat::GIF:
        return "gif";
    case ImageFormat::ICO:
        return "ico";
    case ImageFormat::XBM:
        return "xbm";
    case ImageFormat::JPEG:
        return "jpg";
    // Null stands for "no decoder expected", which the signature test compares with what
    // createDecoder() returns.
    default:
        return nullptr;
    }
}

TEST(ImageSource, DecoderChoiceBySignature) {
    // Four bytes are the least that decide, and XBM needs eight, the blank included. Signatures
    // with a zero byte are given an explicit length, because a string made from a bare literal
    // ends at the first zero: "BM\x00\x00" would shrink to two bytes.
    struct Case {
        std::string bytes;
        ImageFormat format;
    } cases[] = {
        {"", ImageFormat::Unknown},
        {"GIF", ImageFormat::Unknown}, // 3 bytes decide nothing
        {"GIF8", ImageFormat::GIF},
        {"GIF87a", ImageFormat::GIF},
        {"GIF89a", ImageFormat::GIF},
        {"\x89PN", ImageFormat::Unknown},
        {"\x89PNG", ImageFormat::PNG},
        {"\x89PNGxyz", ImageFormat::PNG},
        {"\xFF\xD8\xFF", ImageFormat::Unknown},
        {std::string("\xFF\xD8\xFF\x00", 4), ImageFormat::JPEG},
        {"\xFF\xD8\xFF\xE0", ImageFormat::JPEG},
        {"\xFF\xD8\xFE\xE0", ImageFormat::Unknown},
        {std::string("BM\x00\x00", 4), ImageFormat::BMP},
        {"BMx", ImageFormat::Unknown},
        {std::string("\x00\x00\x01\x00", 4), ImageFormat::ICO},
        {std::string("\x00\x00\x02\x00", 4), ImageFormat::ICO}, // cursors read as icons
        {std::string("\x00\x00\x03\x00", 4), ImageFormat::Unknown},
        {"#define ", ImageFormat::XBM},
        {"#define w 1", ImageFormat::XBM},
        {"#define", ImageFormat::Unknown},   // 7 bytes
        {"#define\t", ImageFormat::Unknown}, // no blank
        {"#defin", ImageFormat::Unknown},
        {"<svg", ImageFormat::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(imageFormatForSignature(c.bytes.data(), c.bytes.size()), c.format);
        // The caller owns the decoder and deletes it. For unknown bytes it is null, which delete
        // accepts.
        ImageDecoder* decoder = createDecoder(c.bytes.data(), c.bytes.size());
        const char* extension = decoderExtension(c.format);
        EXPECT_EQ(decoder != nullptr, extension != nullptr);
        if (decoder) {
            EXPECT_EQ(decoder->filenameExtension(), String(extension));
        }
        delete decoder;
        // The overload taking a vector must come to the same choice as the one taking a pointer
        // and a length.
        Zarn::Vector<char> vector;
        vector.append(c.bytes.data(), c.bytes.size());
        decoder = createDecoder(vector);
        EXPECT_EQ(decoder != nullptr, extension != nullptr);
        delete decoder;
    }
}

TEST(ImageSource, DefaultsWithoutDecoder) {
    ImageSource source;
    EXPECT_FALSE(source.initialized());
    EXPECT_FALSE(source.isSizeAvailable());
    EXPECT_EQ(source.size(), IntSize());
    EXPECT_EQ(source.frameSizeAtIndex(0), IntSize());
    EXPECT_EQ(source.repetitionCount(), -2);
    EXPECT_EQ(source.frameCount(), 0u);
    EXPECT_FALSE(source.frameIsCompleteAtIndex(0));
    EXPECT_EQ(source.frameDurationAtIndex(0), 0);
    // With nothing known about the frame, alpha is the careful answer: a caller that took it for
    // opaque could skip blending.
    EXPECT_TRUE(source.frameHasAlphaAtIndex(0));
    EXPECT_EQ(source.createFrameAtIndex(0), nullptr);
    EXPECT_TRUE(source.filenameExtension().isNull());
    source.setData(nullptr, true);
    EXPECT_FALSE(source.initialized());
    // Both ways of clearing must cope with a source that has no decoder.
    source.clear(false, 3);
    source.clear(true);
    EXPECT_FALSE(source.initialized());
}

TEST(ImageSource, DecoderIsMadeOnceEnoughBytesHaveArrived) {
    RefPtr<SharedBuffer> data = SharedBuffer::create("\x89PN", 3);
    ImageSource source;
    source.setData(data.get(), false);
    EXPECT_FALSE(source.initialized());
    // The fourth byte completes what the PNG check needs. The grown buffer is then handed over
    // again, so setData() gets a second look at it.
    data->append("G", 1);
    source.setData(data.get(), false);
    EXPECT_TRUE(source.initialized());
    EXPECT_EQ(source.filenameExtension(), String("png"));
    EXPECT_EQ(source.frameCount(), 1u);
    EXPECT_EQ(source.repetitionCount(), -2);

    // A signature alone makes the decoder, which has nothing to tell yet.
    RefPtr<SharedBuffer> gif = SharedBuffer::create("GIF89a", 6);
    ImageSource gifSource;
    gifSource.setData(gif.get(), true);
    EXPECT_TRUE(gifSource.initialized());
    EXPECT_FALSE(gifSource.isSizeAvailable());
    EXPECT_EQ(gifSource.frameCount(), 0u);
    // Bytes of no format: defaults, and every later arrival is looked at again.
    RefPtr<SharedBuffer> text = SharedBuffer::create("hello", 5);
    ImageSource textSource;
    textSource.setData(text.get(), false);
    EXPECT_FALSE(textSource.initialized());

    // A buffer holding a purgeable block shows no bytes (its data pointer is null).
    RefPtr<SharedBuffer> purgeable = SharedBuffer::adoptPurgeableBuffer(
        PurgeableBuffer::create("\x89PNG\r\n\x1A\n", 8).leakPtr());
    // The block holds a full PNG signature, so it is the missing data pointer, not the content,
    // that keeps a decoder from being made.
    ImageSource purgeableSource;
    purgeableSource.setData(purgeable.get(), true);
    EXPECT_FALSE(purgeableSource.initialized());
}

TEST(ImageSource, ShortFrameDurationsShowForATenthOfASecond) {
    // Durations up to 50 ms are raised to 0.1 s and longer ones are kept, so the step lies between
    // 50 and 51: a 50 ms frame shows for longer than a 51 ms one.
    struct Case {
        unsigned milliseconds;
        double seconds;
    } cases[] = {{0, 0.1}, {10, 0.1}, {50, 0.1}, {51, 0.051}, {100, 0.1}, {2500, 2.5}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(frameDisplayDuration(c.milliseconds), c.seconds) << c.milliseconds;
}

// A 4 x 2 opaque RGB PNG in stored blocks, so that a prefix can end after any row.
PNGTest::Bytes opaquePNG() {
    // An 8-bit RGB image whose channels are x * 40 + y * 7 + c. Neighbouring pixels, rows and
    // channels all differ, so a shifted or swapped read shows up.
    return PNGTest::PNGWriter()
        .ihdr(4, 2, 8, 2)
        .idat(PNGTest::scanlines(4, 2, 3, [](int x, int y, int c) { return x * 40 + y * 7 + c; }))
        .iend()
        .bytes();
}

TEST(ImageSource, FramesOfAPartlyLoadedImage) {
    PNGTest::Bytes png = opaquePNG();
    size_t header = PNGTest::firstIDATDataOffset(png);
    // zlib header (2), stored block header (5), then one row of 1 + 4 x 3 bytes.
    size_t firstRowEnd = header + 2 + 5 + 13;
    ImageSource source;

    // The first arrival stops right before the compressed data: the header is complete, so the
    // size is known, but no row can be decoded.
    RefPtr<SharedBuffer> data =
        SharedBuffer::create(reinterpret_cast<const char*>(png.data()), int(header));
    source.setData(data.get(), false);
    ASSERT_TRUE(source.isSizeAvailable());
    EXPECT_EQ(source.size(), IntSize(4, 2));
    EXPECT_EQ(source.frameSizeAtIndex(0), IntSize(4, 2));
    // No row yet: the frame is empty, so no surface and no duration.
    EXPECT_EQ(source.createFrameAtIndex(0), nullptr);
    EXPECT_EQ(source.frameDurationAtIndex(0), 0);

    // Adds exactly the 20 bytes that carry row 0: its filter byte and four RGB pixels, behind the
    // two headers.
    data->append(reinterpret_cast<const char*>(&png[header]), int(firstRowEnd - header));
    source.setData(data.get(), false);
    EXPECT_FALSE(source.frameIsCompleteAtIndex(0));
    // Opaque rows, but a partial frame may still show gaps.
    EXPECT_TRUE(source.frameHasAlphaAtIndex(0));
    SDL_Surface* partial = source.createFrameAtIndex(0);
    ASSERT_NE(partial, nullptr);
    // Pixel (1, 0) has the channels 40, 41 and 42, which are 28, 29 and 2A in hex. Index 4 is the
    // first pixel of row 1, which has not arrived and is still transparent.
    EXPECT_EQ(static_cast<uint32_t*>(partial->pixels)[1], 0xFF28292Au);
    EXPECT_EQ(static_cast<uint32_t*>(partial->pixels)[4], 0u);
    SDL_FreeSurface(partial);
    // The frame now has pixels, so it gets a display time, the same 0.1 s that a duration of 0 is
    // raised to.
    EXPECT_DOUBLE_EQ(source.frameDurationAtIndex(0), 0.1);

    data->append(reinterpret_cast<const char*>(&png[firstRowEnd]), int(png.size() - firstRowEnd));
    source.setData(data.get(), true);
    EXPECT_TRUE(source.frameIsCompleteAtIndex(0));
    // Only the complete frame may report itself opaque, now that no gaps are left.
    EXPECT_FALSE(source.frameHasAlphaAtIndex(0));
    // An index past the last frame gives "not complete" and no surface.
    EXPECT_FALSE(source.frameIsCompleteAtIndex(1));
    EXPECT_EQ(source.createFrameAtIndex(1), nullptr);

    // Dropping everything makes a fresh decoder over the same bytes.
    source.clear(true, 0, data.get(), true);
    EXPECT_TRUE(source.initialized());
    EXPECT_TRUE(source.frameIsCompleteAtIndex(0));
    // Without destroyAll the decoder and its frames stay.
    source.clear(false, 1);
    EXPECT_TRUE(source.frameIsCompleteAtIndex(0));
    // This time no buffer is passed along, so there is nothing to make a new decoder from.
    source.clear(true);
    EXPECT_FALSE(source.initialized());
}

} // namespace
