/*
 * Makes an offscreen 32-bit SDL surface, owns it, and lends it to a graphics context and to an
 * image created on demand.
 */
#include "core/graphics/ImageBuffer.h"

#include "graphics/image/BitmapImage.h"

#include <SDL/SDL.h>

namespace Tessaron {

// The width limit is 0xFFFF / 4 = 16383, because a row of 4-byte pixels then takes 65532 bytes.
std::unique_ptr<ImageBuffer> ImageBuffer::create(const IntSize& size, bool grayScale) {
    // SDL 1.2 keeps the pitch in 16 bits.
    if (grayScale || size.width() <= 0 || size.height() <= 0 || size.width() > 0xFFFF / 4 ||
        size.height() > 0xFFFF)
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, size.width(), size.height(), 32,
                                                0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    if (!surface)
        return nullptr;
    SDL_FillRect(surface, nullptr, 0);
    return std::unique_ptr<ImageBuffer>(new ImageBuffer(surface, size));
}

ImageBuffer::ImageBuffer(SDL_Surface* surface, const IntSize& size)
    : m_surface(surface), m_size(size), m_context(surface) {}

ImageBuffer::~ImageBuffer() {
    // The image is built over m_surface, so this reference is dropped before the surface is freed.
    m_image = nullptr;
    SDL_FreeSurface(m_surface);
}

Image* ImageBuffer::image() {
    if (!m_image)
        m_image = BitmapImage::create(m_surface);
    return m_image.get();
}

} // namespace Tessaron
