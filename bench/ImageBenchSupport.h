#pragma once
// Shared by the image benchmarks: the stb_image peer, which every decoder is measured beside.

#include <benchmark/benchmark.h>
#include <stb_image.h>

#include <vector>

namespace ImageBench {

using Bytes = std::vector<unsigned char>;

// stb_image's decode to 8-bit RGBA; false when it refuses the bytes.
inline bool decodeWithStb(const Bytes& bytes) {
    int width, height, channels;
    unsigned char* pixels =
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
    return pixels;
}

} // namespace ImageBench
