// The GIF stream reader and decoder on files built in code: block layouts the reader must
// follow or refuse, frame composition by disposal method, interlaced first frames, and feeding
// in chunks of every size.
#include "GIFTestSupport.h"

#include "graphics/image-decoders/GIFImageDecoder.h"
#include "graphics/image-decoders/GIFImageReader.h"
#include "graphics/image/ImageSource.h"
#include "platform/SharedBuffer.h"

#include <SDL_video.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <unistd.h>

using namespace Tessaron;
using namespace GIFTest;

namespace {

constexpr uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF;
const Colors rgbw = {red, green, blue, white};

// A 4 x 3 still image over the global map: index (x + y) % 4.
Bytes stillImage(const char* signature = "GIF89a") {
    return GIFWriter()
        .header(4, 3, rgbw, signature)
        .image(4, 3, indices(4, 3, [](int x, int y) { return (x + y) % 4; }))
        .trailer()
        .bytes();
}

std::vector<uint32_t> expectedStill() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            pixels.push_back(opaque(rgbw[(x + y) % 4]));
    return pixels;
}

TEST(GIFImageDecoder, StillImageThroughImageSource) {
    Bytes gif = stillImage();
    RefPtr<SharedBuffer> data =
        SharedBuffer::create(reinterpret_cast<const char*>(gif.data()), gif.size());
    ImageSource source;
    source.setData(data.get(), true);
    ASSERT_TRUE(source.initialized());
    EXPECT_EQ(source.filenameExtension(), String("gif"));
    EXPECT_TRUE(source.isSizeAvailable());
    EXPECT_EQ(source.size(), IntSize(4, 3));
    EXPECT_EQ(source.frameCount(), 1u);
    EXPECT_EQ(source.repetitionCount(), cAnimationLoopOnce);
    EXPECT_TRUE(source.frameIsCompleteAtIndex(0));
    EXPECT_FALSE(source.frameHasAlphaAtIndex(0));
    EXPECT_DOUBLE_EQ(source.frameDurationAtIndex(0), 0.1);

    SDL_Surface* surface = source.createFrameAtIndex(0);
    ASSERT_NE(surface, nullptr);
    std::vector<uint32_t> pixels(static_cast<uint32_t*>(surface->pixels),
                                 static_cast<uint32_t*>(surface->pixels) + 12);
    SDL_FreeSurface(surface);
    EXPECT_EQ(pixels, expectedStill());
    EXPECT_EQ(source.createFrameAtIndex(1), nullptr);
}

TEST(GIFImageDecoder, ScreenOfAnOldFileShrinksToItsFirstFrame) {
    for (const char* signature : {"GIF87a", "GIF89a"}) {
        SCOPED_TRACE(signature);
        ImageOptions at22;
        at22.x = at22.y = 2;
        DecodedGIF d = decode(GIFWriter()
                                  .header(10, 10, rgbw, signature)
                                  .image(4, 3, Bytes(12, 1), at22)
                                  .trailer()
                                  .bytes());
        ASSERT_FALSE(d.failed);
        ASSERT_EQ(d.frames.size(), 1u);
        if (signature[4] == '7') {
            // The frame becomes the whole picture, at the origin.
            EXPECT_EQ(IntSize(d.width, d.height), IntSize(4, 3));
            EXPECT_EQ(d.frames[0].rect, IntRect(0, 0, 4, 3));
            EXPECT_EQ(d.frames[0].pixels, std::vector<uint32_t>(12, opaque(green)));
            EXPECT_FALSE(d.frames[0].hasAlpha);
        } else {
            EXPECT_EQ(IntSize(d.width, d.height), IntSize(10, 10));
            EXPECT_EQ(d.frames[0].rect, IntRect(2, 2, 4, 3));
            EXPECT_EQ(d.frames[0].pixels[0], 0u);
            EXPECT_EQ(d.frames[0].pixels[2 * 10 + 2], opaque(green));
            EXPECT_TRUE(d.frames[0].hasAlpha);
        }
    }
}

TEST(GIFImageDecoder, FirstFrameLargerThanTheScreenBecomesTheScreenAtTheOrigin) {
    ImageOptions at74;
    at74.x = 7;
    at74.y = 4;
    Bytes gif = GIFWriter().header(3, 8, rgbw).image(5, 2, Bytes(10, 1), at74).trailer().bytes();
    // The size pass stops at the descriptor and the frame pass reads it again: the frame must
    // land at the origin both times, whole or in pieces.
    DecodedGIF d = decode(gif);
    ASSERT_FALSE(d.failed);
    ASSERT_EQ(d.frames.size(), 1u);
    EXPECT_EQ(IntSize(d.width, d.height), IntSize(5, 2));
    EXPECT_EQ(d.frames[0].rect, IntRect(0, 0, 5, 2));
    EXPECT_EQ(d.frames[0].pixels, std::vector<uint32_t>(10, opaque(green)));
    for (size_t chunk = 1; chunk < gif.size(); ++chunk)
        EXPECT_EQ(decode(gif, chunk), d) << "chunks of " << chunk;
}

// Feeds the file to an image source in pieces as a page would, asking after every piece for the
// size and, with frames, for the newest frame; gives the size each piece reported (0 x 0 for a
// piece without one) and the decoded frames at the end.
struct SourceFeeding {
    std::vector<IntSize> sizes;
    DecodedGIF frames;
};

SourceFeeding feedSource(const Bytes& gif, size_t chunk, bool decodeFrames) {
    ImageSource source;
    RefPtr<SharedBuffer> data = SharedBuffer::create();
    SourceFeeding result;
    for (size_t at = 0; at < gif.size();) {
        const size_t length = std::min(chunk, gif.size() - at);
        data->append(reinterpret_cast<const char*>(gif.data() + at), static_cast<int>(length));
        at += length;
        source.setData(data.get(), at == gif.size());
        result.sizes.push_back(source.isSizeAvailable() ? source.size() : IntSize());
        if (decodeFrames && source.isSizeAvailable() && source.frameCount())
            source.frameIsCompleteAtIndex(source.frameCount() - 1);
    }
    if (decodeFrames)
        result.frames = decode(gif, chunk);
    return result;
}

TEST(GIFImageDecoder, SizeSettledByTheFirstFrameWhateverThePieces) {
    // Shapes whose first frame replaces the screen. A comment before the frame puts its
    // descriptor past the first 64 bytes, so that pieces of every size up to 64 split the
    // screen from it.
    const Bytes comment = [] {
        Bytes block = {0x21, 0xFE, 50};
        block.insert(block.end(), 50, 'c');
        block.push_back(0);
        return block;
    }();
    auto shape = [&](const char* signature, int screenWidth, int screenHeight, int width,
                     int height) {
        ImageOptions at31;
        at31.x = 3;
        at31.y = 1;
        return GIFWriter()
            .header(screenWidth, screenHeight, rgbw, signature)
            .raw(comment)
            .image(width, height,
                   indices(width, height, [](int x, int y) { return (x * 3 + y) % 4; }), at31)
            .trailer()
            .bytes();
    };
    struct Case {
        const char* name;
        Bytes gif;
        IntSize size;
    };
    const Case cases[] = {
        {"old file, frame smaller than its screen", shape("GIF87a", 40, 30, 20, 10), {20, 10}},
        {"frame wider than the screen", shape("GIF89a", 8, 8, 12, 5), {12, 5}},
        {"frame taller than the screen", shape("GIF89a", 8, 8, 6, 11), {6, 11}},
        {"empty screen", shape("GIF89a", 0, 0, 9, 7), {9, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedGIF whole = decode(c.gif);
        ASSERT_FALSE(whole.failed);
        ASSERT_EQ(IntSize(whole.width, whole.height), c.size);
        ASSERT_EQ(whole.frames.size(), 1u);
        EXPECT_EQ(whole.frames[0].rect, IntRect(IntPoint(), c.size));
        EXPECT_EQ(whole.frames[0].status, RGBA32Buffer::FrameComplete);
        for (bool decodeFrames : {false, true}) {
            for (size_t chunk = 1; chunk <= 64; ++chunk) {
                SCOPED_TRACE(testing::Message() << "pieces of " << chunk
                                                << (decodeFrames ? ", frames" : ", size only"));
                const SourceFeeding fed = feedSource(c.gif, chunk, decodeFrames);
                // No piece reports a size the image does not end with.
                for (const IntSize& size : fed.sizes)
                    EXPECT_TRUE(size.isEmpty() || size == c.size)
                        << size.width() << "x" << size.height();
                EXPECT_EQ(fed.sizes.back(), c.size);
                if (decodeFrames) {
                    EXPECT_EQ(fed.frames, whole);
                }
            }
            const SourceFeeding once = feedSource(c.gif, c.gif.size(), decodeFrames);
            EXPECT_EQ(once.sizes, std::vector<IntSize>{c.size});
        }
    }
}

TEST(GIFImageDecoder, StreamWithoutFramesKeepsItsScreen) {
    // Nothing can replace the screen of a stream that ends, or stops for good, before a frame.
    const Bytes header = GIFWriter().header(5, 4, rgbw).bytes();
    const Bytes ended = GIFWriter(header).trailer().bytes();
    for (size_t chunk = 1; chunk <= ended.size(); ++chunk) {
        const SourceFeeding fed = feedSource(ended, chunk, false);
        EXPECT_EQ(fed.sizes.back(), IntSize(5, 4)) << "pieces of " << chunk;
    }
    EXPECT_EQ(feedSource(header, header.size(), false).sizes.back(), IntSize(5, 4));

    // While more may come, the screen alone is no size yet.
    ImageSource source;
    RefPtr<SharedBuffer> data =
        SharedBuffer::create(reinterpret_cast<const char*>(header.data()), header.size());
    source.setData(data.get(), false);
    EXPECT_FALSE(source.isSizeAvailable());
    source.setData(data.get(), true);
    EXPECT_TRUE(source.isSizeAvailable());
    EXPECT_EQ(source.size(), IntSize(5, 4));
}

TEST(GIFImageDecoder, GraphicControlGivesDurationDisposalAndTransparency) {
    struct Case {
        const char* name;
        Bytes control;
        unsigned duration;
        RGBA32Buffer::FrameDisposalMethod disposal;
        bool transparentIndex1;
    } cases[] = {
        {"delay 5, keep",
         {0x21, 0xF9, 4, 1 << 2, 5, 0, 0, 0},
         50,
         RGBA32Buffer::DisposeKeep,
         false},
        {"restore to background, index 1 transparent",
         {0x21, 0xF9, 4, 2 << 2 | 1, 0x2C, 0x01, 1, 0},
         3000,
         RGBA32Buffer::DisposeOverwriteBgcolor,
         true},
        {"4 is restore to previous",
         {0x21, 0xF9, 4, 4 << 2, 0, 0, 0, 0},
         0,
         RGBA32Buffer::DisposeOverwritePrevious,
         false},
        {"7 means nothing yet",
         {0x21, 0xF9, 4, 7 << 2, 1, 0, 0, 0},
         10,
         RGBA32Buffer::DisposeNotSpecified,
         false},
        // A block too short to hold the control is skipped, not read past its end.
        {"3-byte block",
         {0x21, 0xF9, 3, 2 << 2 | 1, 9, 0, 0},
         0,
         RGBA32Buffer::DisposeNotSpecified,
         false},
        {"extra sub-blocks",
         {0x21, 0xF9, 5, 1 << 2, 7, 0, 0, 9, 2, 1, 2, 0},
         70,
         RGBA32Buffer::DisposeKeep,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedGIF d = decode(
            GIFWriter().header(2, 1, rgbw).raw(c.control).image(2, 1, {0, 1}).trailer().bytes());
        ASSERT_FALSE(d.failed);
        ASSERT_EQ(d.frames.size(), 1u);
        const Frame& frame = d.frames[0];
        EXPECT_EQ(frame.status, RGBA32Buffer::FrameComplete);
        EXPECT_EQ(frame.duration, c.duration);
        EXPECT_EQ(frame.disposal, c.disposal);
        EXPECT_EQ(frame.pixels[1], c.transparentIndex1 ? 0u : opaque(green));
        EXPECT_EQ(frame.hasAlpha, c.transparentIndex1);
    }
}

TEST(GIFImageDecoder, RepetitionCountFromTheLoopingExtension) {
    auto application = [](const std::string& identifier, const Bytes& subBlocks) {
        Bytes block = {0x21, 0xFF, static_cast<unsigned char>(identifier.size())};
        block.insert(block.end(), identifier.begin(), identifier.end());
        block.insert(block.end(), subBlocks.begin(), subBlocks.end());
        return block;
    };
    struct Case {
        const char* name;
        Bytes extension;
        int repetitionCount;
        bool failed;
    } cases[] = {
        {"none: play once", {}, cAnimationLoopOnce, false},
        {"NETSCAPE2.0 0: forever", application("NETSCAPE2.0", {3, 1, 0, 0, 0}), 0, false},
        {"ANIMEXTS1.0 alike", application("ANIMEXTS1.0", {3, 1, 0, 0, 0}), 0, false},
        {"NETSCAPE2.0 3", application("NETSCAPE2.0", {3, 1, 3, 0, 0}), 3, false},
        {"65535 times", application("NETSCAPE2.0", {3, 0x11, 0xFF, 0xFF, 0}), 65535, false},
        {"buffering hint only", application("NETSCAPE2.0", {5, 2, 0, 1, 0, 0, 0}),
         cAnimationLoopOnce, false},
        {"hint then count", application("NETSCAPE2.0", {5, 2, 0, 1, 0, 0, 3, 1, 2, 0, 0}), 2,
         false},
        {"sub-block id 3 is an error", application("NETSCAPE2.0", {3, 3, 0, 0, 0}),
         cAnimationLoopOnce, true},
        // Blocks too short for what they should hold are skipped.
        {"2-byte looping sub-block", application("NETSCAPE2.0", {2, 1, 5, 0}), cAnimationLoopOnce,
         false},
        {"10-byte identifier", application("NETSCAPE2.", {3, 1, 5, 0, 0}), cAnimationLoopOnce,
         false},
        {"other application", application("XMP DataXMP", {3, 1, 5, 0, 0}), cAnimationLoopOnce,
         false},
        {"comment and plain text are skipped",
         {0x21, 0xFE, 2, 'h', 'i', 1, '!', 0, 0x21, 0x01, 12, 0,
          0,    0,    0, 1,   0,   1, 0,   1, 1,    0,    0,  0},
         cAnimationLoopOnce,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedGIF d = decode(
            GIFWriter().header(2, 1, rgbw).raw(c.extension).image(2, 1, {2, 3}).trailer().bytes());
        EXPECT_EQ(d.repetitionCount, c.repetitionCount);
        EXPECT_EQ(d.failed, c.failed);
        if (!c.failed) {
            ASSERT_EQ(d.frames.size(), 1u);
            EXPECT_EQ(d.frames[0].pixels, (std::vector<uint32_t>{opaque(blue), opaque(white)}));
        }
    }
}

// Pillow's loop count of each file ("None" without one), a line each. Pillow reads only the
// first sub-block after the identifier, so it can stand beside the reader only where that
// block holds the whole count and no later one follows.
std::vector<std::string> pillowLoopCounts(const std::vector<Bytes>& gifs) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gif-loop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string script = "import sys\nfrom PIL import Image\nfor path in sys.argv[1:]:\n"
                         "    print(Image.open(path).info.get('loop'))\n";
    std::string command = "/usr/bin/python3 -c \"" + script + "\"";
    for (size_t i = 0; i < gifs.size(); ++i) {
        std::filesystem::path path = folder / (std::to_string(i) + ".gif");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(gifs[i].data()),
                   static_cast<std::streamsize>(gifs[i].size()));
        command += " " + path.string();
    }
    std::vector<std::string> counts;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char line[64];
        while (std::fgets(line, sizeof line, pipe))
            counts.push_back(std::string(line, std::strcspn(line, "\n")));
        pclose(pipe);
    }
    std::filesystem::remove_all(folder);
    return counts;
}

// The looping extension's sub-blocks are read one after another until the empty one: a block
// too short for its count is passed over alone, a buffering hint of any length is ignored, and
// any other id fails the stream, whichever blocks came before. The same answer whole, in pieces
// of every size and cut once anywhere.
TEST(GIFImageDecoder, LoopingSubBlocksAreReadInTurn) {
    struct Case {
        const char* name;
        Bytes subBlocks; // after "NETSCAPE2.0", sizes included, up to the empty block
        int repetitionCount;
        bool failed;
        bool pillowAgrees;
    } cases[] = {
        {"short count block, then a count", {1, 2, 3, 1, 5, 0, 0}, 5, false, false},
        {"short hint, then a count", {2, 2, 0, 3, 1, 5, 0, 0}, 5, false, false},
        {"2 bytes of a count, then a count", {2, 1, 7, 3, 1, 5, 0, 0}, 5, false, false},
        {"short count block, then id 3", {1, 2, 3, 3, 0, 0, 0}, cAnimationLoopOnce, true, false},
        {"a short block of id 3", {1, 3, 0}, cAnimationLoopOnce, true, false},
        {"a count, then a short count block", {3, 1, 5, 0, 1, 1, 0}, 5, false, true},
        {"a count, then id 0", {3, 1, 5, 0, 1, 0, 0}, 5, true, false},
        {"two counts: the later stands", {3, 1, 5, 0, 3, 1, 9, 0, 0}, 9, false, false},
        {"a count block longer than 3", {4, 1, 5, 0, 0xAA, 0}, 5, false, true},
        {"forever", {3, 1, 0, 0, 0}, 0, false, true},
    };
    std::vector<Bytes> gifs;
    std::vector<Bytes> pillowGIFs;
    std::vector<const Case*> pillowCases;
    for (const Case& c : cases) {
        Bytes extension = {0x21, 0xFF, 11};
        extension.insert(extension.end(), {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'});
        extension.insert(extension.end(), c.subBlocks.begin(), c.subBlocks.end());
        gifs.push_back(
            GIFWriter().header(1, 1, rgbw).raw(extension).image(1, 1, {2}).trailer().bytes());
        if (c.pillowAgrees) {
            pillowGIFs.push_back(gifs.back());
            pillowCases.push_back(&c);
        }
    }
    for (size_t i = 0; i < gifs.size(); ++i) {
        const Case& c = cases[i];
        const Bytes& gif = gifs[i];
        SCOPED_TRACE(c.name);
        DecodedGIF whole = decode(gif);
        EXPECT_EQ(whole.repetitionCount, c.repetitionCount);
        EXPECT_EQ(whole.failed, c.failed);
        if (!c.failed) {
            ASSERT_EQ(whole.frames.size(), 1u);
            EXPECT_EQ(whole.frames[0].pixels, std::vector<uint32_t>{opaque(blue)});
        }
        for (size_t piece = 1; piece < gif.size(); ++piece) {
            DecodedGIF chunked = decode(gif, piece);
            EXPECT_EQ(chunked.repetitionCount, c.repetitionCount) << "pieces of " << piece;
            EXPECT_EQ(chunked.failed, c.failed) << "pieces of " << piece;
            DecodedGIF split = decodeSplit(gif, piece);
            EXPECT_EQ(split.repetitionCount, c.repetitionCount) << "cut after " << piece;
            EXPECT_EQ(split.failed, c.failed) << "cut after " << piece;
        }
    }

    std::vector<std::string> pillow = pillowLoopCounts(pillowGIFs);
    ASSERT_EQ(pillow.size(), pillowGIFs.size()) << "/usr/bin/python3 with PIL is the oracle";
    for (size_t i = 0; i < pillow.size(); ++i) {
        int expected = pillowCases[i]->repetitionCount;
        EXPECT_EQ(pillow[i], expected == cAnimationLoopOnce ? "None" : std::to_string(expected))
            << pillowCases[i]->name;
    }
}

// Gives the decoder `gif` in pieces of `piece` bytes, calling `afterEach` with the bytes given.
template <typename AfterEach>
void feedInPieces(GIFImageDecoder& decoder, const Bytes& gif, size_t piece, AfterEach afterEach) {
    RefPtr<SharedBuffer> data = SharedBuffer::create();
    for (size_t at = 0; at < gif.size();) {
        size_t length = std::min(piece, gif.size() - at);
        data->append(reinterpret_cast<const char*>(gif.data() + at), static_cast<int>(length));
        at += length;
        decoder.setData(data.get(), at == gif.size());
        afterEach(at);
    }
}

TEST(GIFImageDecoder, RepetitionCountNeverStepsBack) {
    // A count of 5 before frame 0 and of 7 after frame 1. Decoding frame 0 reads the 5 again;
    // the 7, read once it arrived, stays the answer.
    const Bytes upTo5 = GIFWriter().header(2, 1, rgbw).loop(5).bytes();
    const Bytes upTo7 = GIFWriter(upTo5).image(2, 1, {2, 3}).image(2, 1, {1, 0}).loop(7).bytes();
    const Bytes gif = GIFWriter(upTo7).trailer().bytes();
    // A count is read with its sub-block, before the block's terminating 0.
    auto countAfter = [&](size_t bytesGiven) {
        if (bytesGiven >= upTo7.size() - 1)
            return 7;
        return bytesGiven >= upTo5.size() - 1 ? 5 : cAnimationLoopOnce;
    };
    for (size_t piece = 1; piece <= gif.size(); ++piece) {
        SCOPED_TRACE(piece);
        GIFImageDecoder decoder;
        feedInPieces(decoder, gif, piece, [&](size_t at) {
            EXPECT_EQ(decoder.repetitionCount(), countAfter(at)) << "after " << at << " bytes";
            for (size_t frame = 0; decoder.isSizeAvailable() && frame < decoder.frameCount();
                 ++frame) {
                decoder.frameBufferAtIndex(frame);
                EXPECT_EQ(decoder.repetitionCount(), countAfter(at))
                    << "frame " << frame << " after " << at << " bytes";
            }
        });
        EXPECT_FALSE(decoder.failed());
        EXPECT_EQ(decoder.frameCount(), 2u);
    }
}

TEST(GIFImageDecoder, RepetitionCountReadBeforeAFaultStandsHoweverTheBytesAreCut) {
    // A count of 5, one frame, then a looping sub-block of id 3, which fails the stream.
    const Bytes upTo5 = GIFWriter().header(1, 1, rgbw).loop(5).bytes();
    const Bytes gif = GIFWriter(upTo5).image(1, 1, {0}).loop(0, "NETSCAPE2.0", 3).trailer().bytes();
    for (size_t piece = 1; piece <= gif.size(); ++piece) {
        SCOPED_TRACE(piece);
        GIFImageDecoder decoder;
        feedInPieces(decoder, gif, piece, [&](size_t at) {
            if (at >= upTo5.size() - 1) {
                EXPECT_EQ(decoder.repetitionCount(), 5) << "after " << at << " bytes";
            }
        });
        EXPECT_TRUE(decoder.failed());
        EXPECT_EQ(decoder.repetitionCount(), 5);
    }
}

// What size() says once the decoder failed means nothing.
DecodedGIF withoutStaleGIFSize(DecodedGIF decoded) {
    if (decoded.failed)
        decoded.width = decoded.height = 0;
    return decoded;
}

TEST(GIFImageDecoder, CorruptOrOddStreams) {
    Bytes twoByOne = GIFWriter().header(2, 1, rgbw).bytes();
    auto withImage = [&](const ImageOptions& options) {
        return GIFWriter(twoByOne).image(2, 1, {1, 2}, options).trailer().bytes();
    };
    ImageOptions codeSize11, codeSize12, firstPixelOnly;
    codeSize11.minimumCodeSize = 11;
    codeSize12.minimumCodeSize = 12;
    firstPixelOnly.keepPixels = 1;
    struct Case {
        const char* name;
        Bytes gif;
        bool failed;
        size_t frames;
    } cases[] = {
        {"minimum code size 11", withImage(codeSize11), false, 1},
        {"minimum code size 12", withImage(codeSize12), true, 1},
        // The end code after one of two rows.
        {"end of information early",
         GIFWriter().header(1, 2, rgbw).image(1, 2, {1, 2}, firstPixelOnly).trailer().bytes(), true,
         1},
        {"junk after a whole frame ends the stream",
         GIFWriter(twoByOne).image(2, 1, {1, 2}).raw({'x', 0, 0, 0, 0, 0, 0, 0, 0}).bytes(), false,
         1},
        // The descriptor's 0 x 0 stands for the screen's size.
        {"frame of no size", GIFWriter(twoByOne).image(0, 0, {1, 2}).trailer().bytes(), false, 1},
        {"junk before any frame",
         GIFWriter(twoByOne).raw({'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).bytes(), true, 0},
        {"wrong version", stillImage("GIF88a"), true, 0},
        {"frame of no size on a screen of none",
         GIFWriter().header(0, 0, rgbw).image(0, 0, {}).trailer().bytes(), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedGIF d = decode(c.gif);
        EXPECT_EQ(d.failed, c.failed);
        EXPECT_EQ(d.frameCount, c.frames);
        if (c.failed) {
            EXPECT_FALSE(d.sizeAvailable);
        } else {
            ASSERT_EQ(d.frames.size(), 1u);
            EXPECT_EQ(d.frames[0].status, RGBA32Buffer::FrameComplete);
            EXPECT_EQ(d.frames[0].pixels, (std::vector<uint32_t>{opaque(green), opaque(blue)}));
        }
        // A fault is a fault however the bytes arrive: once the size is known, the size pass
        // reads no further, so the frame-counting pass must be the one to find it.
        for (size_t chunk = 1; chunk < c.gif.size(); ++chunk)
            EXPECT_EQ(withoutStaleGIFSize(decode(c.gif, chunk)), withoutStaleGIFSize(d))
                << "chunks of " << chunk;
    }
}

// Pixels as letters: R, G, B, W for the opaque colours, '.' for transparent.
std::string letters(const std::vector<uint32_t>& pixels) {
    static const std::pair<uint32_t, char> names[] = {{0, '.'},
                                                      {opaque(red), 'R'},
                                                      {opaque(green), 'G'},
                                                      {opaque(blue), 'B'},
                                                      {opaque(white), 'W'}};
    std::string out;
    for (uint32_t pixel : pixels) {
        char name = '?';
        for (const auto& [value, letter] : names)
            if (pixel == value)
                name = letter;
        out += name;
    }
    return out;
}

// A 1 x height frame whose data holds the given codes, each (code, width in bits).
Bytes frameOfCodes(int height, std::initializer_list<std::pair<int, int>> codes,
                   unsigned char minimumCodeSize = 2) {
    Bytes data;
    uint32_t bits = 0;
    int bitCount = 0;
    for (auto [code, width] : codes) {
        bits |= uint32_t(code) << bitCount;
        for (bitCount += width; bitCount >= 8; bitCount -= 8, bits >>= 8)
            data.push_back(bits & 0xFF);
    }
    if (bitCount)
        data.push_back(bits & 0xFF);
    Bytes out = {',', 0, 0, 0, 0, 1, 0, static_cast<unsigned char>(height), 0, 0, minimumCodeSize};
    Bytes blocks = subBlocks(data);
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}

// The stream decodes to one frame of these pixels, whole and fed in pieces of 1 to 3 bytes.
void expectOneFrameInAnyPieces(const Bytes& gif, const char* pixels) {
    DecodedGIF d = decode(gif);
    ASSERT_FALSE(d.failed);
    ASSERT_EQ(d.frames.size(), 1u);
    EXPECT_EQ(letters(d.frames[0].pixels), pixels);
    for (size_t chunk : {1, 2, 3})
        EXPECT_EQ(decode(gif, chunk), d);
}

// A fault in a frame's pixel data: the end code comes while rows remain. The counting pass skips
// pixel data and cannot see it, so the count of a file fed whole ran past the fault to frames
// that never get a picture, while a file cut inside the faulty frame counted up to it. After a
// failure the count is the frames started up to it, however the bytes come: no frame past the
// fault is counted. (The faulty frame itself has a picture when a row of it came.)
TEST(GIFImageDecoder, FrameCountAfterAFaultInPixelDataHoweverTheBytesAreCut) {
    ImageOptions afterARow, beforeAnyRow;
    afterARow.keepPixels = 2;
    beforeAnyRow.keepPixels = 1;
    const Bytes frame0 = {0, 1, 2, 3};
    auto threeFrames = [&](const ImageOptions& second) {
        return GIFWriter()
            .header(2, 2, rgbw)
            .image(2, 2, frame0)
            .image(2, 2, {3, 2, 1, 0}, second)
            .image(2, 2, {1, 1, 1, 1})
            .trailer()
            .bytes();
    };
    const struct {
        const char* name;
        Bytes gif;
        size_t frames;
        std::string lastFrame; // its pixels as letters, empty when it has none
    } cases[] = {
        // 1 x 2, black and white: frame 0 (two rows) holds clear, 0, end; frame 1 (one row)
        // is whole.
        {"first of two frames",
         GIFWriter()
             .header(1, 2, {0x000000, white})
             .raw(frameOfCodes(2, {{4, 3}, {0, 3}, {5, 3}}))
             .raw(frameOfCodes(1, {{4, 3}, {0, 3}, {5, 3}}))
             .trailer()
             .bytes(),
         1, "?."},
        {"second of three frames, after a row", threeFrames(afterARow), 2, "WBBW"},
        {"second of three frames, before any row", threeFrames(beforeAnyRow), 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedGIF whole = withoutStaleGIFSize(decode(c.gif));
        EXPECT_TRUE(whole.failed);
        EXPECT_EQ(whole.frameCount, c.frames);
        ASSERT_EQ(whole.frames.size(), c.frames);
        for (size_t i = 0; i + 1 < c.frames; ++i)
            EXPECT_EQ(whole.frames[i].status, RGBA32Buffer::FrameComplete) << i;
        EXPECT_EQ(whole.frames.back().status,
                  c.lastFrame.empty() ? RGBA32Buffer::FrameEmpty : RGBA32Buffer::FramePartial);
        EXPECT_EQ(letters(whole.frames.back().pixels), c.lastFrame);

        for (size_t first = 1; first < c.gif.size(); ++first)
            EXPECT_EQ(withoutStaleGIFSize(decodeSplit(c.gif, first)), whole)
                << "cut after " << first;
        for (size_t chunk = 1; chunk < c.gif.size(); ++chunk)
            EXPECT_EQ(withoutStaleGIFSize(decode(c.gif, chunk)), whole) << "chunks of " << chunk;

        // Through an image source, in two pieces: the frames counted once every frame was asked
        // for (the count asked again after each, as decoding may meet the fault) have surfaces,
        // but for a faulty frame that had no row.
        for (size_t first = 1; first <= c.gif.size(); ++first) {
            ImageSource source;
            RefPtr<SharedBuffer> data = PNGTest::bufferOf(c.gif, first);
            source.setData(data.get(), first == c.gif.size());
            if (source.frameCount())
                source.frameIsCompleteAtIndex(source.frameCount() - 1);
            data = PNGTest::bufferOf(c.gif);
            source.setData(data.get(), true);
            for (size_t i = 0; i < source.frameCount(); ++i) {
                SDL_Surface* surface = source.createFrameAtIndex(i);
                EXPECT_EQ(surface != nullptr, i + 1 < c.frames || !c.lastFrame.empty())
                    << "frame " << i << ", cut after " << first;
                if (surface)
                    SDL_FreeSurface(surface);
            }
            EXPECT_EQ(source.frameCount(), c.frames) << "cut after " << first;
        }
    }
}

TEST(GIFImageDecoder, CodesPastTheTableAndEntriesThatReferToThemselves) {
    // Minimum code size 2: clear 4, end 5, the first entry 6. Code 7 comes before entry 7
    // exists: it is read as the previous string and its first character, and entry 7 then
    // gets itself as prefix.
    Bytes loose = GIFWriter()
                      .header(1, 5, rgbw)
                      .raw(frameOfCodes(5, {{4, 3}, {1, 3}, {7, 3}, {6, 3}, {5, 4}}))
                      .trailer()
                      .bytes();
    expectOneFrameInAnyPieces(loose, "GGGGG");

    // Using entry 7 would follow its prefix for ever.
    DecodedGIF looping = decode(GIFWriter()
                                    .header(1, 7, rgbw)
                                    .raw(frameOfCodes(7, {{4, 3}, {1, 3}, {7, 3}, {6, 3}, {7, 4}}))
                                    .trailer()
                                    .bytes());
    EXPECT_TRUE(looping.failed);
}

TEST(GIFImageDecoder, RootsPast255StandForTheirLowByte) {
    // Minimum code size 9: clear 512, end 513, codes 10 bits wide. Root 300 is index 44 each
    // time, also when its string is copied from earlier output rather than read from the
    // tables (as the first code after a clear is), and so is entry 514, 300 followed by 300.
    Colors map(256, white);
    map[44] = red;
    Bytes gif =
        GIFWriter()
            .header(1, 4, map)
            .raw(frameOfCodes(4, {{512, 10}, {300, 10}, {300, 10}, {514, 10}, {513, 10}}, 9))
            .trailer()
            .bytes();
    expectOneFrameInAnyPieces(gif, "RRRR");
}

TEST(GIFImageDecoder, FramesComposeByTheDisposalOfTheFramesBefore) {
    // On a 4 x 2 screen: a red frame over all of it, a green 2 x 1 frame at (1, 0) whose
    // second pixel is transparent, a blue 1 x 1 frame at (3, 1).
    struct Case {
        int firstDisposal, secondDisposal;
        const char* frames[3];
    } cases[] = {
        {1, 1, {"RRRRRRRR", "RGRRRRRR", "RGRRRRRB"}}, {0, 0, {"RRRRRRRR", "RGRRRRRR", "RGRRRRRB"}},
        {1, 2, {"RRRRRRRR", "RGRRRRRR", "R..RRRRB"}}, {1, 3, {"RRRRRRRR", "RGRRRRRR", "RRRRRRRB"}},
        {2, 1, {"RRRRRRRR", ".G......", ".G.....B"}}, {3, 3, {"RRRRRRRR", ".G......", ".......B"}},
        {2, 3, {"RRRRRRRR", ".G......", ".......B"}}, {3, 2, {"RRRRRRRR", ".G......", ".......B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstDisposal << " then " << c.secondDisposal);
        ImageOptions second, third;
        second.x = 1;
        third.x = 3;
        third.y = 1;
        Bytes gif = GIFWriter()
                        .header(4, 2, rgbw)
                        .control(c.firstDisposal, 10)
                        .image(4, 2, Bytes(8, 0))
                        .control(c.secondDisposal, 20, 3)
                        .image(2, 1, {1, 3}, second)
                        .control(0, 30)
                        .image(1, 1, {2}, third)
                        .trailer()
                        .bytes();
        DecodedGIF d = decode(gif);
        ASSERT_FALSE(d.failed);
        ASSERT_EQ(d.frames.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(letters(d.frames[i].pixels), c.frames[i]) << "frame " << i;
            EXPECT_EQ(d.frames[i].status, RGBA32Buffer::FrameComplete);
            EXPECT_EQ(d.frames[i].duration, 100u * (i + 1));
            EXPECT_EQ(d.frames[i].hasAlpha,
                      std::string(c.frames[i]).find('.') != std::string::npos);
        }
        EXPECT_EQ(d.frames[1].rect, IntRect(1, 0, 2, 1));
        EXPECT_EQ(d.frames[2].rect, IntRect(3, 1, 1, 1));
    }
}

TEST(GIFImageDecoder, ColourMapsAndTheirGaps) {
    ImageOptions local;
    local.localMap = {blue, white};
    struct Case {
        const char* name;
        Bytes gif;
        const char* frames[2];
    } cases[] = {
        // A 2-entry map: indices 2 and 3 lie past it.
        {"indices past the map",
         GIFWriter().header(4, 1, {red, green}).image(4, 1, {0, 1, 2, 3}).trailer().bytes(),
         {"RG..", nullptr}},
        {"no map at all",
         GIFWriter().header(2, 1).image(2, 1, {0, 1}).trailer().bytes(),
         {"..", nullptr}},
        {"local map for one frame only",
         GIFWriter()
             .header(2, 1, {red, green})
             .image(2, 1, {1, 0}, local)
             .image(1, 1, {1})
             .trailer()
             .bytes(),
         {"WB", "GB"}},
        {"no global map, local map, then a frame with neither",
         GIFWriter().header(2, 1).image(2, 1, {0, 1}, local).image(1, 1, {1}).trailer().bytes(),
         {"BW", "BW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedGIF d = decode(c.gif);
        ASSERT_FALSE(d.failed);
        size_t frames = c.frames[1] ? 2 : 1;
        ASSERT_EQ(d.frames.size(), frames);
        for (size_t i = 0; i < frames; ++i)
            EXPECT_EQ(letters(d.frames[i].pixels), c.frames[i]) << "frame " << i;
    }
}

TEST(GIFImageDecoder, FramesReachingPastTheScreenAreClipped) {
    ImageOptions right, wide;
    right.x = 3;
    right.y = 1;
    wide.x = 1;
    // Frame 1 runs past the right and bottom edges, frame 2 is wider than the screen (and than
    // every row buffer so far).
    Bytes gif = GIFWriter()
                    .header(4, 2, rgbw)
                    .image(4, 2, Bytes(8, 0))
                    .image(3, 2, Bytes(6, 1), right)
                    .image(9, 1, {2, 3, 2, 3, 2, 3, 2, 3, 2}, wide)
                    .trailer()
                    .bytes();
    DecodedGIF d = decode(gif);
    ASSERT_FALSE(d.failed);
    EXPECT_EQ(IntSize(d.width, d.height), IntSize(4, 2));
    ASSERT_EQ(d.frames.size(), 3u);
    EXPECT_EQ(letters(d.frames[1].pixels), "RRRRRRRG");
    EXPECT_EQ(d.frames[1].rect, IntRect(3, 1, 1, 1));
    EXPECT_EQ(letters(d.frames[2].pixels), "RBWBRRRG");
    EXPECT_EQ(d.frames[2].rect, IntRect(1, 0, 3, 1));
}

TEST(GIFImageDecoder, InterlacedFirstFrameShowsCoarseBeforeFine) {
    // 1 x 10, each row its own colour index (= row); index 4 is transparent.
    Colors ten;
    for (uint32_t i = 0; i < 16; ++i)
        ten.push_back(0x101010 * i + 1);
    auto rowsOf = [&](const Frame& frame) {
        std::string out;
        for (uint32_t pixel : frame.pixels)
            out += pixel ? static_cast<char>('0' + ((pixel & 0xFF) - 1) / 0x10) : '.';
        return out;
    };
    Bytes rows = indices(1, 10, [](int, int y) { return y; });
    struct Case {
        size_t pixels;
        const char* first;  // the first frame so far
        const char* second; // a second frame like it over an opaque first frame
    } cases[] = {
        // Pass 1 brings rows 0 and 8, each standing in for the rows around it.
        {2, "0000088888", "0111111181"},
        // Pass 2's row 4 is transparent and clears the rows it stands for.
        {3, "000....888", "0111111181"},
        // Pass 3's rows 2 and 6 stand for one row more each.
        {5, "0022..6688", "0121116181"},
        {10, "0123.56789", "0123156789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        ImageOptions interlaced;
        interlaced.interlaced = true;
        interlaced.keepPixels = c.pixels;
        // Cut short without an end code; the stream's last byte then has too few spare bits to
        // hold another code.
        interlaced.terminator = interlaced.endCode = c.pixels == 10;
        DecodedGIF first = decode(
            GIFWriter().header(1, 10, ten).control(0, 0, 4).image(1, 10, rows, interlaced).bytes());
        ASSERT_FALSE(first.failed);
        ASSERT_EQ(first.frames.size(), 1u);
        EXPECT_EQ(rowsOf(first.frames[0]), c.first);
        EXPECT_EQ(first.frames[0].status,
                  c.pixels == 10 ? RGBA32Buffer::FrameComplete : RGBA32Buffer::FramePartial);

        DecodedGIF second = decode(GIFWriter()
                                       .header(1, 10, ten)
                                       .image(1, 10, Bytes(10, 1))
                                       .control(0, 0, 4)
                                       .image(1, 10, rows, interlaced)
                                       .bytes());
        ASSERT_EQ(second.frames.size(), 2u);
        EXPECT_EQ(rowsOf(second.frames[1]), c.second);
    }
}

TEST(GIFImageDecoder, DataPastTheLastRowIsIgnored) {
    // Five interlaced rows (stored as rows 0, 4, 2, 1, 3), then two pixels too many in
    // sub-blocks of their own: once every pass is done they must not land on row 0 again.
    ImageOptions oneByteBlocks;
    oneByteBlocks.blockSize = 1;
    Bytes gif = GIFWriter()
                    .header(1, 5, rgbw)
                    .image(1, 7, {0, 1, 2, 2, 1, 3, 3}, oneByteBlocks)
                    .trailer()
                    .bytes();
    const size_t descriptor = 13 + 12;
    gif[descriptor + 7] = 5;    // height
    gif[descriptor + 9] = 0x40; // interlaced
    DecodedGIF d = decode(gif);
    ASSERT_FALSE(d.failed);
    ASSERT_EQ(d.frames.size(), 1u);
    EXPECT_EQ(d.frames[0].status, RGBA32Buffer::FrameComplete);
    EXPECT_EQ(letters(d.frames[0].pixels), "RBBGG");
}

TEST(GIFImageDecoder, TableNeverClearedPastSixteenMegabytesOfIndices) {
    // A frame of 9 million indices whose table, once full, is never cleared: the decoder keeps
    // every index since the last clear code, to copy the entries' strings from, until that
    // would take more than 16 MB; then it gives up the strings' places and follows the prefix
    // chains to the end. giflib reads the same indices.
    const int width = 4096, height = 2200;
    std::mt19937 random(7);
    Bytes pixels = indices(width, height, [&](int, int) { return random() % 5; });
    ImageOptions neverCleared;
    neverCleared.clears = false;
    Bytes gif = GIFWriter()
                    .header(width, height, {red, green, blue, white, 0x808080})
                    .image(width, height, pixels, neverCleared)
                    .trailer()
                    .bytes();
    GiflibImage reference;
    ASSERT_TRUE(giflibSlurp(gif, reference));
    ASSERT_EQ(reference.frames.size(), 1u);
    ASSERT_TRUE(reference.frames[0].raster == pixels);

    DecodedGIF d = decode(gif);
    ASSERT_FALSE(d.failed);
    ASSERT_EQ(d.frames.size(), 1u);
    ASSERT_EQ(d.frames[0].pixels.size(), pixels.size());
    size_t mismatch = 0;
    while (mismatch < pixels.size() &&
           d.frames[0].pixels[mismatch] == opaque(reference.frames[0].colors[pixels[mismatch]]))
        ++mismatch;
    EXPECT_EQ(mismatch, pixels.size()) << "the first pixel that differs";
}

TEST(GIFImageDecoder, TooLargeAScreenFails) {
    DecodedGIF d =
        decode(GIFWriter().header(65535, 65535, rgbw).image(1, 1, {0}).trailer().bytes());
    EXPECT_TRUE(d.failed);
    EXPECT_FALSE(d.sizeAvailable);
}

TEST(GIFImageReader, SizeQueryStopsBeforeTheFirstImageDescriptor) {
    Bytes gif = stillImage();
    const size_t descriptor = 13 + 12;
    ASSERT_EQ(gif[descriptor], ',');

    GIFImageReader reader;
    EXPECT_TRUE(reader.read(gif.data(), gif.size(), GIFImageDecoder::GIFSizeQuery, 0));
    EXPECT_EQ(reader.state, GIFImageReader::ImageDescriptor);
    EXPECT_EQ(reader.need, 9u);
    EXPECT_EQ(reader.held, 0u);
    EXPECT_EQ(reader.screenWidth, 4u);
    EXPECT_EQ(reader.framesStarted, 0);

    // A descriptor that two calls brought stays held: the second call's bytes alone do not
    // hold all of it.
    GIFImageReader split;
    EXPECT_TRUE(split.read(gif.data(), descriptor + 5, GIFImageDecoder::GIFSizeQuery, 0));
    EXPECT_EQ(split.held, 4u);
    EXPECT_TRUE(split.read(gif.data() + descriptor + 5, 5, GIFImageDecoder::GIFSizeQuery, 0));
    EXPECT_EQ(split.state, GIFImageReader::ImageDescriptor);
    EXPECT_EQ(split.held, 9u);
    EXPECT_EQ(split.need, 0u);
    // With no new bytes the held descriptor is read on.
    EXPECT_TRUE(split.read(nullptr, 0, GIFImageDecoder::GIFFullQuery, UINT_MAX));
    EXPECT_EQ(split.framesStarted, 1);
    EXPECT_TRUE(split.read(gif.data() + descriptor + 10, gif.size() - descriptor - 10,
                           GIFImageDecoder::GIFFullQuery, UINT_MAX));
    EXPECT_EQ(split.framesDecoded, 1);
}

// Junk after a whole frame ends the stream as its trailer does; the reader tells the two apart,
// so that a caller can say the file breaks there.
TEST(GIFImageReader, TellsAnUnknownBlockFromTheTrailer) {
    Bytes frame = GIFWriter().header(2, 1, rgbw).image(2, 1, {1, 2}).bytes();
    struct Case {
        const char* name;
        Bytes gif;
        bool unknownBlock;
    } cases[] = {
        {"trailer", GIFWriter(frame).trailer().bytes(), false},
        {"trailer and padding", GIFWriter(frame).trailer().raw({0, 0, 0}).bytes(), false},
        {"unknown block", GIFWriter(frame).raw({0xA1, 0xF9, 4, 0, 0, 0, 0, 0}).bytes(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto query : {GIFImageDecoder::GIFFrameCountQuery, GIFImageDecoder::GIFFullQuery}) {
            GIFImageReader reader;
            EXPECT_TRUE(reader.read(c.gif.data(), c.gif.size(), query, UINT_MAX));
            EXPECT_EQ(reader.state, GIFImageReader::Done);
            EXPECT_EQ(reader.framesDecoded, 1);
            EXPECT_EQ(reader.endedAtUnknownBlock, c.unknownBlock);
        }
    }
}

// An animation with most of what the reader meets: a looping extension, comments, local maps,
// transparency, every disposal, an interlaced frame, frames smaller than the screen.
Bytes mixedAnimation() {
    ImageOptions local, interlaced, corner;
    local.localMap = {white, blue, green};
    local.x = 1;
    interlaced.interlaced = true;
    interlaced.y = 1;
    corner.x = 4;
    corner.y = 3;
    return GIFWriter()
        .header(6, 5, rgbw)
        .loop(0)
        .raw({0x21, 0xFE, 3, 'a', 'b', 'c', 0})
        .control(1, 4)
        .image(6, 5, indices(6, 5, [](int x, int y) { return (x * y) % 4; }))
        .control(2, 6, 0)
        .image(3, 4, indices(3, 4, [](int x, int y) { return (x + y) % 3; }), local)
        .control(3, 8)
        .image(5, 4, indices(5, 4, [](int x, int y) { return (x + 2 * y) % 4; }), interlaced)
        .control(0, 1, 2)
        .image(2, 2, {2, 1, 0, 2}, corner)
        .trailer()
        .bytes();
}

TEST(GIFImageDecoder, ChunkedFeedingEqualsOneShot) {
    Bytes gif = mixedAnimation();
    DecodedGIF whole = decode(gif);
    ASSERT_FALSE(whole.failed);
    ASSERT_EQ(whole.frames.size(), 4u);
    EXPECT_EQ(whole.repetitionCount, 0);
    for (const Frame& frame : whole.frames)
        EXPECT_EQ(frame.status, RGBA32Buffer::FrameComplete);
    for (size_t chunk = 1; chunk < gif.size(); ++chunk)
        ASSERT_EQ(decode(gif, chunk), whole) << "chunks of " << chunk;
    for (size_t first = 1; first < gif.size(); ++first)
        ASSERT_EQ(decodeSplit(gif, first), whole) << "split after " << first;
}

TEST(GIFImageDecoder, TruncatedFilesStayPartial) {
    Bytes gif = mixedAnimation();
    DecodedGIF whole = decode(gif);
    for (size_t length = 0; length < gif.size(); ++length) {
        SCOPED_TRACE(length);
        Bytes prefix(gif.begin(), gif.begin() + length);
        DecodedGIF cut = decode(prefix);
        EXPECT_FALSE(cut.failed);
        ASSERT_LE(cut.frames.size(), whole.frames.size());
        // Frames that are complete are what they are in the whole file.
        for (size_t i = 0; i < cut.frames.size(); ++i) {
            if (cut.frames[i].status == RGBA32Buffer::FrameComplete) {
                EXPECT_EQ(cut.frames[i], whole.frames[i]) << "frame " << i;
            }
        }
    }
}

} // namespace
