#pragma once
// Shared by the image tests: PNG files built in code (stored deflate blocks, so every byte is
// known), the corpus folders, libpng's simplified API as the pixel oracle, and decoding through
// an ImageSource in chunks of any size.

#include "graphics/image-decoders/ImageDecoder.h"
#include "graphics/image/ImageSource.h"
#include "platform/SharedBuffer.h"
#include "tests/support/WholeFile.h"

#include <SDL_video.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace PNGTest {

using Bytes = std::vector<unsigned char>;

inline uint32_t crc32(const unsigned char* data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

inline void put32(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// A zlib stream of stored (uncompressed) blocks.
inline Bytes zlibStored(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    size_t at = 0;
    do {
        size_t length = std::min<size_t>(raw.size() - at, 65535);
        bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(length & 0xFF);
        out.push_back(length >> 8);
        out.push_back(~length & 0xFF);
        out.push_back((~length >> 8) & 0xFF);
        out.insert(out.end(), raw.begin() + at, raw.begin() + at + length);
        at += length;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, b << 16 | a);
    return out;
}

// Builds a PNG chunk by chunk; the signature is written at construction.
class PNGWriter {
public:
    PNGWriter() : m_bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'} {}

    PNGWriter& chunk(const char* type, const Bytes& data) {
        put32(m_bytes, static_cast<uint32_t>(data.size()));
        size_t start = m_bytes.size();
        m_bytes.insert(m_bytes.end(), type, type + 4);
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
        put32(m_bytes, crc32(&m_bytes[start], m_bytes.size() - start));
        return *this;
    }

    PNGWriter& ihdr(uint32_t width, uint32_t height, int bitDepth, int colorType,
                    int interlace = 0) {
        Bytes data;
        put32(data, width);
        put32(data, height);
        data.insert(data.end(),
                    {static_cast<unsigned char>(bitDepth), static_cast<unsigned char>(colorType), 0,
                     0, static_cast<unsigned char>(interlace)});
        return chunk("IHDR", data);
    }

    PNGWriter& gama(uint32_t fixedPoint) {
        Bytes data;
        put32(data, fixedPoint);
        return chunk("gAMA", data);
    }

    // Filtered scanlines (each starting with its filter byte), stored uncompressed.
    PNGWriter& idat(const Bytes& scanlines) { return chunk("IDAT", zlibStored(scanlines)); }
    PNGWriter& iend() { return chunk("IEND", {}); }

    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// Scanlines with filter 0 for an 8-bit image whose pixel (x, y) has the given channels.
template <typename PixelFunction>
Bytes scanlines(int width, int height, int channels, PixelFunction pixel) {
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                raw.push_back(pixel(x, y, c));
    }
    return raw;
}

// The same scanlines in Adam7 order: the seven passes one after another, each row of a pass
// starting with filter 0; empty passes have no rows.
template <typename PixelFunction>
Bytes adam7Scanlines(int width, int height, int channels, PixelFunction pixel) {
    const int starts[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
    const int steps[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
    Bytes raw;
    for (int pass = 0; pass < 7; ++pass) {
        if (starts[pass][0] >= width)
            continue;
        for (int y = starts[pass][1]; y < height; y += steps[pass][1]) {
            raw.push_back(0);
            for (int x = starts[pass][0]; x < width; x += steps[pass][0])
                for (int c = 0; c < channels; ++c)
                    raw.push_back(pixel(x, y, c));
        }
    }
    return raw;
}

// Where the first IDAT chunk's data starts: libpng reports the header once its length and type
// have arrived.
inline size_t firstIDATDataOffset(const Bytes& png) {
    size_t at = 8;
    while (at + 8 <= png.size()) {
        uint32_t length =
            uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (!std::memcmp(&png[at + 4], "IDAT", 4))
            return at + 8;
        at += 12 + size_t(length);
    }
    return 0;
}

inline bool hasChunk(const Bytes& png, const char* type, uint32_t* firstWord = nullptr) {
    size_t at = 8;
    while (at + 8 <= png.size()) {
        uint32_t length =
            uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (!std::memcmp(&png[at + 4], type, 4)) {
            if (firstWord && length >= 4 && at + 12 <= png.size())
                *firstWord = uint32_t(png[at + 8]) << 24 | png[at + 9] << 16 | png[at + 10] << 8 |
                             png[at + 11];
            return true;
        }
        at += 12 + size_t(length);
    }
    return false;
}

// The same picture with its image data stored afresh: the IDAT chunks' zlib stream is inflated
// without heed to its checksum and written again as one stored IDAT chunk with a right one, so
// that an oracle which refuses a bad checksum reads the picture of a file that has one. Empty
// when the deflate data themselves are broken.
inline Bytes withImageDataRestored(const Bytes& png) {
    Bytes compressed;
    size_t at = 8;
    while (at + 12 <= png.size()) {
        uint32_t length =
            uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (at + 12 + size_t(length) > png.size())
            return {};
        if (!std::memcmp(&png[at + 4], "IDAT", 4))
            compressed.insert(compressed.end(), png.begin() + at + 8,
                              png.begin() + at + 8 + length);
        at += 12 + size_t(length);
    }
    if (compressed.size() < 2)
        return {};
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit2(&stream, -15) != Z_OK) // raw deflate: the zlib header and checksum unread
        return {};
    Bytes raw;
    stream.next_in = compressed.data() + 2;
    stream.avail_in = static_cast<uInt>(compressed.size() - 2);
    int status = Z_OK;
    while (status == Z_OK) {
        unsigned char out[4096];
        stream.next_out = out;
        stream.avail_out = sizeof out;
        status = inflate(&stream, Z_NO_FLUSH);
        raw.insert(raw.end(), out, out + (sizeof out - stream.avail_out));
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return {};

    PNGWriter restored;
    bool imageDataWritten = false;
    for (at = 8; at + 12 <= png.size();) {
        uint32_t length =
            uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        const char type[5] = {char(png[at + 4]), char(png[at + 5]), char(png[at + 6]),
                              char(png[at + 7]), 0};
        if (std::strcmp(type, "IDAT")) {
            restored.chunk(type, Bytes(png.begin() + at + 8, png.begin() + at + 8 + length));
        } else if (!imageDataWritten) {
            restored.idat(raw);
            imageDataWritten = true;
        }
        at += 12 + size_t(length);
    }
    return restored.bytes();
}

inline Bytes readFile(const std::filesystem::path& path) {
    return readWholeFile<Bytes>(path);
}

// The first length bytes (all by default) in a shared buffer, as the loader hands data over.
inline RefPtr<Tessaron::SharedBuffer> bufferOf(const Bytes& bytes, size_t length = SIZE_MAX) {
    return Tessaron::SharedBuffer::create(reinterpret_cast<const char*>(bytes.data()),
                                          static_cast<int>(std::min(length, bytes.size())));
}

// Feeds a single-frame decoder the buffers it cannot read new bytes from: a purgeable block (no
// data pointer), no buffer at all, and a buffer shorter than what was already read (all but the
// last `cut` bytes, then 10 bytes); then the whole file. Whether frame 0 came out complete.
inline bool feedBuffersWithoutNewBytes(Tessaron::ImageDecoder& decoder, const Bytes& file,
                                       size_t cut) {
    using namespace Tessaron;
    RefPtr<SharedBuffer> purgeable = SharedBuffer::adoptPurgeableBuffer(
        PurgeableBuffer::create(reinterpret_cast<const char*>(file.data()), file.size()).leakPtr());
    decoder.setData(purgeable.get(), true);
    EXPECT_FALSE(decoder.isSizeAvailable());
    EXPECT_EQ(decoder.frameBufferAtIndex(0)->status(), RGBA32Buffer::FrameEmpty);
    decoder.setData(nullptr, false);
    EXPECT_FALSE(decoder.isSizeAvailable());

    RefPtr<SharedBuffer> most = bufferOf(file, file.size() - cut);
    decoder.setData(most.get(), false);
    EXPECT_EQ(decoder.frameBufferAtIndex(0)->status(), RGBA32Buffer::FramePartial);
    RefPtr<SharedBuffer> few = bufferOf(file, 10);
    decoder.setData(few.get(), false);
    EXPECT_EQ(decoder.frameBufferAtIndex(0)->status(), RGBA32Buffer::FramePartial);
    RefPtr<SharedBuffer> all = bufferOf(file);
    decoder.setData(all.get(), true);
    EXPECT_EQ(decoder.frameBufferAtIndex(0)->status(), RGBA32Buffer::FrameComplete);
    return decoder.frameBufferAtIndex(0)->status() == RGBA32Buffer::FrameComplete;
}

// The PNG files of one corpus folder; fails the test when the corpus has not been fetched.
inline std::vector<std::filesystem::path> corpusFiles(const std::string& folder) {
    std::filesystem::path dir = std::filesystem::path(VELMORA_CORPORA_DIR) / "pngsuite" / folder;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(dir)) {
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".png")
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    if (files.empty())
        ADD_FAILURE() << "PNG corpus missing: no files in " << dir
                      << " (run scripts/fetch-corpora " VELMORA_CORPORA_DIR
                         " or make test, which needs netpbm and apt-get download)";
    return files;
}

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // premultiplied 0xAARRGGBB
};

inline uint32_t premultiply(unsigned r, unsigned g, unsigned b, unsigned a) {
    return a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
}

// libpng's simplified API: 8-bit BGRA, then premultiplied. False when libpng refuses the file.
inline bool oracleDecode(const Bytes& png, PixelImage& image) {
    png_image reader;
    std::memset(&reader, 0, sizeof reader);
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&reader, png.data(), png.size()))
        return false;
    reader.format = PNG_FORMAT_BGRA;
    // Without gamma information the simplified API takes 16-bit files as linear light; the
    // decoder (like 8-bit files in both) takes them as display-ready.
    reader.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    std::vector<unsigned char> bgra(PNG_IMAGE_SIZE(reader));
    if (!png_image_finish_read(&reader, nullptr, bgra.data(), 0, nullptr)) {
        png_image_free(&reader);
        return false;
    }
    image.width = reader.width;
    image.height = reader.height;
    image.pixels.resize(size_t(image.width) * image.height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const unsigned char* p = &bgra[i * 4];
        image.pixels[i] = premultiply(p[2], p[1], p[0], p[3]);
    }
    return true;
}

// The largest difference of any channel between two images of the same size.
inline int maxChannelDifference(const PixelImage& a, const PixelImage& b) {
    int worst = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8) {
            int d = int((a.pixels[i] >> shift) & 0xFF) - int((b.pixels[i] >> shift) & 0xFF);
            worst = std::max(worst, d < 0 ? -d : d);
        }
    return worst;
}

struct ChunkedResult {
    bool sizeAvailable = false;
    // Bytes received when the size first became available (0: never).
    size_t sizeKnownAt = 0;
    bool complete = false;
    bool hasSurface = false;
    PixelImage image;
};

// Copies a surface's pixels (it borrows the decoder's memory).
inline void readSurface(SDL_Surface* surface, PixelImage& image) {
    image.width = surface->w;
    image.height = surface->h;
    image.pixels.assign(static_cast<const uint32_t*>(surface->pixels),
                        static_cast<const uint32_t*>(surface->pixels) +
                            size_t(surface->w) * surface->h);
}

// Feeds the bytes to an ImageSource piece by piece as a bitmap image would: after every
// arrival, the size, then frame 0. The next piece's length is nextLength(bytes so far).
template <typename NextLength>
ChunkedResult decodeThroughSource(const Bytes& png, NextLength nextLength,
                                  bool queryFrames = true) {
    using namespace Tessaron;
    ChunkedResult result;
    ImageSource source;
    RefPtr<SharedBuffer> data = SharedBuffer::create();
    size_t at = 0;
    while (at < png.size()) {
        size_t length = std::min(std::max<size_t>(nextLength(at), 1), png.size() - at);
        data->append(reinterpret_cast<const char*>(&png[at]), static_cast<int>(length));
        at += length;
        source.setData(data.get(), at == png.size());
        if (source.isSizeAvailable() && !result.sizeKnownAt)
            result.sizeKnownAt = at;
        if (queryFrames && source.isSizeAvailable())
            source.frameIsCompleteAtIndex(0);
    }
    result.sizeAvailable = source.isSizeAvailable();
    result.complete = source.frameIsCompleteAtIndex(0);
    if (SDL_Surface* surface = source.createFrameAtIndex(0)) {
        result.hasSurface = true;
        readSurface(surface, result.image);
        SDL_FreeSurface(surface);
    }
    return result;
}

// Pieces of chunkSize bytes.
inline ChunkedResult decodeInChunks(const Bytes& png, size_t chunkSize, bool queryFrames = true) {
    return decodeThroughSource(
        png, [&](size_t) { return chunkSize; }, queryFrames);
}

// Two pieces: the first bytes, then the rest.
inline ChunkedResult decodeCutAt(const Bytes& png, size_t first) {
    return decodeThroughSource(png, [&](size_t at) { return at ? SIZE_MAX : first; });
}

// Every way of feeding a file: whole, cut once anywhere, and in pieces of several sizes; check
// is called with each result and the way it was fed.
template <typename Check> void forEveryFeeding(const Bytes& png, Check check) {
    check(decodeInChunks(png, png.size()), "whole");
    for (size_t first = 1; first < png.size(); ++first)
        check(decodeCutAt(png, first), "cut after " + std::to_string(first));
    for (size_t piece : {1, 2, 3, 7, 64, 509})
        check(decodeInChunks(png, piece), "pieces of " + std::to_string(piece));
}

} // namespace PNGTest
