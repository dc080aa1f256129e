// BMP, ICO and XBM decoding. BMP beside stb_image and SDL_image on a large 24-bit image and a
// large 8-bit run-length image; ICO beside SDL_image; ICO and XBM also fed in 1 KB chunks through
// an image source, as a loading page feeds them, to show what copying all the data on every
// arrival costs. Every input is made on first use.
#include "ImageBenchSupport.h"
#include "graphics/image-decoders/BMPImageDecoder.h"
#include "graphics/image-decoders/ICOImageDecoder.h"
#include "graphics/image-decoders/XBMImageDecoder.h"
#include "graphics/image/ImageSource.h"
#include "platform/SharedBuffer.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace ImageBench;

void le16(Bytes& out, uint32_t value) {
    out.push_back(value & 0xFF);
    out.push_back((value >> 8) & 0xFF);
}

void le32(Bytes& out, uint32_t value) {
    le16(out, value & 0xFFFF);
    le16(out, value >> 16);
}

// A V3 info header.
Bytes infoHeader(int width, int height, int bitCount, uint32_t compression, uint32_t colors) {
    Bytes out;
    le32(out, 40);
    le32(out, width);
    le32(out, height);
    le16(out, 1);
    le16(out, bitCount);
    le32(out, compression);
    for (int i = 0; i < 3; ++i)
        le32(out, 0);
    le32(out, colors);
    le32(out, 0);
    return out;
}

// The pixels start after the file header, the info header and colors table entries.
Bytes bmpFile(const Bytes& body, uint32_t colors) {
    Bytes out = {'B', 'M'};
    le32(out, 14 + body.size());
    le32(out, 0);
    le32(out, 14 + 40 + 4 * colors);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A photo-like shade with noise, as 8-bit channels.
unsigned char shade(int x, int y, int c, std::mt19937& random) {
    double u = x / 2048.0, v = y / 1536.0;
    double value = 128 + 90 * std::sin(6 * u + 2 * v + c) * std::cos(4 * v - u) +
                   std::normal_distribution<double>(0, 3)(random);
    return static_cast<unsigned char>(std::clamp(value, 0.0, 255.0));
}

const Bytes& bmp24() {
    static const Bytes file = [] {
        const int width = 2048, height = 1536;
        std::mt19937 random(1);
        Bytes body = infoHeader(width, height, 24, 0, 0);
        for (int y = height - 1; y >= 0; --y)
            for (int x = 0; x < width; ++x)
                for (int c = 2; c >= 0; --c)
                    body.push_back(shade(x, y, c, random));
        return bmpFile(body, 0);
    }();
    return file;
}

// Flat areas and gradients in 256 colours, encoded as runs where they repeat and absolute runs
// where they do not, as a drawing saved with RLE8 is.
const Bytes& bmpRLE8() {
    static const Bytes file = [] {
        const int width = 2048, height = 1536;
        Bytes body = infoHeader(width, height, 8, 1, 256);
        for (int i = 0; i < 256; ++i)
            body.insert(body.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0});
        std::mt19937 random(2);
        for (int y = height - 1; y >= 0; --y) {
            std::vector<uint8_t> row(width);
            for (int x = 0; x < width; ++x)
                row[x] = (x / 96 + y / 64) % 3 ? uint8_t((x / 96 * 13 + y / 64 * 7) & 0xFF)
                                               : uint8_t(random() & 0xFF);
            for (int x = 0; x < width;) {
                int run = 1;
                while (x + run < width && run < 255 && row[x + run] == row[x])
                    ++run;
                if (run >= 3) {
                    body.insert(body.end(), {uint8_t(run), row[x]});
                    x += run;
                    continue;
                }
                int literal = 0;
                while (x + literal < width && literal < 255 &&
                       !(x + literal + 2 < width && row[x + literal] == row[x + literal + 1] &&
                         row[x + literal] == row[x + literal + 2]))
                    ++literal;
                if (literal < 3) { // absolute runs are at least 3 long
                    body.insert(body.end(), {1, row[x]});
                    ++x;
                    continue;
                }
                body.insert(body.end(), {0, uint8_t(literal)});
                body.insert(body.end(), row.begin() + x, row.begin() + x + literal);
                if (literal & 1)
                    body.push_back(0);
                x += literal;
            }
            body.insert(body.end(), {0, 0});
        }
        body.insert(body.end(), {0, 1});
        return bmpFile(body, 256);
    }();
    return file;
}

// A 256 x 256 32-bit bitmap icon with its AND mask, or with the same picture as PNG.
Bytes iconFile(bool png) {
    const int side = 256;
    std::mt19937 random(3);
    std::vector<unsigned char> rgba(side * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            for (int c = 0; c < 4; ++c)
                rgba[(y * side + x) * 4 + c] =
                    c == 3 ? uint8_t(std::hypot(x - 128, y - 128) < 120 ? 255 : 0)
                           : shade(x * 8, y * 6, c, random);
    Bytes image;
    if (png) {
        png_image write;
        std::memset(&write, 0, sizeof write);
        write.version = PNG_IMAGE_VERSION;
        write.width = side;
        write.height = side;
        write.format = PNG_FORMAT_RGBA;
        png_alloc_size_t size = 0;
        png_image_write_to_memory(&write, nullptr, &size, 0, rgba.data(), 0, nullptr);
        image.resize(size);
        png_image_write_to_memory(&write, image.data(), &size, 0, rgba.data(), 0, nullptr);
        image.resize(size);
    } else {
        image = infoHeader(side, side * 2, 32, 0, 0);
        for (int y = side - 1; y >= 0; --y)
            for (int x = 0; x < side; ++x) {
                const unsigned char* p = &rgba[(y * side + x) * 4];
                image.insert(image.end(), {p[2], p[1], p[0], p[3]});
            }
        image.resize(image.size() + side * side / 8);
    }
    Bytes out;
    le16(out, 0);
    le16(out, 1);
    le16(out, 1);
    out.insert(out.end(), {0, 0, 0, 0});
    le16(out, 1);
    le16(out, 32);
    le32(out, image.size());
    le32(out, 22);
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

const Bytes& icoBitmap() {
    static const Bytes file = iconFile(false);
    return file;
}

const Bytes& icoPNG() {
    static const Bytes file = iconFile(true);
    return file;
}

// A 1024 x 1024 X11 bitmap: about 6 characters of text per 8 pixels.
const Bytes& xbm() {
    static const Bytes file = [] {
        const int side = 1024;
        std::string text = "#define big_width 1024\n#define big_height 1024\n"
                           "static unsigned char big_bits[] = {\n";
        std::mt19937 random(4);
        char number[8];
        for (int i = 0; i < side * side / 8; ++i) {
            std::snprintf(number, sizeof number, "0x%02x,", unsigned(random() & 0xFF));
            text += number;
            text += (i % 12 == 11) ? "\n" : " ";
        }
        text += "};\n";
        return Bytes(text.begin(), text.end());
    }();
    return file;
}

// As a loading page: 1 KB arrives, then the size and frame 0 are asked for.
bool decodeInKilobytes(const Bytes& bytes) {
    using namespace Tessaron;
    ImageSource source;
    RefPtr<SharedBuffer> data = SharedBuffer::create();
    for (size_t at = 0; at < bytes.size();) {
        size_t length = std::min<size_t>(1024, bytes.size() - at);
        data->append(reinterpret_cast<const char*>(&bytes[at]), int(length));
        at += length;
        source.setData(data.get(), at == bytes.size());
        if (source.isSizeAvailable())
            source.frameIsCompleteAtIndex(0);
    }
    return source.frameIsCompleteAtIndex(0);
}

// One input made on first use.
std::function<std::vector<const Bytes*>()> single(const Bytes& (*input)()) {
    return [input] { return std::vector<const Bytes*>{&input()}; };
}

[[maybe_unused]] const bool registered = [] {
    using namespace Tessaron;
    registerPeers(
        {
            {"engine", decodeWithEngine<BMPImageDecoder>},
            {"stb_image", decodeWithStb},
            {"SDL_image", decodeWithSdlImage},
        },
        {{"BMP24-2048x1536", single(bmp24)}, {"BMP-RLE8-2048x1536", single(bmpRLE8)}});
    registerPeers(
        {
            {"engine", decodeWithEngine<ICOImageDecoder>},
            {"engine-1KB-chunks", decodeInKilobytes},
            {"SDL_image", decodeWithSdlImage},
        },
        {{"ICO-BMP-256", single(icoBitmap)}});
    // SDL_image 1.2 reads no PNG entries.
    registerPeers(
        {
            {"engine", decodeWithEngine<ICOImageDecoder>},
            {"engine-1KB-chunks", decodeInKilobytes},
        },
        {{"ICO-PNG-256", single(icoPNG)}});
    registerPeers(
        {
            {"engine", decodeWithEngine<XBMImageDecoder>},
            {"engine-1KB-chunks", decodeInKilobytes},
        },
        {{"XBM-1024x1024", single(xbm)}});
    return true;
}();

} // namespace
