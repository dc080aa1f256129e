// GIF decoding: the engine's GIFImageDecoder beside giflib's DGifSlurp followed by composition
// (each frame drawn over the picture the frames before left, as whole 32-bit pictures, which is
// what the engine's frames are), stb_image's GIF loader (which composes too) and SDL_image's
// IMG_Load_RW (first frame only: SDL_image 1.2 reads no more of an animation). Inputs: the GIF
// corpus, and a large animation of 30 frames of 600 x 412.
#include "graphics/GIFImageDecoder.h"
#include "platform/SharedBuffer.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <stb_image.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<Bytes> readFolders(std::initializer_list<const char*> folders) {
    std::vector<Bytes> result;
    for (const char* folder : folders) {
        auto dir = std::filesystem::path(VELMORA_CORPORA_DIR) / "gif" / folder;
        if (!std::filesystem::is_directory(dir))
            continue;
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".gif")
                paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        for (const auto& path : paths)
            result.push_back(readFile(path));
    }
    return result;
}

const std::vector<Bytes>& corpus() {
    static const std::vector<Bytes> files = readFolders({"go", "generated"});
    return files;
}

const std::vector<Bytes>& largeAnimation() {
    static const std::vector<Bytes> files = readFolders({"bench"});
    return files;
}

bool decodeWithEngine(const Bytes& gif) {
    using namespace Tessaron;
    RefPtr<SharedBuffer> data =
        SharedBuffer::create(reinterpret_cast<const char*>(gif.data()), int(gif.size()));
    GIFImageDecoder decoder;
    decoder.setData(data.get(), true);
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

bool decodeWithStb(const Bytes& gif) {
    int width, height, frames, channels;
    int* delays = nullptr;
    stbi_uc* pixels = stbi_load_gif_from_memory(gif.data(), int(gif.size()), &delays, &width,
                                                &height, &frames, &channels, 4);
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
    stbi_image_free(delays);
    return pixels;
}

bool decodeWithSDLImage(const Bytes& gif) {
    SDL_RWops* rw = SDL_RWFromConstMem(gif.data(), int(gif.size()));
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    benchmark::DoNotOptimize(surface);
    if (!surface)
        return false;
    SDL_FreeSurface(surface);
    return true;
}

using Decoder = bool (*)(const Bytes&);

void decodeAll(benchmark::State& state, Decoder decode, const std::vector<Bytes>& inputs) {
    // Freed blocks stay in the heap between iterations, as in a long-running process. Else
    // the allocator hands whole frames back to the system after each file and every peer
    // pays for faulting them in again, by the luck of which of its blocks lies at the top of
    // the heap; on hosts where page faults are dear that decides the ranking.
    static const bool warmHeap =
        mallopt(M_TRIM_THRESHOLD, 1 << 30) && mallopt(M_MMAP_THRESHOLD, 1 << 30);
    benchmark::DoNotOptimize(warmHeap);
    if (inputs.empty()) {
        state.SkipWithError("no input: run scripts/fetch-corpora for the GIF corpus");
        return;
    }
    size_t bytes = 0;
    for (const Bytes& input : inputs)
        bytes += input.size();
    for (auto _ : state) {
        for (const Bytes& input : inputs) {
            if (!decode(input)) {
                state.SkipWithError("decoding failed");
                return;
            }
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

struct Peer {
    const char* name;
    Decoder decode;
};

const Peer peers[] = {
    {"engine", decodeWithEngine},
    {"giflib+composition", decodeWithGiflib},
    {"stb_image", decodeWithStb},
    {"SDL_image-first-frame", decodeWithSDLImage},
};

[[maybe_unused]] const bool registered = [] {
    for (const Peer& peer : peers) {
        Decoder decode = peer.decode;
        benchmark::RegisterBenchmark(
            (std::string("GifCorpus/") + peer.name).c_str(),
            [decode](benchmark::State& state) { decodeAll(state, decode, corpus()); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            (std::string("GifAnimation600x412x30/") + peer.name).c_str(),
            [decode](benchmark::State& state) { decodeAll(state, decode, largeAnimation()); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
