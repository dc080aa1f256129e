// Drawing bitmap images on SDL surfaces beside the bare SDL 1.2 and SDL_gfx calls a port would
// otherwise make, and beside pixman for premultiplied source-over, on the same surfaces in the
// same run. Compare items_per_second (pixels drawn) of rows that share a prefix.

#include "ImageBenchSupport.h"

#include "core/graphics/GraphicsContext.h"
#include "graphics/image/BitmapImage.h"
#include "platform/SharedBuffer.h"

#include <SDL/SDL.h>
#include <SDL/SDL_rotozoom.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <vector>

using namespace Tessaron;

namespace {

// At scale 2 the 512-pixel frame fills the 1024-pixel target exactly, and the tile area (1000) and
// border edge (960) fit inside it too. Nothing is clipped, so the pixel counts reported below
// equal the pixels drawn. Keep that fit when changing either side.
constexpr int frameSide = 512;
constexpr int targetSide = 1024;

RefPtr<BitmapImage> picture(bool withAlpha) {
    const ImageBench::Bytes png = ImageBench::makePhoto(frameSide, frameSide, withAlpha);
    RefPtr<BitmapImage> image = BitmapImage::create();
    image->setData(SharedBuffer::create(png.data(), static_cast<int>(png.size())), true);
    // The result is dropped on purpose: asking for the frame here keeps any decoding done on
    // demand out of the callers' timed loops.
    image->nativeImageForCurrentFrame();
    return image;
}

// The masks give 32-bit ARGB, the layout pixmanView assumes. The caller frees the surface.
SDL_Surface* newTarget() {
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, targetSide, targetSide, 32,
                                               0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    // Opaque mid-grey gives blending a defined backdrop, and writing every pixel now keeps
    // first-touch memory costs out of the timing.
    SDL_FillRect(target, nullptr, 0xFF808080);
    return target;
}

// Wraps the surface's own pixels without copying them, so the surface must outlive the view.
// Unreferencing the view leaves the pixels alone.
pixman_image_t* pixmanView(SDL_Surface* surface) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, surface->w, surface->h,
                                    static_cast<uint32_t*>(surface->pixels), surface->pitch);
}

void drawOurs(benchmark::State& state, bool withAlpha, float opacity, float scale) {
    RefPtr<BitmapImage> image = picture(withAlpha);
    SDL_Surface* target = newTarget();
    GraphicsContext context(target);
    if (opacity < 1)
        context.beginTransparencyLayer(opacity);
    const FloatRect source(0, 0, frameSide, frameSide);
    const FloatRect destination(0, 0, frameSide * scale, frameSide * scale);
    for (auto _ : state) {
        // The target is not cleared between iterations, so each draw lands on the result of the
        // one before.
        image->draw(&context, destination, source, CompositeSourceOver);
        // Makes the compiler treat the written pixels as read, so the drawing cannot be optimised
        // away.
        benchmark::ClobberMemory();
    }
    // Counts destination pixels, not source ones: at scale 2 that is 1024 x 1024 = 1,048,576 per
    // iteration, against 262,144 at scale 1.
    state.SetItemsProcessed(state.iterations() *
                            int64_t(destination.width() * destination.height()));
    SDL_FreeSurface(target);
}

void BM_Opaque1to1_Ours(benchmark::State& state) {
    drawOurs(state, false, 1, 1);
}

// A bare blit of the same frame with SDL's per-pixel alpha off: a plain copy.
void BM_Opaque1to1_SDLBlit(benchmark::State& state) {
    RefPtr<BitmapImage> image = picture(false);
    SDL_Surface* frame = image->nativeImageForCurrentFrame();
    // This changes the flag on the surface the image handed out. Each benchmark run makes its own
    // picture, so no other row sees the change.
    SDL_SetAlpha(frame, 0, 255);
    SDL_Surface* target = newTarget();
    for (auto _ : state) {
        // SDL writes the clipped rectangle back into this argument, so it is set afresh for each
        // blit. The width and height are ignored on input.
        SDL_Rect at{0, 0, 0, 0};
        SDL_BlitSurface(frame, nullptr, target, &at);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(frameSide) * frameSide);
    SDL_FreeSurface(target);
}

void BM_Scaled2x_Ours(benchmark::State& state) {
    drawOurs(state, false, 1, 2);
}

void BM_Scaled2x_SDLZoomBlit(benchmark::State& state) {
    RefPtr<BitmapImage> image = picture(false);
    SDL_Surface* frame = image->nativeImageForCurrentFrame();
    SDL_Surface* target = newTarget();
    for (auto _ : state) {
        // zoomSurface allocates a new surface each time. Making and freeing it is timed, being
        // part of the cost of scaling this way.
        SDL_Surface* zoomed = zoomSurface(frame, 2, 2, SMOOTHING_OFF);
        // Must be repeated for each new surface: with per-pixel alpha left on, the blit would
        // blend instead of copying.
        SDL_SetAlpha(zoomed, 0, 255);
        SDL_Rect at{0, 0, 0, 0};
        SDL_BlitSurface(zoomed, nullptr, target, &at);
        SDL_FreeSurface(zoomed);
        benchmark::ClobberMemory();
    }
    // The factor 4 is 2 x 2, giving the same 1,048,576 pixels as the row drawn by drawOurs at
    // scale 2.
    state.SetItemsProcessed(state.iterations() * int64_t(frameSide) * frameSide * 4);
    SDL_FreeSurface(target);
}

// The photo's alpha falls from top to bottom: rows 0 to 102 are opaque, row 256 has 178 and the
// last row 51, so the blend meets both opaque and partly transparent pixels.
void BM_Translucent_Ours(benchmark::State& state) {
    drawOurs(state, true, 1, 1);
}

void BM_Opacity50_Ours(benchmark::State& state) {
    drawOurs(state, false, 0.5f, 1);
}

// pixman's premultiplied OVER of the same frame, with a solid mask for the opacity rows.
void pixmanOver(benchmark::State& state, bool withAlpha, double opacity) {
    RefPtr<BitmapImage> image = picture(withAlpha);
    SDL_Surface* frame = image->nativeImageForCurrentFrame();
    SDL_Surface* target = newTarget();
    pixman_image_t* source = pixmanView(frame);
    pixman_image_t* destination = pixmanView(target);
    // Only the alpha matters in this mask. Channels are 16-bit, so 0.5 becomes 32767 (0x7FFF).
    pixman_color_t maskColor{0, 0, 0, static_cast<uint16_t>(opacity * 0xFFFF)};
    // At full opacity a null mask spares pixman a needless multiplication per pixel.
    pixman_image_t* mask = opacity < 1 ? pixman_image_create_solid_fill(&maskColor) : nullptr;
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, source, mask, destination, 0, 0, 0, 0, 0, 0,
                                 frameSide, frameSide);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(frameSide) * frameSide);
    if (mask)
        pixman_image_unref(mask);
    // The views go before the target's pixels are freed. The frame is not freed here, as it comes
    // from the image.
    pixman_image_unref(source);
    pixman_image_unref(destination);
    SDL_FreeSurface(target);
}

void BM_Translucent_Pixman(benchmark::State& state) {
    pixmanOver(state, true, 1);
}

void BM_Opacity50_Pixman(benchmark::State& state) {
    pixmanOver(state, false, 0.5);
}

// A 1000 x 1000 background of 100 tiles of 100 x 100.
constexpr int tileSide = 100;

RefPtr<BitmapImage> tileImage() {
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, tileSide, tileSide, 32, 0x00FF0000,
                                                0x0000FF00, 0x000000FF, 0xFF000000);
    SDL_FillRect(surface, nullptr, 0xFF336699);
    RefPtr<BitmapImage> image = BitmapImage::create(surface);
    SDL_FreeSurface(surface);
    return image;
}

void BM_Tiles100_Ours(benchmark::State& state) {
    RefPtr<BitmapImage> image = tileImage();
    SDL_Surface* target = newTarget();
    GraphicsContext context(target);
    for (auto _ : state) {
        // The tile size equals the image's own, so nothing is scaled, and 1000 / 100 gives ten
        // whole tiles each way in one call.
        image->drawTiled(&context, FloatRect(0, 0, 1000, 1000), FloatPoint(0, 0),
                         FloatSize(tileSide, tileSide), CompositeSourceOver);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000 * 1000);
    SDL_FreeSurface(target);
}

void BM_Tiles100_SDLBlit(benchmark::State& state) {
    RefPtr<BitmapImage> image = tileImage();
    SDL_Surface* tile = image->nativeImageForCurrentFrame();
    SDL_Surface* target = newTarget();
    for (auto _ : state) {
        for (int y = 0; y < 1000; y += tileSide) {
            for (int x = 0; x < 1000; x += tileSide) {
                // The largest offset is 900, well within Sint16.
                SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
                SDL_BlitSurface(tile, nullptr, target, &at);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000 * 1000);
    SDL_FreeSurface(target);
}

// A border edge: the 64 x 64 slice at (128, 128) of the photo, stretched to the edge's height
// and repeated along it at the same scale, beside SDL zooming the slice alone and blitting its
// tiles with per-pixel alpha.
constexpr int sliceSide = 64;
// 960 is 15 tiles of 64 or 5 tiles of 192, so at scales 1 and 3 the SDL loop ends on a whole tile
// and covers just the pixels counted. Another scale should divide it evenly too.
constexpr int edgeLength = 960;

void borderSliceOurs(benchmark::State& state, int scale) {
    RefPtr<BitmapImage> image = picture(true);
    SDL_Surface* target = newTarget();
    GraphicsContext context(target);
    const FloatRect edge(0, 0, edgeLength, sliceSide * scale);
    for (auto _ : state) {
        // The source rectangle is in image pixels. Tiles repeat across and stretch down, so at
        // scale 3 each is 192 x 192.
        image->drawTiled(&context, edge, FloatRect(128, 128, sliceSide, sliceSide),
                         Image::RepeatTile, Image::StretchTile, CompositeSourceOver);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(edgeLength) * sliceSide * scale);
    SDL_FreeSurface(target);
}

void borderSliceSDL(benchmark::State& state, int scale) {
    RefPtr<BitmapImage> image = picture(true);
    SDL_Surface* frame = image->nativeImageForCurrentFrame();
    SDL_Surface* target = newTarget();
    const int side = sliceSide * scale;
    for (auto _ : state) {
        // Points into the frame instead of copying: 128 rows down, then 128 pixels of 4 bytes
        // across. Passing the frame's pitch makes each slice row step over a full frame row.
        SDL_Surface* slice = SDL_CreateRGBSurfaceFrom(
            static_cast<Uint8*>(frame->pixels) + 128 * frame->pitch + 128 * 4, sliceSide, sliceSide,
            32, frame->pitch, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
        // At scale 1 the slice itself is blitted, so zoomed and slice are then the same surface.
        SDL_Surface* zoomed = scale == 1 ? slice : zoomSurface(slice, scale, scale, SMOOTHING_OFF);
        for (int x = 0; x < edgeLength; x += side) {
            SDL_Rect at{static_cast<Sint16>(x), 0, 0, 0};
            SDL_BlitSurface(zoomed, nullptr, target, &at);
        }
        // Without this test the slice would be freed twice at scale 1.
        if (zoomed != slice)
            SDL_FreeSurface(zoomed);
        // Frees only the surface header, since the pixels belong to the frame.
        SDL_FreeSurface(slice);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(edgeLength) * side);
    SDL_FreeSurface(target);
}

void BM_BorderSlice1x_Ours(benchmark::State& state) {
    borderSliceOurs(state, 1);
}

void BM_BorderSlice1x_SDLBlit(benchmark::State& state) {
    borderSliceSDL(state, 1);
}

void BM_BorderSlice3x_Ours(benchmark::State& state) {
    borderSliceOurs(state, 3);
}

void BM_BorderSlice3x_SDLZoomBlit(benchmark::State& state) {
    borderSliceSDL(state, 3);
}

} // namespace

// Rows are reported in registration order, so keep those sharing a prefix next to each other.
BENCHMARK(BM_Opaque1to1_Ours);
BENCHMARK(BM_Opaque1to1_SDLBlit);
BENCHMARK(BM_Scaled2x_Ours);
BENCHMARK(BM_Scaled2x_SDLZoomBlit);
BENCHMARK(BM_Translucent_Ours);
BENCHMARK(BM_Translucent_Pixman);
BENCHMARK(BM_Opacity50_Ours);
BENCHMARK(BM_Opacity50_Pixman);
BENCHMARK(BM_Tiles100_Ours);
BENCHMARK(BM_Tiles100_SDLBlit);
BENCHMARK(BM_BorderSlice1x_Ours);
BENCHMARK(BM_BorderSlice1x_SDLBlit);
BENCHMARK(BM_BorderSlice3x_Ours);
BENCHMARK(BM_BorderSlice3x_SDLZoomBlit);
