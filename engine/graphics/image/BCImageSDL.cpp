#include "graphics/image/BitmapImage.h"

#include "core/graphics/GraphicsContext.h"
#include "core/graphics/ImageObserver.h"
#include "core/graphics/PixelBlend.h"
#include "core/graphics/geometry/TransformationMatrix.h"
#include "platform/SharedBuffer.h"

#include <SDL/SDL.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tessaron {

namespace {

constexpr char installedResourceDirectory[] = "/usr/local/share/velmora-pemmic/resources/";
const char* s_resourceDirectory = nullptr;

constexpr Uint32 redMask = 0x00FF0000, greenMask = 0x0000FF00, blueMask = 0x000000FF,
                 alphaMask = 0xFF000000;

// Whole pixels toward zero, held inside a range where sums of a few of them cannot overflow.
int64_t whole(double value) {
    if (std::isnan(value))
        return 0;
    return static_cast<int64_t>(std::clamp(value, -1e15, 1e15));
}

bool hasRGBLayout(const SDL_PixelFormat* format) {
    return format->BytesPerPixel == 4 && format->Rmask == redMask && format->Gmask == greenMask &&
           format->Bmask == blueMask;
}

bool isFrameFormat(const SDL_Surface* surface) {
    return hasRGBLayout(surface->format) && surface->format->Amask == alphaMask;
}

SDL_Surface* newFrameSurface(int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, redMask, greenMask, blueMask,
                                alphaMask);
}

uint32_t* rowOf(SDL_Surface* surface, int64_t y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
}

// Locks a surface for the life of the guard when SDL asks for it.
class SurfaceLock {
public:
    explicit SurfaceLock(SDL_Surface* surface)
        : m_surface(surface), m_locked(SDL_MUSTLOCK(surface) && !SDL_LockSurface(surface)),
          m_ok(!SDL_MUSTLOCK(surface) || m_locked) {}
    ~SurfaceLock() {
        if (m_locked)
            SDL_UnlockSurface(m_surface);
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;
    bool ok() const { return m_ok; }

private:
    SDL_Surface* m_surface;
    bool m_locked;
    bool m_ok;
};

struct Region {
    int64_t x, y, width, height;
};

// A frame-format copy of a surface of any other format. Its colours are straight, which for
// a surface without alpha are already premultiplied; with alpha they are premultiplied here.
SDL_Surface* convertToFrameFormat(SDL_Surface* surface) {
    SDL_Surface* converted = newFrameSurface(surface->w, surface->h);
    if (!converted)
        return nullptr;
    SDL_Surface* copy = SDL_ConvertSurface(surface, converted->format, SDL_SWSURFACE);
    SDL_FreeSurface(converted);
    if (!copy || !surface->format->Amask)
        return copy;
    for (int y = 0; y < copy->h; ++y) {
        uint32_t* row = rowOf(copy, y);
        for (int x = 0; x < copy->w; ++x) {
            uint32_t p = row[x];
            row[x] =
                RGBA32Buffer::premultipliedPixel(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF, p >> 24);
        }
    }
    return copy;
}

uint32_t unpremultiplied(uint32_t pixel) {
    const uint32_t alpha = pixel >> 24;
    if (!alpha || alpha == 255)
        return pixel;
    auto channel = [&](int shift) {
        return std::min<uint32_t>(255, (((pixel >> shift) & 0xFF) * 255 + alpha / 2) / alpha);
    };
    return alpha << 24 | channel(16) << 8 << 8 | channel(8) << 8 | channel(0);
}

// No opacity to apply: the pixels go as they are.
constexpr int fullOpacity = -1;

// Every channel of a premultiplied pixel times opacity / 256, so it stays premultiplied.
uint32_t withOpacity(uint32_t pixel, unsigned opacity) {
    const uint32_t redBlue = ((pixel & 0x00FF00FF) * opacity >> 8) & 0x00FF00FF;
    const uint32_t alphaGreen = ((pixel >> 8 & 0x00FF00FF) * opacity) & 0xFF00FF00;
    return redBlue | alphaGreen;
}

#ifdef __SSE2__
// x / 255 rounded as premultipliedOver rounds it, in each 16-bit lane.
__m128i divideBy255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels widened to 16-bit lanes: source (scaled by opacity) over destination.
__m128i overWide(__m128i source, __m128i destination, int opacity) {
    if (opacity != fullOpacity)
        source = _mm_srli_epi16(_mm_mullo_epi16(source, _mm_set1_epi16(int16_t(opacity))), 8);
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    return _mm_add_epi16(source, divideBy255(_mm_mullo_epi16(destination, inverse)));
}
#endif

// One row of premultiplied source-over, the source scaled by opacity unless it is full.
void overRow(const uint32_t* in, uint32_t* out, size_t count, int opacity) {
    size_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i low = overWide(_mm_unpacklo_epi8(source, zero),
                                     _mm_unpacklo_epi8(destination, zero), opacity);
        const __m128i high = overWide(_mm_unpackhi_epi8(source, zero),
                                      _mm_unpackhi_epi8(destination, zero), opacity);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) {
        const uint32_t pixel = opacity == fullOpacity ? in[i] : withOpacity(in[i], opacity);
        out[i] = premultipliedOver(pixel, out[i]);
    }
}

// Composes the region of a frame-format surface with its top-left corner at (x, y) on the
// target. Everything is clipped in 64 bits against the source and the target's clip
// rectangle first, so only coordinates known to fit reach SDL's 16-bit rectangles.
void compose(SDL_Surface* source, Region from, int64_t x, int64_t y, SDL_Surface* target, bool copy,
             int opacity) {
    if (from.x < 0) {
        x -= from.x;
        from.width += from.x;
        from.x = 0;
    }
    if (from.y < 0) {
        y -= from.y;
        from.height += from.y;
        from.y = 0;
    }
    from.width = std::min<int64_t>(from.width, source->w - from.x);
    from.height = std::min<int64_t>(from.height, source->h - from.y);
    const SDL_Rect& clip = target->clip_rect;
    if (x < clip.x) {
        from.x += clip.x - x;
        from.width -= clip.x - x;
        x = clip.x;
    }
    if (y < clip.y) {
        from.y += clip.y - y;
        from.height -= clip.y - y;
        y = clip.y;
    }
    from.width = std::min<int64_t>(from.width, int64_t(clip.x) + clip.w - x);
    from.height = std::min<int64_t>(from.height, int64_t(clip.y) + clip.h - y);
    if (from.width <= 0 || from.height <= 0)
        return;

    if (hasRGBLayout(target->format)) {
        SurfaceLock sourceLock(source), targetLock(target);
        if (!sourceLock.ok() || !targetLock.ok())
            return;
        for (int64_t row = 0; row < from.height; ++row) {
            const uint32_t* in = rowOf(source, from.y + row) + from.x;
            uint32_t* out = rowOf(target, y + row) + x;
            const size_t count = static_cast<size_t>(from.width);
            if (!copy) {
                overRow(in, out, count, opacity);
            } else if (opacity == fullOpacity) {
                std::memcpy(out, in, count * 4);
            } else {
                for (size_t column = 0; column < count; ++column)
                    out[column] = withOpacity(in[column], opacity);
            }
        }
        return;
    }

    // Another target format: SDL converts, but it blends straight alpha, so the visible part
    // goes through a straight copy.
    SDL_Surface* visible =
        newFrameSurface(static_cast<int>(from.width), static_cast<int>(from.height));
    if (!visible)
        return;
    {
        SurfaceLock sourceLock(source);
        if (!sourceLock.ok()) {
            SDL_FreeSurface(visible);
            return;
        }
        for (int64_t row = 0; row < from.height; ++row) {
            const uint32_t* in = rowOf(source, from.y + row) + from.x;
            uint32_t* out = rowOf(visible, row);
            for (int64_t column = 0; column < from.width; ++column) {
                uint32_t pixel =
                    opacity == fullOpacity ? in[column] : withOpacity(in[column], opacity);
                out[column] = copy ? pixel : unpremultiplied(pixel);
            }
        }
    }
    SDL_SetAlpha(visible, copy ? 0 : SDL_SRCALPHA, 255);
    SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_UpperBlit(visible, nullptr, target, &at);
    SDL_FreeSurface(visible);
}

// The frame as one draw or tiling call paints it: in the frame format, with the opacity applied as
// the pixels are composed (the same bytes an opacity copy would hold, without making one). The
// temporaries live until the painter goes.
class FramePainter {
public:
    FramePainter(SDL_Surface* frame, float opacity) : m_surface(frame) {
        if (!isFrameFormat(frame))
            adopt(convertToFrameFormat(frame));
        // Clamped to [0, 1]; NaN counts as fully transparent.
        if (!(opacity >= 1))
            m_opacity = static_cast<int>((opacity > 0 ? opacity : 0) * 255.0);
    }
    ~FramePainter() {
        for (SDL_Surface* surface : m_temporaries)
            SDL_FreeSurface(surface);
    }
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    bool ok() const { return m_surface; }

    void paint(Region from, int64_t x, int64_t y, SDL_Surface* target, bool copy) {
        compose(m_surface, from, x, y, target, copy, m_opacity);
    }

    // Paints the target pixels from (x, y) on, row by row: pixel (x + i, y + j) takes frame
    // pixel (columns[i], rows[j]). Only what the tables name is read.
    void paintSampled(const Zarn::Vector<int>& columns, const Zarn::Vector<int>& rows, int64_t x,
                      int64_t y, SDL_Surface* target, bool copy) {
        if (columns.isEmpty() || rows.isEmpty())
            return;
        SDL_Surface* line = newFrameSurface(static_cast<int>(columns.size()), 1);
        if (!line)
            return;
        const Region all{0, 0, static_cast<int64_t>(columns.size()), 1};
        int lastRow = -1;
        for (size_t j = 0; j < rows.size(); ++j) {
            // Rows of a scaled slice repeat: the line is sampled again only when its row changes.
            if (rows[j] != lastRow) {
                SurfaceLock lock(m_surface);
                if (!lock.ok())
                    break;
                const uint32_t* in = rowOf(m_surface, rows[j]);
                uint32_t* out = rowOf(line, 0);
                for (size_t i = 0; i < columns.size(); ++i)
                    out[i] = in[columns[i]];
                lastRow = rows[j];
            }
            compose(line, all, x, y + static_cast<int64_t>(j), target, copy, m_opacity);
        }
        SDL_FreeSurface(line);
    }

    SDL_Surface* surface() const { return m_surface; }

private:
    void adopt(SDL_Surface* surface) {
        m_surface = surface;
        if (surface)
            m_temporaries.append(surface);
    }

    SDL_Surface* m_surface;
    int m_opacity = fullOpacity;
    Zarn::Vector<SDL_Surface*, 3> m_temporaries;
};

// The rectangle in whole pixels toward zero.
FloatRect truncatedRect(const FloatRect& rect) {
    return FloatRect(static_cast<float>(whole(rect.x())), static_cast<float>(whole(rect.y())),
                     static_cast<float>(whole(rect.width())),
                     static_cast<float>(whole(rect.height())));
}

// For each target pixel from `first` on, the frame pixel of one axis of a scaled draw: the
// source span from `sourceStart` scaled by `scale` lies from `start` (in target pixels), and
// each pixel takes what lies under its centre, kept within [low, high). A pixel whose centre
// lies outside the frame, [0, frameSize), takes nothing and is left as it is: as the centres
// only rise, such pixels are cut from both ends, and `first` moves past those cut in front.
void sampleSpan(Zarn::Vector<int>& indices, int64_t& first, int64_t count, int64_t start,
                double scale, double sourceStart, int low, int high, int frameSize) {
    indices.reserveInitialCapacity(static_cast<size_t>(count));
    int64_t before = 0;
    for (int64_t i = 0; i < count; ++i) {
        const double u = sourceStart + (static_cast<double>(first + i - start) + 0.5) / scale;
        const int64_t pixel = whole(std::floor(u));
        if (pixel < 0) {
            ++before;
            continue;
        }
        if (pixel >= frameSize)
            break;
        indices.uncheckedAppend(static_cast<int>(std::clamp<int64_t>(pixel, low, high - 1)));
    }
    first += before;
}

// A scaled draw of the source rectangle into the destination (x, y, width, height), in target
// pixels: every target pixel inside the clip is sampled from the source rectangle alone.
void paintScaled(FramePainter& painter, const FloatRect& source, double sourceWidth,
                 double sourceHeight, const FloatRect& destination, int64_t x, int64_t y,
                 SDL_Surface* target, bool copy) {
    const double scaleX = destination.width() / sourceWidth;
    const double scaleY = destination.height() / sourceHeight;
    const int64_t width = whole(destination.width()), height = whole(destination.height());
    if (!std::isfinite(scaleX) || !std::isfinite(scaleY) || scaleX <= 0 || scaleY <= 0)
        return;
    SDL_Surface* frame = painter.surface();
    const int64_t lowX = std::max<int64_t>(0, whole(std::floor(source.x())));
    const int64_t lowY = std::max<int64_t>(0, whole(std::floor(source.y())));
    const int64_t highX = std::min<int64_t>(frame->w, whole(std::ceil(source.x() + sourceWidth)));
    const int64_t highY = std::min<int64_t>(frame->h, whole(std::ceil(source.y() + sourceHeight)));
    const SDL_Rect& clip = target->clip_rect;
    const int64_t left = std::max<int64_t>(x, clip.x), top = std::max<int64_t>(y, clip.y);
    const int64_t right = std::min<int64_t>(x + width, int64_t(clip.x) + clip.w);
    const int64_t bottom = std::min<int64_t>(y + height, int64_t(clip.y) + clip.h);
    if (lowX >= highX || lowY >= highY || left >= right || top >= bottom)
        return;
    Zarn::Vector<int> columns, rows;
    int64_t firstColumn = left, firstRow = top;
    sampleSpan(columns, firstColumn, right - left, x, scaleX, source.x(), static_cast<int>(lowX),
               static_cast<int>(highX), frame->w);
    sampleSpan(rows, firstRow, bottom - top, y, scaleY, source.y(), static_cast<int>(lowY),
               static_cast<int>(highY), frame->h);
    painter.paintSampled(columns, rows, firstColumn, firstRow, target, copy);
}

// Whole frames tiled from the phase, stepping by the frame's size; the pattern's scale is not
// used for them.
void paintTiles(FramePainter& painter, int64_t tileWidth, int64_t tileHeight,
                const FloatPoint& phase, const FloatRect& destination, GraphicsContext* context,
                SDL_Surface* target) {
    const int64_t stepX = painter.surface()->w, stepY = painter.surface()->h;
    if (stepX <= 0 || stepY <= 0)
        return;
    const Region from{0, 0, tileWidth, tileHeight};
    const IntPoint origin = context->origin();
    const SDL_Rect& clip = target->clip_rect;
    // Start at the first tile that meets the clip, not at a far-away phase.
    auto firstTile = [](int64_t phaseStart, int64_t clipStart, int64_t step) {
        if (phaseStart + step > clipStart)
            return phaseStart;
        return phaseStart + (clipStart - phaseStart) / step * step;
    };
    const int64_t startX = firstTile(whole(phase.x()), int64_t(clip.x) - origin.x(), stepX);
    const int64_t startY = firstTile(whole(phase.y()), int64_t(clip.y) - origin.y(), stepY);
    const int64_t endX = std::min(whole(destination.x() + double(destination.width())),
                                  int64_t(clip.x) + clip.w - origin.x());
    const int64_t endY = std::min(whole(destination.y() + double(destination.height())),
                                  int64_t(clip.y) + clip.h - origin.y());
    const bool copy = context->compositeOperation() == CompositeCopy;
    for (int64_t x = startX; x < endX; x += stepX) {
        for (int64_t y = startY; y < endY; y += stepY)
            painter.paint(from, x + origin.x(), y + origin.y(), target, copy);
    }
}

// For each target pixel from `first` on, the frame pixel of one axis of a slice pattern: the
// slice [sliceStart, sliceStart + sliceLength) scaled by `scale` repeats from `start` (in
// target pixels), and each pixel takes what lies under its centre. Only slice pixels come out.
void sampleAxis(Zarn::Vector<int>& indices, int64_t first, int64_t count, double start,
                double scale, int sliceStart, int sliceLength) {
    indices.resize(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        const double u = (static_cast<double>(first + i) + 0.5 - start) / scale;
        const double within = u - std::floor(u / sliceLength) * sliceLength;
        const int64_t pixel =
            std::isfinite(within) ? std::clamp<int64_t>(whole(within), 0, sliceLength - 1) : 0;
        indices[static_cast<size_t>(i)] = sliceStart + static_cast<int>(pixel);
    }
}

// A slice of the frame tiled by the pattern: the phase is where the whole frame's origin goes,
// so the slice's first tile starts at phase + scale x slice origin, and tiles of the slice
// scaled by the pattern's scale repeat from there. Each target pixel inside the clip is
// sampled from the slice's own rectangle, so no pixel beside the slice is ever drawn.
void paintSlices(FramePainter& painter, const FloatRect& tile,
                 const TransformationMatrix& patternTransform, const FloatPoint& phase,
                 const FloatRect& destination, GraphicsContext* context, SDL_Surface* target) {
    SDL_Surface* frame = painter.surface();
    // A slice reaching past the frame keeps only the part inside it.
    const int64_t sliceX = std::max<int64_t>(0, whole(tile.x()));
    const int64_t sliceY = std::max<int64_t>(0, whole(tile.y()));
    const int64_t sliceRight = std::min<int64_t>(
        frame->w, whole(tile.x()) + (tile.width() ? whole(tile.width()) : frame->w));
    const int64_t sliceBottom = std::min<int64_t>(
        frame->h, whole(tile.y()) + (tile.height() ? whole(tile.height()) : frame->h));
    if (sliceX >= sliceRight || sliceY >= sliceBottom)
        return;
    const double scaleX = patternTransform.a() > 0 ? patternTransform.a() : 1;
    const double scaleY = patternTransform.d() > 0 ? patternTransform.d() : 1;
    if (!std::isfinite(scaleX) || !std::isfinite(scaleY))
        return;
    auto finite = [](double value) { return std::isfinite(value) ? value : 0.0; };
    const IntPoint origin = context->origin();
    const double startX = finite(phase.x() + scaleX * tile.x()) + origin.x();
    const double startY = finite(phase.y() + scaleY * tile.y()) + origin.y();

    // The target pixels inside both the clip and the destination.
    const SDL_Rect& clip = target->clip_rect;
    const int64_t left = std::max<int64_t>(clip.x, origin.x() + whole(destination.x()));
    const int64_t top = std::max<int64_t>(clip.y, origin.y() + whole(destination.y()));
    const int64_t right =
        std::min<int64_t>(int64_t(clip.x) + clip.w,
                          origin.x() + whole(destination.x() + double(destination.width())));
    const int64_t bottom =
        std::min<int64_t>(int64_t(clip.y) + clip.h,
                          origin.y() + whole(destination.y() + double(destination.height())));
    if (left >= right || top >= bottom)
        return;
    const bool copy = context->compositeOperation() == CompositeCopy;
    if (scaleX == 1 && scaleY == 1) {
        // Unscaled, the samples are whole tiles of the slice from the pixel whose centre lies
        // at or after the start: blitted straight from the frame.
        const Region from{sliceX, sliceY, sliceRight - sliceX, sliceBottom - sliceY};
        auto firstTile = [](double start, int64_t low, int64_t step) {
            const int64_t first = whole(std::ceil(start - 0.5));
            const int64_t behind = first - low;
            return first - (behind > 0 ? (behind + step - 1) / step : -(-behind / step)) * step;
        };
        const int64_t startTileX = firstTile(startX, left, from.width);
        const int64_t startTileY = firstTile(startY, top, from.height);
        for (int64_t tileY = startTileY; tileY < bottom; tileY += from.height) {
            for (int64_t tileX = startTileX; tileX < right; tileX += from.width)
                painter.paint(from, tileX, tileY, target, copy);
        }
        return;
    }
    Zarn::Vector<int> columns, rows;
    sampleAxis(columns, left, right - left, startX, scaleX, static_cast<int>(sliceX),
               static_cast<int>(sliceRight - sliceX));
    sampleAxis(rows, top, bottom - top, startY, scaleY, static_cast<int>(sliceY),
               static_cast<int>(sliceBottom - sliceY));
    painter.paintSampled(columns, rows, left, top, target, copy);
}

} // namespace

SDL_Surface* applyTransparency(SDL_Surface* surface, uint8_t opacity) {
    if (!surface)
        return nullptr;
    SDL_Surface* copy = isFrameFormat(surface) ? newFrameSurface(surface->w, surface->h)
                                               : convertToFrameFormat(surface);
    if (!copy)
        return nullptr;
    const bool copyPixels = isFrameFormat(surface);
    SurfaceLock sourceLock(surface), copyLock(copy);
    if (!sourceLock.ok() || !copyLock.ok()) {
        SDL_FreeSurface(copy);
        return nullptr;
    }
    // Every channel scales with alpha, so the copy stays premultiplied.
    for (int y = 0; y < copy->h; ++y) {
        const uint32_t* in = copyPixels ? rowOf(surface, y) : rowOf(copy, y);
        uint32_t* out = rowOf(copy, y);
        for (int x = 0; x < copy->w; ++x)
            out[x] = withOpacity(in[x], opacity);
    }
    return copy;
}

bool FrameData::clear(bool clearMetadata) {
    if (clearMetadata)
        m_haveMetadata = false;
    if (!m_frame)
        return false;
    SDL_FreeSurface(m_frame);
    m_frame = nullptr;
    return true;
}

BitmapImage::BitmapImage(SDL_Surface* surface, ImageObserver* observer) : Image(observer) {
    initPlatformData();
    if (!surface)
        return;
    // The creator frees its own reference.
    ++surface->refcount;
    m_size = IntSize(surface->w, surface->h);
    m_decodedSize = frameBytes(m_size);
    m_frames.grow(1);
    m_frames[0].m_frame = surface;
    m_frames[0].m_haveMetadata = true;
    m_frames[0].m_isComplete = true;
    m_frames[0].m_hasAlpha = surface->format->Amask;
    m_frameCount = 1;
    m_haveFrameCount = true;
    m_haveSize = true;
    m_sizeAvailable = true;
    m_allDataReceived = true;
    m_animationFinished = true;
    m_repetitionCount = cAnimationNone;
    m_repetitionCountStatus = Certain;
    m_checkedForSolidColor = true;
}

void BitmapImage::checkForSolidColor() {
    m_checkedForSolidColor = true;
    m_isSolidColor = false;
}

void BitmapImage::draw(GraphicsContext* context, const FloatRect& destination,
                       const FloatRect& source, CompositeOperator op) {
    SDL_Surface* frame = frameAtIndex(m_currentFrame);
    if (!frame)
        return;
    if (mayFillWithSolidColor()) {
        fillWithSolidColor(context, destination, solidColor(), op);
        return;
    }

    const float sourceWidth = source.width() ? source.width() : frame->w;
    const float sourceHeight = source.height() ? source.height() : frame->h;
    if (!(destination.width() > 0 && destination.height() > 0 && sourceWidth > 0 &&
          sourceHeight > 0))
        return;

    // Copy needs no blending; only a frame without alpha drawn fully opaque may use it.
    const float opacity = context->transparencyLayer();
    const bool opaque = opacity >= 1 && !frameHasAlphaAtIndex(m_currentFrame);
    context->setCompositeOperation(op == CompositeSourceOver && opaque ? CompositeCopy : op);

    if (SDL_Surface* target = context->platformContext()) {
        const IntPoint origin = context->origin();
        const int64_t x = whole(origin.x() + double(destination.x()));
        const int64_t y = whole(origin.y() + double(destination.y()));
        const bool copy = context->compositeOperation() == CompositeCopy;
        FramePainter painter(frame, opacity);
        if (painter.ok() && destination.width() == sourceWidth &&
            destination.height() == sourceHeight)
            painter.paint(Region{whole(source.x()), whole(source.y()), whole(sourceWidth),
                                 whole(sourceHeight)},
                          x, y, target, copy);
        else if (painter.ok())
            paintScaled(painter, source, sourceWidth, sourceHeight, destination, x, y, target,
                        copy);
    }

    startAnimation();
    if (imageObserver())
        imageObserver()->noteImageDrawn(this);
}

void Image::drawPattern(GraphicsContext* context, const FloatRect& tile,
                        const TransformationMatrix& patternTransform, const FloatPoint& phase,
                        CompositeOperator op, const FloatRect& destination) {
    if (!(destination.width() > 0 && destination.height() > 0))
        return;
    SDL_Surface* frame = nativeImageForCurrentFrame();
    if (!frame)
        return;

    SDL_Surface* target = context->platformContext();
    context->save();
    context->setCompositeOperation(op);
    context->clip(truncatedRect(destination));

    if (target) {
        const int64_t tileWidth = tile.width() ? whole(tile.width()) : frame->w;
        const int64_t tileHeight = tile.height() ? whole(tile.height()) : frame->h;
        FramePainter painter(frame, context->transparencyLayer());
        if (painter.ok() && tileWidth > 0 && tileHeight > 0) {
            if (tileWidth != frame->w || tileHeight != frame->h)
                paintSlices(painter, tile, patternTransform, phase, destination, context, target);
            else
                paintTiles(painter, tileWidth, tileHeight, phase, destination, context, target);
        }
    }

    context->restore();
    if (imageObserver())
        imageObserver()->noteImageDrawn(this);
}

void Image::setResourceDirectoryForTesting(const char* directory) {
    s_resourceDirectory = directory;
}

Zarn::Vector<char> loadResourceIntoArray(const char* name) {
    Zarn::Vector<char> bytes;
    String path = String(s_resourceDirectory ? s_resourceDirectory : installedResourceDirectory) +
                  name + ".png";
    if (RefPtr<SharedBuffer> buffer = SharedBuffer::createWithContentsOfFile(path))
        bytes.append(buffer->data(), buffer->size());
    return bytes;
}

PassRefPtr<Image> Image::loadPlatformResource(const char* name) {
    Zarn::Vector<char> bytes = loadResourceIntoArray(name);
    RefPtr<BitmapImage> image = BitmapImage::create();
    image->setData(SharedBuffer::adoptVector(bytes), true);
    return image.release();
}

} // namespace Tessaron
