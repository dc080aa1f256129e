// The GIF decoder on real files: the Go source package's GIF testdata and animations gifsicle
// made from them. giflib gives the colour indices and graphic controls of every frame, Pillow
// the composed frames where it composes as we do.
#include "GIFTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

using namespace Tessaron;
using namespace GIFTest;

namespace {

// Lists the corpus files that the four tests below run over, the "go" folder first and then
// "generated". Two tests hold the decoder against outside references: one replays giflib's raw
// indices through composeReference, the other loads stored canvases through readPillowFrames. The
// other two hold the decoder against itself, taking its one-shot decode as the truth for chunked
// and shortened input. Frames are compared as full premultiplied canvases, not as the rectangles
// the file stores. A failed ASSERT ends its whole test, so later files go unchecked, while a
// failed EXPECT lets the loop go on.
std::vector<std::filesystem::path> everyFile() {
    std::vector<std::filesystem::path> files = corpusFiles("go");
    std::vector<std::filesystem::path> generated = corpusFiles("generated");
    files.insert(files.end(), generated.begin(), generated.end());
    return files;
}

// The frames giflib's indices give when each frame is drawn over the canvas and then disposed
// of as it asks: a plain forward walk, kept apart from the decoder's own bookkeeping.
std::vector<std::vector<uint32_t>> composeReference(const GiflibImage& image, int width,
                                                    int height) {
    std::vector<uint32_t> canvas(size_t(width) * height, 0);
    std::vector<std::vector<uint32_t>> frames;
    for (const GiflibFrame& frame : image.frames) {
        // Copied before the frame draws, because restoring to previous must bring back the canvas
        // without this frame.
        std::vector<uint32_t> saved = canvas;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                int cx = frame.left + x, cy = frame.top + y;
                int index = frame.raster[size_t(y) * frame.width + x];
                // A transparent index leaves whatever earlier frames put there; pixels past the
                // right or bottom edge are dropped.
                if (cx >= width || cy >= height || index == frame.transparent)
                    continue;
                // An index past the colour map writes 0, so it erases the pixel beneath, unlike
                // the transparent index: with a 2-entry map, index 3 leaves a hole.
                canvas[size_t(cy) * width + cx] =
                    size_t(index) < frame.colors.size() ? opaque(frame.colors[index]) : 0;
            }
        // Stored before disposal, which may only affect the frames that follow.
        frames.push_back(canvas);
        // Background here means transparent 0, not the file's background colour, and only the
        // frame's own rectangle, clipped to the canvas, is cleared.
        if (frame.disposal == DISPOSE_BACKGROUND) {
            for (int y = frame.top; y < std::min(height, frame.top + frame.height); ++y)
                for (int x = frame.left; x < std::min(width, frame.left + frame.width); ++x)
                    canvas[size_t(y) * width + x] = 0;
        } else if (frame.disposal == DISPOSE_PREVIOUS) {
            canvas = saved;
        }
    }
    return frames;
}

TEST(GIFCorpus, EveryFrameMatchesGiflib) {
    for (const auto& path : everyFile()) {
        SCOPED_TRACE(path.filename().string());
        Bytes gif = readFile(path);
        GiflibImage reference;
        ASSERT_TRUE(giflibSlurp(gif, reference));
        DecodedGIF d = decode(gif);
        ASSERT_FALSE(d.failed);
        EXPECT_EQ(IntSize(d.width, d.height), IntSize(reference.width, reference.height));
        // A negative loopCount stands for a file without a count; 0 is passed through as it is.
        EXPECT_EQ(d.repetitionCount,
                  reference.loopCount < 0 ? cAnimationLoopOnce : reference.loopCount);
        // Must hold before the loop, which indexes both frame lists with the same i.
        ASSERT_EQ(d.frames.size(), reference.frames.size());

        auto composed = composeReference(reference, d.width, d.height);
        for (size_t i = 0; i < d.frames.size(); ++i) {
            SCOPED_TRACE(i);
            const Frame& frame = d.frames[i];
            const GiflibFrame& expected = reference.frames[i];
            EXPECT_EQ(frame.status, RGBA32Buffer::FrameComplete);
            // GIF delays are in hundredths of a second and the decoder's durations in
            // milliseconds: a delay of 7 gives 70.
            EXPECT_EQ(frame.duration, unsigned(expected.delay) * 10);
            EXPECT_EQ(int(frame.disposal), expected.disposal);
            EXPECT_EQ(frame.rect,
                      IntRect(expected.left, expected.top, expected.width, expected.height));
            ASSERT_EQ(frame.pixels.size(), composed[i].size());
            // Differing pixels are counted, so a bad frame gives one failure with its extent, not
            // one for each pixel.
            size_t differences = 0;
            for (size_t p = 0; p < frame.pixels.size(); ++p)
                differences += frame.pixels[p] != composed[i][p];
            EXPECT_EQ(differences, 0u);
            // Alpha is judged on the composed canvas: a frame with a transparent index is still
            // opaque when earlier frames fill the pixels beneath.
            bool alpha = std::any_of(composed[i].begin(), composed[i].end(),
                                     [](uint32_t pixel) { return pixel >> 24 != 0xFF; });
            EXPECT_EQ(frame.hasAlpha, alpha);
        }
    }
}

// Pillow's composed frames: "W H N\n", then N frames of W x H RGBA bytes.
bool readPillowFrames(const std::filesystem::path& path, int& width, int& height,
                      std::vector<std::vector<uint32_t>>& frames) {
    Bytes bytes = readFile(path);
    auto newline = std::find(bytes.begin(), bytes.end(), '\n');
    if (newline == bytes.end())
        return false;
    std::istringstream header(std::string(bytes.begin(), newline));
    size_t count = 0;
    if (!(header >> width >> height >> count))
        return false;
    // Four bytes a pixel: a 4 x 3 frame takes 48 bytes, so two frames need exactly 96 after the
    // newline.
    size_t frameBytes = size_t(width) * height * 4;
    const unsigned char* at = &*newline + 1;
    // An exact match is required, so a short file is refused before the loop could read past its
    // end, and one with extra bytes is refused too.
    if (size_t(bytes.data() + bytes.size() - at) != frameBytes * count)
        return false;
    for (size_t f = 0; f < count; ++f, at += frameBytes) {
        std::vector<uint32_t> pixels;
        // The file holds plain RGBA, while decoded frames are premultiplied, so each pixel is
        // converted before comparison.
        for (size_t p = 0; p < frameBytes; p += 4)
            pixels.push_back(PNGTest::premultiply(at[p], at[p + 1], at[p + 2], at[p + 3]));
        frames.push_back(std::move(pixels));
    }
    return true;
}

TEST(GIFCorpus, ComposedFramesMatchPillow) {
    size_t compared = 0;
    for (const auto& path : everyFile()) {
        std::filesystem::path pillow = path;
        // The reference sits beside the GIF under the same stem: a.gif is paired with a.pillow.
        pillow.replace_extension(".pillow");
        if (!std::filesystem::exists(pillow))
            continue;
        SCOPED_TRACE(path.filename().string());
        int width = 0, height = 0;
        std::vector<std::vector<uint32_t>> expected;
        ASSERT_TRUE(readPillowFrames(pillow, width, height, expected));
        DecodedGIF d = decode(readFile(path));
        ASSERT_EQ(IntSize(d.width, d.height), IntSize(width, height));
        ASSERT_EQ(d.frames.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            size_t differences = 0;
            for (size_t p = 0; p < expected[i].size(); ++p)
                differences += d.frames[i].pixels[p] != expected[i][p];
            EXPECT_EQ(differences, 0u) << "frame " << i;
        }
        ++compared;
    }
    // Files without a reference are skipped silently, so this minimum keeps the test from passing
    // with little or nothing compared.
    EXPECT_GE(compared, 5u) << "Pillow's frames are missing beside the GIF corpus";
}

TEST(GIFCorpus, ChunkedLoadingEqualsOneShot) {
    for (const auto& path : everyFile()) {
        SCOPED_TRACE(path.filename().string());
        Bytes gif = readFile(path);
        DecodedGIF whole = decode(gif);
        // One-byte chunks split every multi-byte field; a chunk larger than the file amounts to a
        // single feed.
        for (size_t chunk : {1, 3, 256, 4099})
            EXPECT_EQ(decode(gif, chunk), whole) << "chunks of " << chunk;
    }
}

TEST(GIFCorpus, TruncationFailsCleanlyOrStaysPartial) {
    for (const auto& path : everyFile()) {
        SCOPED_TRACE(path.filename().string());
        Bytes gif = readFile(path);
        DecodedGIF whole = decode(gif);
        // A spread of offsets through every block kind; the animation built in code is cut at
        // every offset.
        size_t step = std::max<size_t>(1, gif.size() / 67);
        // A 6700-byte file is cut every 100 bytes, from 0 to 6600. Below 67 bytes the division
        // gives 0, and the minimum of 1 keeps the loop moving. The full length is left out.
        for (size_t length = 0; length < gif.size(); length += step) {
            DecodedGIF cut = decode(Bytes(gif.begin(), gif.begin() + length));
            // A cut, even to an empty file, must read as unfinished data and not as a fault.
            ASSERT_FALSE(cut.failed) << length;
            // Also guards the indexing of whole.frames below.
            ASSERT_LE(cut.frames.size(), whole.frames.size()) << length;
            for (size_t i = 0; i < cut.frames.size(); ++i) {
                // Only complete frames are compared, since a partial one may still lack rows; a
                // complete one must already equal its final form.
                if (cut.frames[i].status == RGBA32Buffer::FrameComplete) {
                    ASSERT_EQ(cut.frames[i], whole.frames[i]) << length << " frame " << i;
                }
            }
        }
    }
}

} // namespace
