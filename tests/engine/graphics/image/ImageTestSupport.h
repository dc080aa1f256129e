#pragma once
// Shared by the image drawing and animation tests: target surfaces, images over bytes built in
// code, and pixel access.

#include "tests/engine/graphics/image-decoders/PNGTestSupport.h"

#include "core/graphics/ImageObserver.h"
#include "graphics/image/BitmapImage.h"
#include "platform/SharedBuffer.h"

#include <SDL/SDL.h>

#include <cstdint>

namespace ImageTest {

using PNGTest::Bytes;

// A 32-bit 0xAARRGGBB surface filled with one pixel value, freed with the object.
struct Target {
    explicit Target(int width, int height, uint32_t fill = 0xFF000000,
                    uint32_t alphaMask = 0xFF000000)
        : surface(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000, 0x0000FF00,
                                       0x000000FF, alphaMask)) {
        SDL_FillRect(surface, nullptr, fill);
    }
    ~Target() { SDL_FreeSurface(surface); }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    uint32_t at(int x, int y) const {
        return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    }

    SDL_Surface* surface;
};

// An 8-bit RGBA PNG whose pixel (x, y) is pixel(x, y) as 0xAARRGGBB, straight alpha.
template <typename PixelFunction> Bytes rgbaPNG(int width, int height, PixelFunction pixel) {
    return PNGTest::PNGWriter()
        .ihdr(width, height, 8, 6)
        .idat(PNGTest::scanlines(width, height, 4,
                                 [&](int x, int y, int c) {
                                     uint32_t p = pixel(x, y);
                                     const int shift[] = {16, 8, 0, 24};
                                     return (p >> shift[c]) & 0xFF;
                                 }))
        .iend()
        .bytes();
}

inline PassRefPtr<Tessaron::BitmapImage> imageFrom(const Bytes& bytes,
                                                   Tessaron::ImageObserver* observer = nullptr,
                                                   bool allDataReceived = true) {
    auto image = Tessaron::BitmapImage::create(observer);
    image->setData(Tessaron::SharedBuffer::create(bytes.data(), static_cast<int>(bytes.size())),
                   allDataReceived);
    return image;
}

// Straight 0xAARRGGBB to the premultiplied form the frames hold.
inline uint32_t premultiplied(uint32_t p) {
    return Tessaron::RGBA32Buffer::premultipliedPixel(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF,
                                                      p >> 24);
}

} // namespace ImageTest
