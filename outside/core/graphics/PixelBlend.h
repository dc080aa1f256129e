#pragma once
// Stand-in: the premultiplied source-over of one pixel; kept whole.
// Source-over of premultiplied 0xAARRGGBB pixels, shared by the context's colour fills and the
// image drawing: out = source + destination x (255 - source alpha) / 255, two channels at a time.

#include <cstdint>

namespace Tessaron {

inline uint32_t premultipliedOver(uint32_t source, uint32_t destination) {
    const uint32_t inverse = 255 - (source >> 24);
    uint32_t redBlue = (destination & 0x00FF00FF) * inverse + 0x00800080;
    redBlue = ((redBlue + ((redBlue >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    uint32_t alphaGreen = ((destination >> 8) & 0x00FF00FF) * inverse + 0x00800080;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0x00FF00FF)) & 0xFF00FF00;
    // A premultiplied channel is at most its alpha, so no channel carries into the next.
    return source + redBlue + alphaGreen;
}

} // namespace Tessaron
