#pragma once
// Shared by the image decoding benchmarks: corpus files, a photo-like test picture, the
// stb_image and SDL_image peers, which the decoders are measured beside, and the loop that runs one
// decoder over a set of inputs beside its peers.

#include "graphics/image-decoders/ImageDecoder.h"
#include "platform/SharedBuffer.h"
#include "tests/support/WholeFile.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <png.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace ImageBench {

using Bytes = std::vector<unsigned char>;

inline Bytes readFile(const std::filesystem::path& path) {
    return readWholeFile<Bytes>(path);
}

// The paths of the corpus folders' files (under the corpora directory) whose extension is one
// of the given ones, in name order within each folder.
inline std::vector<std::filesystem::path> corpusPaths(const std::vector<std::string>& folders,
                                                      const std::vector<std::string>& extensions) {
    std::vector<std::filesystem::path> result;
    for (const std::string& folder : folders) {
        auto dir = std::filesystem::path(VELMORA_CORPORA_DIR) / folder;
        if (!std::filesystem::is_directory(dir))
            continue;
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (std::find(extensions.begin(), extensions.end(), entry.path().extension()) !=
                extensions.end())
                paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        result.insert(result.end(), paths.begin(), paths.end());
    }
    return result;
}

// The contents of those files.
inline std::vector<Bytes> corpusFiles(const std::vector<std::string>& folders,
                                      const std::vector<std::string>& extensions) {
    std::vector<Bytes> result;
    for (const auto& path : corpusPaths(folders, extensions))
        result.push_back(readFile(path));
    return result;
}

// A photo-like picture, 8-bit RGB or RGBA rows from the top: smooth shading with fine texture
// and sensor noise, so that filters and entropy coders work as on a real photograph.
inline Bytes photoPixels(int width, int height, bool alpha) {
    std::mt19937 random(12345);
    std::normal_distribution<double> noise(0.0, 3.0);
    const int channels = alpha ? 4 : 3;
    Bytes pixels(size_t(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double u = double(x) / width, v = double(y) / height;
            double shade = 0.5 + 0.35 * std::sin(6.0 * u + 2.0 * v) * std::cos(4.0 * v - u);
            double texture = 0.04 * std::sin(x * 0.9) * std::sin(y * 1.3);
            unsigned char* p = &pixels[(size_t(y) * width + x) * channels];
            for (int c = 0; c < 3; ++c) {
                double value = 255.0 * (shade + texture) * (0.7 + 0.15 * c * u) + noise(random);
                p[c] = static_cast<unsigned char>(std::clamp(value, 0.0, 255.0));
            }
            if (alpha)
                p[3] = static_cast<unsigned char>(std::clamp(255.0 * (1.2 - v), 0.0, 255.0));
        }
    }
    return pixels;
}

// The photo-like picture as a PNG.
inline Bytes makePhoto(int width, int height, bool alpha) {
    Bytes pixels = photoPixels(width, height, alpha);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    Bytes png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr))
        return {};
    png.resize(size);
    return png;
}

// The engine's decoders are handed the buffer the loader already holds, as the peers are handed
// bytes in memory: copying the file into a buffer is no part of decoding it.
inline Tessaron::SharedBuffer* sharedBufferOf(const Bytes& bytes) {
    static std::map<const Bytes*, Zarn::RefPtr<Tessaron::SharedBuffer>> buffers;
    Zarn::RefPtr<Tessaron::SharedBuffer>& buffer = buffers[&bytes];
    if (!buffer)
        buffer = Tessaron::SharedBuffer::create(reinterpret_cast<const char*>(bytes.data()),
                                                int(bytes.size()));
    return buffer.get();
}

// The engine's decoder of one format over a whole file, the data in the buffer the loader would
// hand over; only the decoding is timed.
template <typename EngineDecoder> bool decodeWithEngine(const Bytes& bytes) {
    using namespace Tessaron;
    EngineDecoder decoder;
    decoder.setData(sharedBufferOf(bytes), true);
    RGBA32Buffer* frame = decoder.frameBufferAtIndex(0);
    benchmark::DoNotOptimize(frame->pixels());
    return frame->status() == RGBA32Buffer::FrameComplete;
}

// stb_image's decode to 8-bit RGBA; false when it refuses the bytes.
inline bool decodeWithStb(const Bytes& bytes) {
    int width, height, channels;
    unsigned char* pixels =
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
    return pixels;
}

// Converts a surface SDL_image loaded to the engine's 32-bit ARGB layout, so that both end with
// the same kind of pixels, and frees it; false when there is no surface or no conversion.
inline bool convertToEngineLayout(SDL_Surface* loaded) {
    if (!loaded)
        return false;
    SDL_PixelFormat format = {};
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    format.Rmask = 0x00FF0000;
    format.Gmask = 0x0000FF00;
    format.Bmask = 0x000000FF;
    format.Amask = 0xFF000000;
    format.Rshift = 16;
    format.Gshift = 8;
    format.Ashift = 24;
    format.alpha = 255;
    SDL_Surface* converted = SDL_ConvertSurface(loaded, &format, SDL_SWSURFACE);
    SDL_FreeSurface(loaded);
    if (!converted)
        return false;
    benchmark::DoNotOptimize(converted->pixels);
    SDL_FreeSurface(converted);
    return true;
}

// SDL_image's loader for any format it knows, what an SDL 1.2 program would use.
inline bool decodeWithSdlImage(const Bytes& bytes) {
    return convertToEngineLayout(
        IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1));
}

// One way of decoding a file to 32-bit pixels; false when it fails.
using Decoder = bool (*)(const Bytes&);

inline void decodeAll(benchmark::State& state, Decoder decode,
                      const std::vector<const Bytes*>& inputs) {
    if (inputs.empty() || inputs.front()->empty()) {
        state.SkipWithError("no input: run scripts/fetch-corpora for the corpus");
        return;
    }
    size_t bytes = 0;
    for (const Bytes* input : inputs)
        bytes += input->size();
    for (auto _ : state) {
        for (const Bytes* input : inputs) {
            if (!decode(*input)) {
                state.SkipWithError("decoding failed");
                return;
            }
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

inline std::vector<const Bytes*> pointersTo(const std::vector<Bytes>& files) {
    std::vector<const Bytes*> inputs;
    for (const Bytes& file : files)
        inputs.push_back(&file);
    return inputs;
}

struct Peer {
    const char* name;
    Decoder decode;
};

// Registers "<input>/<peer>" for every input set and every peer; inputs are made on first use.
inline void
registerPeers(const std::vector<Peer>& peers,
              const std::vector<std::pair<std::string, std::function<std::vector<const Bytes*>()>>>&
                  inputSets) {
    for (const auto& [inputName, inputs] : inputSets)
        for (const Peer& peer : peers) {
            Decoder decode = peer.decode;
            auto makeInputs = inputs;
            benchmark::RegisterBenchmark((inputName + "/" + peer.name).c_str(),
                                         [decode, makeInputs](benchmark::State& state) {
                                             decodeAll(state, decode, makeInputs());
                                         })
                ->Unit(benchmark::kMillisecond);
        }
}

} // namespace ImageBench
