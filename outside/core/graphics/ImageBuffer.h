#pragma once
// Stand-in: an offscreen surface with its context and image; no pixel access, no grey scale.
// ImageBuffer: an offscreen drawing surface (premultiplied 32-bit, transparent at start) with a
// graphics context over it, and the image of what was drawn, for the generated images' pattern
// drawing.

#include "core/graphics/GraphicsContext.h"
#include "core/graphics/geometry/IntSize.h"
#include "zarn/RefPtr.h"

#include <memory>

struct SDL_Surface;

namespace Tessaron {

class Image;

class ImageBuffer {
public:
    // Null for an empty size or one SDL cannot hold. Grey-scale buffers are not made here.
    static std::unique_ptr<ImageBuffer> create(const IntSize&, bool grayScale);
    ~ImageBuffer();

    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;

    const IntSize& size() const { return m_size; }
    GraphicsContext* context() { return &m_context; }
    // An image sharing the buffer's surface, made on the first call.
    Image* image();

private:
    ImageBuffer(SDL_Surface*, const IntSize&);

    SDL_Surface* m_surface;
    IntSize m_size;
    GraphicsContext m_context;
    RefPtr<Image> m_image;
};

} // namespace Tessaron
