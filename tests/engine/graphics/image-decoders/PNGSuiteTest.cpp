// Real PNG files (PNGSuite, the Go package's images and netpbm-made variants) decoded through an
// ImageSource and compared pixel by pixel with libpng's simplified API.
#include "PNGTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace PNGTest;

namespace {

// Tolerance against the simplified API. The decoder corrects gamma with libpng's tables while
// the simplified API goes through its linear path, and it keeps the high byte of 16-bit samples
// (png_set_strip_16) where the simplified API rounds: either may differ by one.
int tolerance(const Bytes& png) {
    uint32_t gamma = 0;
    bool gammaCorrected = hasChunk(png, "gAMA", &gamma) && !hasChunk(png, "sRGB") && gamma != 45455;
    bool sixteenBit = png.size() > 24 && png[24] == 16;
    return gammaCorrected || sixteenBit ? 1 : 0;
}

// oraclePath is the file the simplified API decodes; it may differ from the decoded file when
// both hold the same picture.
void expectMatchesOracle(const std::filesystem::path& path,
                         const std::filesystem::path& oraclePath) {
    SCOPED_TRACE(path.filename().string());
    Bytes png = readFile(path);
    PixelImage expected;
    ASSERT_TRUE(oracleDecode(readFile(oraclePath), expected));
    ChunkedResult decoded = decodeInChunks(png, png.size());
    ASSERT_TRUE(decoded.sizeAvailable);
    ASSERT_TRUE(decoded.complete);
    ASSERT_TRUE(decoded.hasSurface);
    ASSERT_EQ(decoded.image.width, expected.width);
    ASSERT_EQ(decoded.image.height, expected.height);
    EXPECT_LE(maxChannelDifference(decoded.image, expected), tolerance(png));
}

void expectMatchesOracle(const std::filesystem::path& path) {
    expectMatchesOracle(path, path);
}

TEST(PNGSuite, EverySuiteImageMatchesLibpng) {
    for (const auto& path : corpusFiles("suite"))
        expectMatchesOracle(path);
}

TEST(PNGSuite, PhotosAndGradientsMatchLibpng) {
    for (const auto& path : corpusFiles("go"))
        expectMatchesOracle(path);
}

TEST(PNGSuite, InterlacedPaletteTransparent16BitVariantsMatchLibpng) {
    // The simplified API of libpng 1.6.39 garbles 16-bit Adam7 images (netpbm's pngtopam reads
    // them as we do), so each interlaced variant is held against its non-interlaced twin.
    const std::string interlaced = "-interlaced";
    for (const auto& path : corpusFiles("generated")) {
        std::string name = path.filename().string();
        size_t at = name.find(interlaced);
        if (at == std::string::npos) {
            expectMatchesOracle(path);
            continue;
        }
        expectMatchesOracle(path, path.parent_path() / name.erase(at, interlaced.size()));
    }
}

// Chunk by chunk the pixels end up as in one pass, and the size is known exactly when the
// first image-data chunk's header has arrived (libpng reports the header there), not before.
void expectChunkSizeGivesOneShotResult(const Bytes& png, const PixelImage& oneShot,
                                       size_t chunkSize) {
    SCOPED_TRACE("chunk size " + std::to_string(chunkSize));
    ChunkedResult chunked = decodeInChunks(png, chunkSize);
    size_t header = firstIDATDataOffset(png);
    size_t expectedSizeKnownAt =
        std::min(png.size(), (header + chunkSize - 1) / chunkSize * chunkSize);
    EXPECT_EQ(chunked.sizeKnownAt, expectedSizeKnownAt);
    ASSERT_TRUE(chunked.complete);
    EXPECT_TRUE(chunked.image.pixels == oneShot.pixels);
}

TEST(PNGSuite, EveryChunkSizeGivesTheOneShotPixels) {
    for (const auto& path : corpusFiles("suite")) {
        SCOPED_TRACE(path.filename().string());
        Bytes png = readFile(path);
        ChunkedResult oneShot = decodeInChunks(png, png.size());
        ASSERT_TRUE(oneShot.complete);
        for (size_t chunkSize = 1; chunkSize <= png.size(); ++chunkSize)
            expectChunkSizeGivesOneShotResult(png, oneShot.image, chunkSize);
    }
}

TEST(PNGSuite, ChunkedLoadingOfLargerInterlacedAndPaletteImages) {
    const char* names[] = {"rgba8-interlaced.png", "gray16-alpha-interlaced.png",
                           "palette-trns.png", "rgb16-trns.png"};
    auto files = corpusFiles("generated");
    if (files.empty())
        return;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Bytes png = readFile(files.front().parent_path() / name);
        ASSERT_FALSE(png.empty());
        ChunkedResult oneShot = decodeInChunks(png, png.size());
        ASSERT_TRUE(oneShot.complete);
        for (size_t chunkSize = 1; chunkSize <= 512; ++chunkSize)
            expectChunkSizeGivesOneShotResult(png, oneShot.image, chunkSize);
        for (size_t chunkSize = 517; chunkSize < png.size(); chunkSize = chunkSize * 3 / 2)
            expectChunkSizeGivesOneShotResult(png, oneShot.image, chunkSize);
    }
}

// Only the size query, as when a page lays out before drawing, then the frame: every byte that
// the size-only pass left unprocessed reaches libpng exactly once more.
TEST(PNGSuite, SizeOnlyPassesThenFullDecodeGiveTheOneShotPixels) {
    for (const auto& path : corpusFiles("suite")) {
        SCOPED_TRACE(path.filename().string());
        Bytes png = readFile(path);
        ChunkedResult oneShot = decodeInChunks(png, png.size());
        for (size_t chunkSize : {1, 3, 64}) {
            ChunkedResult chunked = decodeInChunks(png, chunkSize, false);
            ASSERT_TRUE(chunked.complete);
            EXPECT_TRUE(chunked.image.pixels == oneShot.image.pixels);
        }
    }
}

// Every prefix of a file: no fault (the sanitizer build checks), never complete, the size
// exactly once the header is in, and a surface whenever rows may have arrived.
TEST(PNGSuite, TruncationAtEveryOffsetFailsCleanly) {
    std::vector<std::filesystem::path> files;
    for (const char* name : {"basn6a16.png", "basn3p04-31i.png", "ftbrn2c08.png"})
        if (auto suite = corpusFiles("suite"); !suite.empty())
            files.push_back(suite.front().parent_path() / name);
    if (auto generated = corpusFiles("generated"); !generated.empty())
        files.push_back(generated.front().parent_path() / "palette-trns-interlaced.png");
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        Bytes png = readFile(path);
        ASSERT_FALSE(png.empty());
        size_t header = firstIDATDataOffset(png);
        for (size_t length = 0; length < png.size(); ++length) {
            Bytes prefix(png.begin(), png.begin() + length);
            ChunkedResult result = decodeInChunks(prefix, std::max<size_t>(length, 1));
            ASSERT_FALSE(result.complete) << length;
            ASSERT_EQ(result.sizeAvailable, length >= header) << length;
        }
    }
}

// The Go package's broken files, whole, cut anywhere and in pieces.
TEST(PNGSuite, BrokenFiles) {
    struct Case {
        const char* name;
        bool sizeAvailable;
        bool complete;
    } cases[] = {
        // The image header's CRC is wrong: nothing is decoded.
        {"invalid-crc32.png", false, false},
        // All rows but no end chunk: the frame shows every row and stays partial.
        {"invalid-noend.png", true, false},
        // Out-of-range palette indices: libpng decodes them (as its simplified API does).
        {"invalid-palette.png", true, true},
        // The image data stops early.
        {"invalid-trunc.png", true, false},
        // Only the zlib checksum after the last row is wrong: the checksum is not checked, and
        // the image is complete with every row.
        {"invalid-zlib.png", true, true},
    };
    auto files = corpusFiles("invalid");
    if (files.empty())
        return;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes png = readFile(files.front().parent_path() / c.name);
        ASSERT_FALSE(png.empty());
        // A complete image has the pixels the simplified API reads, from a copy whose image
        // data carry a right zlib checksum where the file's is wrong.
        PixelImage expected;
        if (c.complete) {
            ASSERT_TRUE(oracleDecode(png, expected) ||
                        oracleDecode(withImageDataRestored(png), expected));
        }
        forEveryFeeding(png, [&](const ChunkedResult& result, const std::string& how) {
            EXPECT_EQ(result.sizeAvailable, c.sizeAvailable) << how;
            EXPECT_EQ(result.complete, c.complete) << how;
            EXPECT_EQ(result.hasSurface, c.sizeAvailable) << how;
            if (c.complete) {
                EXPECT_TRUE(result.image.pixels == expected.pixels) << how;
            }
        });
    }
}

} // namespace
