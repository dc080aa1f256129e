// GIF decoding, a program of its own: the engine's GIFImageDecoder beside giflib's DGifSlurp
// followed by composition (each frame drawn over the picture the frames before left, as whole
// 32-bit pictures, which is what the engine's frames are), stb_image's GIF loader (which
// composes too) and SDL_image's IMG_Load_RW (first frame only: SDL_image 1.2 reads no more of an
// animation). Inputs: the GIF corpus, and a large animation of 30 frames of 600 x 412. stb_image
// refuses one corpus file (its data does not start with a clear code), so it has no corpus row.
#include "ImageBenchSupport.h"
#include "graphics/image-decoders/GIFImageDecoder.h"
#include "platform/SharedBuffer.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <stb_image.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace ImageBench;

// Freed blocks stay in the heap between iterations, as in a long-running process. Else the
// allocator hands whole frames back to the system after each file and every peer pays for
// faulting them in again, by the luck of which of its blocks lies at the top of the heap; on
// hosts where page faults are dear that decides the ranking. (Why this program is apart from
// the other image benchmarks.)
std::vector<const Bytes*> withWarmHeap(const std::vector<Bytes>& files) {
    static const bool warm =
        mallopt(M_TRIM_THRESHOLD, 1 << 30) && mallopt(M_MMAP_THRESHOLD, 1 << 30);
    benchmark::DoNotOptimize(warm);
    return pointersTo(files);
}

const std::vector<Bytes>& corpus() {
    static const std::vector<Bytes> files = corpusFiles({"gif/go", "gif/generated"}, {".gif"});
    return files;
}

const std::vector<Bytes>& largeAnimation() {
    static const std::vector<Bytes> files = corpusFiles({"gif/bench"}, {".gif"});
    return files;
}

bool decodeWithEngine(const Bytes& gif) {
    using namespace Tessaron;
    GIFImageDecoder decoder;
    decoder.setData(sharedBufferOf(gif), true);
    size_t frames = decoder.frameCount();
    if (!frames)
        return false;
    // The last frame needs every frame before it.
    RGBA32Buffer* last = decoder.frameBufferAtIndex(frames - 1);
    benchmark::DoNotOptimize(last->pixels());
    return !decoder.failed() && last->status() == RGBA32Buffer::FrameComplete;
}

struct MemoryReader {
    const Bytes* bytes;
    size_t at;
};

int readFromMemory(GifFileType* file, GifByteType* out, int length) {
    auto* reader = static_cast<MemoryReader*>(file->UserData);
    size_t n = std::min<size_t>(length, reader->bytes->size() - reader->at);
    std::memcpy(out, reader->bytes->data() + reader->at, n);
    reader->at += n;
    return int(n);
}

// DGifSlurp, then every frame composed into a picture of its own.
bool decodeWithGiflib(const Bytes& gif) {
    MemoryReader reader{&gif, 0};
    int error = 0;
    GifFileType* file = DGifOpen(&reader, readFromMemory, &error);
    if (!file)
        return false;
    if (DGifSlurp(file) != GIF_OK) {
        DGifCloseFile(file, &error);
        return false;
    }
    const int width = file->SWidth, height = file->SHeight;
    std::vector<std::vector<uint32_t>> frames(file->ImageCount);
    std::vector<uint32_t> canvas(size_t(width) * height, 0), saved;
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& image = file->SavedImages[i];
        const GifImageDesc& desc = image.ImageDesc;
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(file, i, &control);
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : file->SColorMap;
        uint32_t table[256] = {};
        for (int c = 0; map && c < map->ColorCount && c < 256; ++c)
            table[c] = 0xFF000000u | map->Colors[c].Red << 16 | map->Colors[c].Green << 8 |
                       map->Colors[c].Blue;
        if (control.DisposalMode == DISPOSE_PREVIOUS)
            saved = canvas;
        const int right = std::min(width, desc.Left + desc.Width);
        const int bottom = std::min(height, desc.Top + desc.Height);
        for (int y = desc.Top; y < bottom; ++y) {
            const GifByteType* row = image.RasterBits + size_t(y - desc.Top) * desc.Width;
            uint32_t* out = &canvas[size_t(y) * width];
            for (int x = desc.Left; x < right; ++x) {
                int index = row[x - desc.Left];
                if (index != control.TransparentColor)
                    out[x] = table[index];
            }
        }
        frames[i] = canvas;
        if (control.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = desc.Top; y < bottom; ++y)
                std::fill(&canvas[size_t(y) * width + desc.Left],
                          &canvas[size_t(y) * width + right], 0u);
        } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
            canvas.swap(saved);
        }
    }
    benchmark::DoNotOptimize(frames.data());
    DGifCloseFile(file, &error);
    return true;
}

bool decodeWithStbAllFrames(const Bytes& gif) {
    int width, height, frames, channels;
    int* delays = nullptr;
    stbi_uc* pixels = stbi_load_gif_from_memory(gif.data(), int(gif.size()), &delays, &width,
                                                &height, &frames, &channels, 4);
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
    stbi_image_free(delays);
    return pixels;
}

[[maybe_unused]] const bool registered = [] {
    registerPeers(
        {
            {"engine", decodeWithEngine},
            {"giflib+composition", decodeWithGiflib},
            {"stb_image", decodeWithStbAllFrames},
            {"SDL_image-first-frame", decodeWithSdlImage},
        },
        {
            {"GIFCorpus", [] { return withWarmHeap(corpus()); }},
            {"GIFAnimation600x412x30", [] { return withWarmHeap(largeAnimation()); }},
        });
    return true;
}();

} // namespace
