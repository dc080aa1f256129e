#pragma once
// Shared by the GIF tests: GIF files built in code (a real LZW encoder, so block layouts are
// exact), decoding through the decoder in chunks of any size, and giflib's DGifSlurp as the
// oracle for the colour indices and graphic controls of every frame.

#include "PNGTestSupport.h"

#include "graphics/image-decoders/GIFImageDecoder.h"
#include "graphics/image-decoders/ImageDecoder.h"
#include "platform/SharedBuffer.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace GIFTest {

using PNGTest::Bytes;
using PNGTest::readFile;

inline void put16(Bytes& out, unsigned value) {
    out.push_back(value & 0xFF);
    out.push_back((value >> 8) & 0xFF);
}

// Data split into sub-blocks of at most 255 bytes, then the empty block that ends them.
inline Bytes subBlocks(const Bytes& data, size_t blockSize = 255) {
    Bytes out;
    for (size_t at = 0; at < data.size(); at += blockSize) {
        size_t length = std::min(blockSize, data.size() - at);
        out.push_back(static_cast<unsigned char>(length));
        out.insert(out.end(), data.begin() + at, data.begin() + at + length);
    }
    out.push_back(0);
    return out;
}

// LZW codes for the indices, packed least significant bit first. Without the end code the
// stream simply stops, as a truncated file would. Without clears the table, once full, stays as
// it is to the end (a clear an encoder deferred for ever).
inline Bytes lzwEncode(const Bytes& indices, int minimumCodeSize, bool endCode = true,
                       bool clears = true) {
    const int clear = 1 << minimumCodeSize;
    int codeSize = minimumCodeSize + 1;
    int next = clear + 2;
    std::unordered_map<uint32_t, int> table;
    Bytes out;
    uint32_t bits = 0;
    int bitCount = 0;
    auto emit = [&](int code) {
        bits |= static_cast<uint32_t>(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            out.push_back(bits & 0xFF);
            bits >>= 8;
            bitCount -= 8;
        }
    };
    emit(clear);
    int prefix = -1;
    for (unsigned char index : indices) {
        if (prefix < 0) {
            prefix = index;
            continue;
        }
        uint32_t key = static_cast<uint32_t>(prefix) << 8 | index;
        if (auto found = table.find(key); found != table.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        if (next < 4096)
            table[key] = next++;
        // The decoder adds its entries one code later, so the width grows one code later.
        if (next > (1 << codeSize) && codeSize < 12)
            ++codeSize;
        if (next == 4096 && clears) {
            emit(clear);
            table.clear();
            codeSize = minimumCodeSize + 1;
            next = clear + 2;
        }
        prefix = index;
    }
    if (prefix >= 0)
        emit(prefix);
    if (endCode)
        emit(clear + 1);
    if (bitCount)
        out.push_back(bits & 0xFF);
    return out;
}

// Rows in the order an interlaced frame stores them.
inline std::vector<int> interlacedRowOrder(int height) {
    std::vector<int> order;
    static constexpr int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass])
            order.push_back(y);
    return order;
}

using Colors = std::vector<uint32_t>; // 0xRRGGBB

inline int mapBits(size_t entries) {
    int bits = 1;
    while ((size_t(1) << bits) < entries)
        ++bits;
    return bits;
}

inline void putColorMap(Bytes& out, const Colors& colors) {
    size_t entries = size_t(1) << mapBits(colors.size());
    for (size_t i = 0; i < entries; ++i) {
        uint32_t c = i < colors.size() ? colors[i] : 0;
        out.insert(out.end(), {static_cast<unsigned char>(c >> 16),
                               static_cast<unsigned char>(c >> 8), static_cast<unsigned char>(c)});
    }
}

struct ImageOptions {
    int x = 0, y = 0;
    Colors localMap;
    bool interlaced = false;
    int minimumCodeSize = 0; // 0: from the largest index
    bool endCode = true;
    bool clears = true;           // a clear code each time the table is full
    bool terminator = true;       // the empty sub-block after the data
    size_t keepPixels = SIZE_MAX; // encode only the first pixels of the stored order
    size_t blockSize = 255;       // of the data sub-blocks
};

// Builds a GIF block by block.
class GIFWriter {
public:
    GIFWriter() = default;
    // Goes on after the given bytes.
    explicit GIFWriter(Bytes start) : m_bytes(std::move(start)) {}

    GIFWriter& header(int width, int height, const Colors& globalMap = {},
                      const char* signature = "GIF89a", int background = 0) {
        m_bytes.insert(m_bytes.end(), signature, signature + 6);
        put16(m_bytes, width);
        put16(m_bytes, height);
        m_bytes.push_back(globalMap.empty() ? 0 : 0x80 | (mapBits(globalMap.size()) - 1));
        m_bytes.push_back(background);
        m_bytes.push_back(0);
        if (!globalMap.empty())
            putColorMap(m_bytes, globalMap);
        return *this;
    }

    // Disposal 0-7, delay in hundredths of a second, transparent index or -1.
    GIFWriter& control(int disposal, int delay, int transparent = -1) {
        m_bytes.insert(m_bytes.end(),
                       {0x21, 0xF9, 4,
                        static_cast<unsigned char>(disposal << 2 | (transparent >= 0 ? 1 : 0))});
        put16(m_bytes, delay);
        m_bytes.push_back(transparent >= 0 ? transparent : 0);
        m_bytes.push_back(0);
        return *this;
    }

    GIFWriter& loop(int count, const char* identifier = "NETSCAPE2.0", int id = 1) {
        m_bytes.insert(m_bytes.end(), {0x21, 0xFF, 11});
        m_bytes.insert(m_bytes.end(), identifier, identifier + 11);
        m_bytes.insert(m_bytes.end(), {3, static_cast<unsigned char>(id)});
        put16(m_bytes, count);
        m_bytes.push_back(0);
        return *this;
    }

    GIFWriter& raw(const Bytes& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }

    // indices: width x height colour indices, row by row from the top.
    GIFWriter& image(int width, int height, const Bytes& indices,
                     const ImageOptions& options = {}) {
        m_bytes.push_back(',');
        put16(m_bytes, options.x);
        put16(m_bytes, options.y);
        put16(m_bytes, width);
        put16(m_bytes, height);
        unsigned char flags = options.interlaced ? 0x40 : 0;
        if (!options.localMap.empty())
            flags |= 0x80 | (mapBits(options.localMap.size()) - 1);
        m_bytes.push_back(flags);
        if (!options.localMap.empty())
            putColorMap(m_bytes, options.localMap);

        Bytes stored;
        if (options.interlaced) {
            for (int y : interlacedRowOrder(height))
                stored.insert(stored.end(), indices.begin() + size_t(y) * width,
                              indices.begin() + size_t(y + 1) * width);
        } else {
            stored = indices;
        }
        if (stored.size() > options.keepPixels)
            stored.resize(options.keepPixels);
        int codeSize = options.minimumCodeSize;
        if (!codeSize) {
            int largest = stored.empty() ? 0 : *std::max_element(stored.begin(), stored.end());
            codeSize = std::max(2, mapBits(size_t(largest) + 1));
        }
        m_bytes.push_back(codeSize);
        Bytes data = subBlocks(lzwEncode(stored, codeSize, options.endCode, options.clears),
                               options.blockSize);
        if (!options.terminator)
            data.pop_back();
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
        return *this;
    }

    GIFWriter& trailer() {
        m_bytes.push_back(';');
        return *this;
    }

    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// Indices of a width x height frame made by a function of (x, y).
template <typename IndexFunction> Bytes indices(int width, int height, IndexFunction index) {
    Bytes out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back(static_cast<unsigned char>(index(x, y)));
    return out;
}

inline uint32_t opaque(uint32_t rgb) {
    return 0xFF000000u | rgb;
}

struct Frame {
    Tessaron::RGBA32Buffer::FrameStatus status = Tessaron::RGBA32Buffer::FrameEmpty;
    Tessaron::IntRect rect;
    unsigned duration = 0;
    Tessaron::RGBA32Buffer::FrameDisposalMethod disposal =
        Tessaron::RGBA32Buffer::DisposeNotSpecified;
    bool hasAlpha = false;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    bool operator==(const Frame&) const = default;
};

struct DecodedGIF {
    bool failed = false;
    bool sizeAvailable = false;
    int width = 0, height = 0;
    size_t frameCount = 0;
    int repetitionCount = 0;
    std::vector<Frame> frames;

    bool operator==(const DecodedGIF&) const = default;
};

inline void PrintTo(const DecodedGIF& d, std::ostream* os) {
    *os << "{failed " << d.failed << ", size " << d.width << "x" << d.height << ", frames "
        << d.frameCount << ", repetitions " << d.repetitionCount << "}";
}

inline Frame snapshot(const Tessaron::RGBA32Buffer& buffer) {
    Frame frame;
    frame.status = buffer.status();
    frame.rect = buffer.rect();
    frame.duration = buffer.duration();
    frame.disposal = buffer.disposalMethod();
    frame.hasAlpha = buffer.hasAlpha();
    frame.width = buffer.width();
    frame.height = buffer.height();
    if (buffer.pixels())
        frame.pixels.assign(buffer.pixels(),
                            buffer.pixels() + size_t(buffer.width()) * buffer.height());
    return frame;
}

// Feeds the bytes to a GIF decoder chunk by chunk as a bitmap image would (after every
// arrival: the size, the frame count and the newest frame), then reads every frame.
// The next piece's length is nextLength(bytes so far).
template <typename NextLength> DecodedGIF decodeInPieces(const Bytes& gif, NextLength nextLength) {
    using namespace Tessaron;
    GIFImageDecoder decoder;
    RefPtr<SharedBuffer> data = SharedBuffer::create();
    size_t at = 0;
    do {
        size_t length = std::min(std::max<size_t>(nextLength(at), 1), gif.size() - at);
        data->append(reinterpret_cast<const char*>(gif.data() + at), static_cast<int>(length));
        at += length;
        decoder.setData(data.get(), at == gif.size());
        if (decoder.isSizeAvailable() && decoder.frameCount())
            decoder.frameBufferAtIndex(decoder.frameCount() - 1);
    } while (at < gif.size());

    DecodedGIF result;
    result.sizeAvailable = decoder.isSizeAvailable();
    result.width = decoder.size().width();
    result.height = decoder.size().height();
    result.frameCount = decoder.frameCount();
    for (size_t i = 0; i < result.frameCount; ++i)
        if (RGBA32Buffer* buffer = decoder.frameBufferAtIndex(i))
            result.frames.push_back(snapshot(*buffer));
    result.failed = decoder.failed();
    result.repetitionCount = decoder.repetitionCount();
    return result;
}

inline DecodedGIF decode(const Bytes& gif, size_t chunkSize = SIZE_MAX) {
    return decodeInPieces(gif, [&](size_t) { return chunkSize; });
}

// Two pieces: the first bytes, then the rest.
inline DecodedGIF decodeSplit(const Bytes& gif, size_t first) {
    return decodeInPieces(gif, [&](size_t at) { return at ? SIZE_MAX : first; });
}

// The GIF files of a corpus folder; fails the test when the corpus has not been fetched.
inline std::vector<std::filesystem::path> corpusFiles(const std::string& folder) {
    std::filesystem::path dir = std::filesystem::path(VELMORA_CORPORA_DIR) / "gif" / folder;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(dir))
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".gif")
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty())
        ADD_FAILURE() << "GIF corpus missing: no files in " << dir
                      << " (run scripts/fetch-corpora " VELMORA_CORPORA_DIR
                         ", which needs gifsicle, giflib-tools and apt-get download)";
    return files;
}

// What giflib reads from a file: the screen, the loop count and every frame's indices,
// colour map and graphic control.
struct GiflibFrame {
    int left, top, width, height;
    bool interlaced;
    std::vector<uint32_t> colors; // the frame's map, local or global, 0xRRGGBB
    Bytes raster;
    int disposal = 0, delay = 0, transparent = -1;
};

struct GiflibImage {
    int width = 0, height = 0;
    int loopCount = -1; // -1: no looping extension
    std::vector<GiflibFrame> frames;
};

inline bool giflibSlurp(const Bytes& gif, GiflibImage& image) {
    struct Reader {
        const Bytes* bytes;
        size_t at;
    } reader{&gif, 0};
    auto read = [](GifFileType* file, GifByteType* out, int length) -> int {
        auto* r = static_cast<Reader*>(file->UserData);
        size_t n = std::min<size_t>(length, r->bytes->size() - r->at);
        std::memcpy(out, r->bytes->data() + r->at, n);
        r->at += n;
        return static_cast<int>(n);
    };
    int error = 0;
    GifFileType* file = DGifOpen(&reader, read, &error);
    if (!file)
        return false;
    if (DGifSlurp(file) != GIF_OK) {
        DGifCloseFile(file, &error);
        return false;
    }
    image.width = file->SWidth;
    image.height = file->SHeight;
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& saved = file->SavedImages[i];
        GiflibFrame frame;
        frame.left = saved.ImageDesc.Left;
        frame.top = saved.ImageDesc.Top;
        frame.width = saved.ImageDesc.Width;
        frame.height = saved.ImageDesc.Height;
        frame.interlaced = saved.ImageDesc.Interlace;
        const ColorMapObject* map =
            saved.ImageDesc.ColorMap ? saved.ImageDesc.ColorMap : file->SColorMap;
        for (int c = 0; map && c < map->ColorCount; ++c)
            frame.colors.push_back(map->Colors[c].Red << 16 | map->Colors[c].Green << 8 |
                                   map->Colors[c].Blue);
        frame.raster.assign(saved.RasterBits,
                            saved.RasterBits + size_t(frame.width) * frame.height);
        GraphicsControlBlock control;
        if (DGifSavedExtensionToGCB(file, i, &control) == GIF_OK) {
            frame.disposal = control.DisposalMode;
            frame.delay = control.DelayTime;
            frame.transparent = control.TransparentColor;
        }
        for (int e = 0; e < saved.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = saved.ExtensionBlocks[e];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                (!std::memcmp(block.Bytes, "NETSCAPE2.0", 11) ||
                 !std::memcmp(block.Bytes, "ANIMEXTS1.0", 11)) &&
                e + 1 < saved.ExtensionBlockCount && saved.ExtensionBlocks[e + 1].ByteCount >= 3 &&
                (saved.ExtensionBlocks[e + 1].Bytes[0] & 7) == 1)
                image.loopCount = saved.ExtensionBlocks[e + 1].Bytes[1] |
                                  saved.ExtensionBlocks[e + 1].Bytes[2] << 8;
        }
        image.frames.push_back(std::move(frame));
    }
    DGifCloseFile(file, &error);
    return true;
}

} // namespace GIFTest
