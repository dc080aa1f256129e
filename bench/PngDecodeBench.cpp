// PNG decoding: the engine's PNGImageDecoder beside libpng's simplified API, libspng and
// stb_image, each making 32-bit pixels from the same bytes in memory. Inputs: the PNG corpus
// (every valid file once per iteration) and large photo-like images made at start-up.
#include "ImageBenchSupport.h"
#include "graphics/PNGImageDecoder.h"
#include "platform/SharedBuffer.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>

#include <cstring>
#include <vector>

namespace {

using namespace ImageBench;

// The corpus files every decoder accepts (the broken ones are left out).
const std::vector<Bytes>& corpus() {
    static const std::vector<Bytes> files =
        corpusFiles({"pngsuite/suite", "pngsuite/go", "pngsuite/generated"}, {".png"});
    return files;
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
    PNGImageDecoder decoder;
    decoder.setData(sharedBufferOf(png), true);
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

[[maybe_unused]] const bool registered = [] {
    registerPeers(
        {
            {"engine", decodeWithEngine},
            {"libpng-simplified", decodeWithSimplifiedLibpng},
            {"libspng", decodeWithSpng},
            {"stb_image", decodeWithStb},
        },
        {
            {"Corpus", [] { return pointersTo(corpus()); }},
            {"Photo2048x1536", [] { return std::vector<const Bytes*>{&photo()}; }},
            {"PhotoAlpha2048x1536", [] { return std::vector<const Bytes*>{&photoWithAlpha()}; }},
        });
    return true;
}();

} // namespace
