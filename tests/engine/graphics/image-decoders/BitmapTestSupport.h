#pragma once
// Shared by the BMP, ICO and XBM tests: little-endian file building, decoding a whole buffer
// with one decoder, and the bitmap corpus with its oracle images (scripts/corpora.d/bitmaps.sh).

#include "PNGTestSupport.h"

#include "graphics/image-decoders/ImageDecoder.h"
#include "platform/SharedBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace BitmapTest {

using PNGTest::Bytes;
using PNGTest::PixelImage;

inline void le16(Bytes& out, uint32_t value) {
    out.push_back(value & 0xFF);
    out.push_back((value >> 8) & 0xFF);
}

inline void le32(Bytes& out, uint32_t value) {
    le16(out, value & 0xFFFF);
    le16(out, value >> 16);
}

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using PNGTest::bufferOf;

struct DecodedBitmap {
    bool sizeAvailable = false;
    bool failed = false;
    Tessaron::RGBA32Buffer::FrameStatus status = Tessaron::RGBA32Buffer::FrameEmpty;
    bool hasAlpha = false;
    PixelImage image;
};

// The first length bytes through a fresh decoder: the size, then frame 0.
template <typename Decoder>
DecodedBitmap decodeWith(Decoder& decoder, const Bytes& bytes, size_t length = SIZE_MAX,
                         bool allDataReceived = true) {
    using namespace Tessaron;
    RefPtr<SharedBuffer> data = bufferOf(bytes, length);
    decoder.setData(data.get(), allDataReceived);
    DecodedBitmap result;
    result.sizeAvailable = decoder.isSizeAvailable();
    if (RGBA32Buffer* frame = decoder.frameBufferAtIndex(0)) {
        result.status = frame->status();
        result.hasAlpha = frame->hasAlpha();
        if (frame->pixels()) {
            result.image.width = frame->width();
            result.image.height = frame->height();
            result.image.pixels.assign(frame->pixels(),
                                       frame->pixels() + size_t(frame->width()) * frame->height());
        }
    }
    result.failed = decoder.failed();
    return result;
}

template <typename Decoder>
DecodedBitmap decode(const Bytes& bytes, size_t length = SIZE_MAX, bool allDataReceived = true) {
    Decoder decoder;
    return decodeWith(decoder, bytes, length, allDataReceived);
}

inline uint32_t pixel(const PixelImage& image, int x, int y) {
    return image.pixels.at(size_t(y) * image.width + x);
}

// Cutting the file anywhere gives a failure or a partial frame, never a crash or a complete
// frame; the whole file gives the expected result.
template <typename Decoder> void expectTruncationFailsCleanly(const Bytes& bytes) {
    for (size_t length = 0; length < bytes.size(); ++length) {
        DecodedBitmap cut = decode<Decoder>(bytes, length);
        EXPECT_TRUE(cut.failed) << "cut at " << length;
        EXPECT_NE(cut.status, Tessaron::RGBA32Buffer::FrameComplete) << "cut at " << length;
    }
}

// Fed in chunks of every size up to maxChunk (and whole), the image source ends with the same
// frame as one decoder given everything at once.
inline void expectChunkedEqualsWhole(const Bytes& bytes, const PixelImage& whole, size_t maxChunk) {
    for (size_t chunk = 1; chunk <= maxChunk; ++chunk) {
        PNGTest::ChunkedResult fed = PNGTest::decodeInChunks(bytes, chunk);
        ASSERT_TRUE(fed.complete) << "chunks of " << chunk;
        EXPECT_EQ(fed.image.pixels, whole.pixels) << "chunks of " << chunk;
    }
}

struct BitmapCorpusFile {
    std::filesystem::path path;
    Bytes bytes;
    // The oracle's RGBA decode, premultiplied; no pixels when the oracle refused the file.
    PixelImage oracle;
    bool hasOracle = false;
};

// The files of one bitmap corpus folder with the given extensions; fails the test when the
// corpus has not been made.
inline std::vector<BitmapCorpusFile> corpus(const std::string& folder,
                                            std::initializer_list<const char*> extensions) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(VELMORA_CORPORA_DIR) / "bitmaps" / folder;
    std::vector<fs::path> paths;
    if (fs::is_directory(dir)) {
        for (const auto& entry : fs::directory_iterator(dir))
            for (const char* extension : extensions)
                if (entry.path().extension() == extension)
                    paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    if (paths.empty())
        ADD_FAILURE() << "bitmap corpus missing: no files in " << dir
                      << " (run scripts/fetch-corpora " VELMORA_CORPORA_DIR
                         " or make test; it needs the packages of scripts/packages.txt)";
    std::vector<BitmapCorpusFile> files;
    for (const fs::path& path : paths) {
        BitmapCorpusFile file;
        file.path = path;
        file.bytes = PNGTest::readFile(path);
        fs::path oracle = path;
        oracle += ".png";
        if (fs::exists(oracle))
            file.hasOracle = PNGTest::oracleDecode(PNGTest::readFile(oracle), file.oracle);
        files.push_back(std::move(file));
    }
    return files;
}

} // namespace BitmapTest
