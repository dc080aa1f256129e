// PNG decoding: the engine's PNGImageDecoder beside libpng's simplified API, libspng and
// stb_image, each making 32-bit pixels from the same bytes in memory. Inputs: the PNG corpus
// (every valid file once per iteration), its interlaced files one by one (beside libpng alone),
// and large photo-like images made on first use.
#include "ImageBenchSupport.h"
#include "graphics/image-decoders/PNGImageDecoder.h"
#include "platform/SharedBuffer.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace ImageBench;

struct CorpusFile {
    std::string name;
    Bytes bytes;
};

// The corpus files every decoder accepts (the broken ones are left out).
const std::vector<CorpusFile>& corpus() {
    static const std::vector<CorpusFile> files = [] {
        std::vector<CorpusFile> result;
        for (const auto& path :
             corpusPaths({"pngsuite/suite", "pngsuite/go", "pngsuite/generated"}, {".png"}))
            result.push_back({path.stem().string(), readFile(path)});
        return result;
    }();
    return files;
}

// Adam7 files cost more per pixel than the others (rows arrive in seven passes and are merged),
// so they are also timed one by one.
bool isInterlaced(const Bytes& png) {
    constexpr size_t interlaceMethodOffset = 8 + 8 + 12; // signature, IHDR length and type
    return png.size() > interlaceMethodOffset && png[interlaceMethodOffset] == 1;
}

const Bytes& photo() {
    static const Bytes png = makePhoto(2048, 1536, false);
    return png;
}

const Bytes& photoWithAlpha() {
    static const Bytes png = makePhoto(2048, 1536, true);
    return png;
}

const Bytes& largePhoto() {
    static const Bytes png = makePhoto(5792, 4344, false);
    return png;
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
            {"engine", decodeWithEngine<Tessaron::PNGImageDecoder>},
            {"libpng-simplified", decodeWithSimplifiedLibpng},
            {"libspng", decodeWithSpng},
            {"stb_image", decodeWithStb},
        },
        {
            {"Corpus",
             [] {
                 std::vector<const Bytes*> inputs;
                 for (const CorpusFile& file : corpus())
                     inputs.push_back(&file.bytes);
                 return inputs;
             }},
            {"Photo2048x1536", [] { return std::vector<const Bytes*>{&photo()}; }},
            {"PhotoAlpha2048x1536", [] { return std::vector<const Bytes*>{&photoWithAlpha()}; }},
            {"Photo5792x4344", [] { return std::vector<const Bytes*>{&largePhoto()}; }},
        });
    std::vector<std::pair<std::string, std::function<std::vector<const Bytes*>()>>> interlaced;
    for (const CorpusFile& file : corpus())
        if (isInterlaced(file.bytes))
            interlaced.push_back({"Interlaced/" + file.name,
                                  [&file] { return std::vector<const Bytes*>{&file.bytes}; }});
    registerPeers({{"engine", decodeWithEngine<Tessaron::PNGImageDecoder>},
                   {"libpng-simplified", decodeWithSimplifiedLibpng}},
                  interlaced);
    return true;
}();

} // namespace
