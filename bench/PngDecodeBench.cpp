// PNG decoding: the engine's PNGImageDecoder beside libpng's simplified API, libspng and
// stb_image, each making 32-bit pixels from the same bytes in memory. Inputs: the PNG corpus
// (every valid file once per iteration) and large photo-like images made at start-up.
#include "ImageBenchSupport.h"
#include "graphics/PNGImageDecoder.h"
#include "platform/SharedBuffer.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using ImageBench::Bytes;
using ImageBench::decodeWithStb;

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The corpus files every decoder accepts (the broken ones are left out).
const std::vector<Bytes>& corpus() {
    static const std::vector<Bytes> files = [] {
        std::vector<Bytes> result;
        for (const char* folder : {"suite", "go", "generated"}) {
            auto dir = std::filesystem::path(VELMORA_CORPORA_DIR) / "pngsuite" / folder;
            if (!std::filesystem::is_directory(dir))
                continue;
            std::vector<std::filesystem::path> paths;
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                paths.push_back(entry.path());
            std::sort(paths.begin(), paths.end());
            for (const auto& path : paths)
                result.push_back(readFile(path));
        }
        return result;
    }();
    return files;
}

// A photo-like picture: smooth shading with fine texture and sensor noise, so that the
// filters and the deflate stream work as on a real photograph.
Bytes makePhoto(int width, int height, bool alpha) {
    std::mt19937 random(12345);
    std::normal_distribution<double> noise(0.0, 3.0);
    const int channels = alpha ? 4 : 3;
    std::vector<unsigned char> pixels(size_t(width) * height * channels);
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

const Bytes& photo() {
    static const Bytes png = makePhoto(2048, 1536, false);
    return png;
}

const Bytes& photoWithAlpha() {
    static const Bytes png = makePhoto(2048, 1536, true);
    return png;
}

bool decodeWithEngine(const Bytes& png) {
    using namespace Tessaron;
    RefPtr<SharedBuffer> data =
        SharedBuffer::create(reinterpret_cast<const char*>(png.data()), int(png.size()));
    PNGImageDecoder decoder;
    decoder.setData(data.get(), true);
    RGBA32Buffer* frame = decoder.frameBufferAtIndex(0);
    benchmark::DoNotOptimize(frame->pixels());
    return frame->status() == RGBA32Buffer::FrameComplete;
}

bool decodeWithSimplifiedLibpng(const Bytes& png) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return false;
    image.format = PNG_FORMAT_BGRA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    benchmark::DoNotOptimize(pixels.data());
    return ok;
}

bool decodeWithSpng(const Bytes& png) {
    spng_ctx* context = spng_ctx_new(0);
    size_t size = 0;
    bool ok = !spng_set_png_buffer(context, png.data(), png.size()) &&
              !spng_decoded_image_size(context, SPNG_FMT_RGBA8, &size);
    if (ok) {
        std::vector<unsigned char> pixels(size);
        ok = !spng_decode_image(context, pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
        benchmark::DoNotOptimize(pixels.data());
    }
    spng_ctx_free(context);
    return ok;
}

using Decoder = bool (*)(const Bytes&);

void decodeAll(benchmark::State& state, Decoder decode, const std::vector<const Bytes*>& inputs) {
    if (inputs.empty() || inputs.front()->empty()) {
        state.SkipWithError("no input: run scripts/fetch-corpora for the PNG corpus");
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

std::vector<const Bytes*> corpusInputs() {
    std::vector<const Bytes*> inputs;
    for (const Bytes& file : corpus())
        inputs.push_back(&file);
    return inputs;
}

struct Peer {
    const char* name;
    Decoder decode;
};

const Peer peers[] = {
    {"engine", decodeWithEngine},
    {"libpng-simplified", decodeWithSimplifiedLibpng},
    {"libspng", decodeWithSpng},
    {"stb_image", decodeWithStb},
};

[[maybe_unused]] const bool registered = [] {
    for (const Peer& peer : peers) {
        Decoder decode = peer.decode;
        benchmark::RegisterBenchmark(
            (std::string("Corpus/") + peer.name).c_str(),
            [decode](benchmark::State& state) { decodeAll(state, decode, corpusInputs()); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            (std::string("Photo2048x1536/") + peer.name).c_str(),
            [decode](benchmark::State& state) { decodeAll(state, decode, {&photo()}); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            (std::string("PhotoAlpha2048x1536/") + peer.name).c_str(),
            [decode](benchmark::State& state) { decodeAll(state, decode, {&photoWithAlpha()}); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
