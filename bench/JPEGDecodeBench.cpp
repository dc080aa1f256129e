// JPEG decoding: the engine's JPEGImageDecoder beside TurboJPEG's tjDecompress2 (the same library
// underneath, decoding straight to 32-bit pixels), stb_image and SDL_image (loading, then
// converting to the 32-bit surface an SDL 1.2 program draws), each from the same bytes in memory.
// Inputs: the JPEG corpus (the files every peer decodes, once per iteration) and a large
// photo-like image made at start-up, baseline and progressive.
#include "ImageBenchSupport.h"
#include "graphics/image-decoders/JPEGImageDecoder.h"
#include "platform/SharedBuffer.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <vector>

namespace {

using namespace ImageBench;

// The corpus files every peer decodes: stb_image lacks arithmetic coding, and it and the engine
// refuse CMYK.
const std::vector<Bytes>& corpus() {
    static const std::vector<Bytes> files = [] {
        std::vector<Bytes> result;
        tjhandle handle = tjInitDecompress();
        for (Bytes& file : corpusFiles({"jpeg/go", "jpeg/generated"}, {".jpeg", ".jpg"})) {
            int width, height, channels, subsampling, colorspace;
            if (stbi_info_from_memory(file.data(), int(file.size()), &width, &height, &channels) &&
                !tjDecompressHeader3(handle, file.data(), file.size(), &width, &height,
                                     &subsampling, &colorspace) &&
                colorspace != TJCS_CMYK && colorspace != TJCS_YCCK)
                result.push_back(std::move(file));
        }
        tjDestroy(handle);
        return result;
    }();
    return files;
}

// The photo-like picture as a 4:2:0 JPEG of quality 85, baseline or progressive.
Bytes makePhoto(int width, int height, bool progressive) {
    Bytes pixels = photoPixels(width, height, false);
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    int flags = progressive ? TJFLAG_PROGRESSIVE : 0;
    Bytes result;
    if (!tjCompress2(handle, pixels.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_420,
                     85, flags))
        result.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return result;
}

const Bytes& photo() {
    static const Bytes jpeg = makePhoto(2048, 1536, false);
    return jpeg;
}

const Bytes& progressivePhoto() {
    static const Bytes jpeg = makePhoto(2048, 1536, true);
    return jpeg;
}

bool decodeWithTurboJPEG(const Bytes& jpeg) {
    tjhandle handle = tjInitDecompress();
    int width, height, subsampling, colorspace;
    bool ok = !tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &width, &height, &subsampling,
                                   &colorspace);
    if (ok) {
        std::vector<unsigned char> pixels(size_t(width) * height * 4);
        // Corrupt-data warnings (as in a file cut after a few scans) still give every pixel.
        ok = !tjDecompress2(handle, jpeg.data(), jpeg.size(), pixels.data(), width, 0, height,
                            TJPF_BGRA, 0) ||
             tjGetErrorCode(handle) == TJERR_WARNING;
        benchmark::DoNotOptimize(pixels.data());
    }
    tjDestroy(handle);
    return ok;
}

bool decodeWithSdlImageJPG(const Bytes& jpeg) {
    SDL_RWops* source = SDL_RWFromConstMem(jpeg.data(), int(jpeg.size()));
    SDL_Surface* loaded = IMG_LoadJPG_RW(source);
    SDL_FreeRW(source);
    return convertToEngineLayout(loaded);
}

[[maybe_unused]] const bool registered = [] {
    registerPeers(
        {
            {"engine", decodeWithEngine<Tessaron::JPEGImageDecoder>},
            {"turbojpeg", decodeWithTurboJPEG},
            {"stb_image", decodeWithStb},
            {"SDL_image", decodeWithSdlImageJPG},
        },
        {
            {"JPEGCorpus", [] { return pointersTo(corpus()); }},
            {"JPEGPhoto2048x1536", [] { return std::vector<const Bytes*>{&photo()}; }},
            {"JPEGProgressive2048x1536",
             [] { return std::vector<const Bytes*>{&progressivePhoto()}; }},
        });
    return true;
}();

} // namespace
