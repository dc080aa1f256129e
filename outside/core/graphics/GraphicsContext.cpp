/*
 * Keeps the drawing state for an SDL surface and paints solid rectangles on it. Colour fills and
 * clip share one path: toDevice applies the transform, deviceSpans cuts to whole pixels, and
 * intersectWithClip cuts to the surface's clip rectangle. That clip lives in the surface, so save
 * copies it into the stacked state and restore puts it back. Without a surface, state and
 * recording still work and colour fills paint nothing.
 */
#include "core/graphics/GraphicsContext.h"

#include "core/graphics/PixelBlend.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tessaron {

GraphicsContext::GraphicsContext(PlatformGraphicsContext* platformContext)
    : m_platformContext(platformContext) {}

// The surface is not freed here; its owner must keep it alive while the context draws on it.
GraphicsContext::~GraphicsContext() = default;

void GraphicsContext::record(Call::Type type, const Color& color, Generator* generator,
                             Pattern* pattern, const FloatRect& rect, CompositeOperator op) {
    // Call holds RefPtrs, so a recorded generator or pattern stays alive with its entry even after
    // the style is replaced.
    if (m_recording)
        m_calls.append(Call{type, color, generator, pattern, rect, op});
}

// A gradient or pattern set earlier stays in its member; m_strokeStyle alone tells which of the
// three is in force.
void GraphicsContext::setStrokeColor(const Color& color) {
    m_strokeStyle = StyleKind::Color;
    m_strokeColor = color;
    record(Call::SetStrokeColor, color);
}

void GraphicsContext::setFillColor(const Color& color) {
    m_fillStyle = StyleKind::Color;
    m_fillColor = color;
    record(Call::SetFillColor, color);
}

void GraphicsContext::setShadow(const IntSize& offset, int blur, const Color& color) {
    m_hasShadow = true;
    m_shadowOffset = offset;
    m_shadowBlur = blur;
    m_shadowColor = color;
    record(Call::SetShadow, color, nullptr, nullptr,
           FloatRect(offset.width(), offset.height(), blur, 0));
}

void GraphicsContext::clearShadow() {
    m_hasShadow = false;
    m_shadowOffset = IntSize();
    m_shadowBlur = 0;
    m_shadowColor = Color();
    record(Call::ClearShadow);
}

void GraphicsContext::setStrokeGradient(PassRefPtr<Generator> gradient) {
    m_strokeStyle = StyleKind::Gradient;
    m_strokeGradient = gradient;
    record(Call::SetStrokeGradient, Color(), m_strokeGradient.get());
}

void GraphicsContext::setFillGradient(PassRefPtr<Generator> gradient) {
    m_fillStyle = StyleKind::Gradient;
    m_fillGradient = gradient;
    record(Call::SetFillGradient, Color(), m_fillGradient.get());
}

void GraphicsContext::setStrokePattern(PassRefPtr<Pattern> pattern) {
    m_strokeStyle = StyleKind::Pattern;
    m_strokePattern = pattern;
    record(Call::SetStrokePattern, Color(), nullptr, m_strokePattern.get());
}

void GraphicsContext::setFillPattern(PassRefPtr<Pattern> pattern) {
    m_fillStyle = StyleKind::Pattern;
    m_fillPattern = pattern;
    record(Call::SetFillPattern, Color(), nullptr, m_fillPattern.get());
}

void GraphicsContext::fillRect(const FloatRect& rect, Generator& generator) {
    // Recorded before the generator runs, so whatever it draws through this context is logged
    // after this entry.
    record(Call::FillRectWithGenerator, Color(), &generator, nullptr, rect);
    generator.fill(this, rect);
}

// Scale first, then translation: with scale 2 and translation 10, x 3 and width 4 become 16 and 8.
FloatRect GraphicsContext::toDevice(const FloatRect& rect) const {
    return FloatRect(m_state.translateX + rect.x() * m_state.scaleX,
                     m_state.translateY + rect.y() * m_state.scaleY, rect.width() * m_state.scaleX,
                     rect.height() * m_state.scaleY);
}

namespace {

// Whole pixels toward zero, held inside a range wide enough for any sum of two of them.
int64_t truncated(double value) {
    if (!(value == value))
        return 0;
    return static_cast<int64_t>(std::clamp(value, -1e15, 1e15));
}

struct Span {
    int64_t begin, end;
};

// The device pixels [begin, end) a user-space rectangle covers, as whole pixels toward zero.
void deviceSpans(const FloatRect& device, Span& x, Span& y) {
    // Start and size are truncated separately, so x 1.6 with width 2.7 gives [1, 3). A negative
    // size becomes 0 and yields an empty span.
    x.begin = truncated(device.x());
    y.begin = truncated(device.y());
    x.end = x.begin + std::max<int64_t>(0, truncated(device.width()));
    y.end = y.begin + std::max<int64_t>(0, truncated(device.height()));
}

// Returns false when nothing is left; the spans may then end before they begin and must not be
// used.
bool intersectWithClip(const SDL_Surface* target, Span& x, Span& y) {
    const SDL_Rect& clip = target->clip_rect;
    x.begin = std::max<int64_t>(x.begin, clip.x);
    y.begin = std::max<int64_t>(y.begin, clip.y);
    x.end = std::min<int64_t>(x.end, int64_t(clip.x) + clip.w);
    y.end = std::min<int64_t>(y.end, int64_t(clip.y) + clip.h);
    return x.begin < x.end && y.begin < y.end;
}

} // namespace

void GraphicsContext::fillRect(const FloatRect& rect, const Color& color) {
    record(Call::FillRectWithColor, color, nullptr, nullptr, rect, m_state.op);
    SDL_Surface* target = m_platformContext;
    if (!target)
        return;
    Span x, y;
    deviceSpans(toDevice(rect), x, y);
    if (!intersectWithClip(target, x, y))
        return;
    const unsigned alpha = color.alpha();
    // Each component is scaled by alpha and the fraction dropped: for 0x80FF0000, alpha is 128,
    // red becomes 255 * 128 / 255 = 128, and the result is 0x80800000.
    const uint32_t premultiplied = alpha << 24 | ((color.red() * alpha / 255) << 16) |
                                   ((color.green() * alpha / 255) << 8) |
                                   (color.blue() * alpha / 255);
    // The blend loop works on whole 32-bit values, so the surface's colour masks must match the
    // packing of premultiplied.
    const bool argb = target->format->BytesPerPixel == 4 && target->format->Rmask == 0xFF0000 &&
                      target->format->Gmask == 0xFF00 && target->format->Bmask == 0xFF;
    if (m_state.op == CompositeCopy || alpha == 255 || !argb) {
        SDL_Rect area{static_cast<Sint16>(x.begin), static_cast<Sint16>(y.begin),
                      static_cast<Uint16>(x.end - x.begin), static_cast<Uint16>(y.end - y.begin)};
        SDL_FillRect(target, &area,
                     SDL_MapRGBA(target->format, color.red(), color.green(), color.blue(), alpha));
        return;
    }
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) < 0)
        return;
    for (int64_t row = y.begin; row < y.end; ++row) {
        // The pitch counts bytes, so the row offset is added before the cast to 32-bit pixels.
        auto* pixels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                   row * target->pitch);
        for (int64_t column = x.begin; column < x.end; ++column)
            pixels[column] = premultipliedOver(premultiplied, pixels[column]);
    }
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
}

void GraphicsContext::save() {
    record(Call::Save);
    // Only the stacked copy receives the clip; clip() does not update the fields in m_state.
    // Stroke, fill and shadow are outside State, so restore leaves them unchanged.
    State saved = m_state;
    if (m_platformContext) {
        const SDL_Rect& clip = m_platformContext->clip_rect;
        saved.clipX = clip.x;
        saved.clipY = clip.y;
        saved.clipWidth = clip.w;
        saved.clipHeight = clip.h;
    }
    m_savedStates.append(saved);
}

void GraphicsContext::restore() {
    record(Call::Restore);
    if (m_savedStates.isEmpty())
        return;
    m_state = m_savedStates.last();
    m_savedStates.shrink(m_savedStates.size() - 1);
    if (m_platformContext) {
        SDL_Rect clip{static_cast<Sint16>(m_state.clipX), static_cast<Sint16>(m_state.clipY),
                      static_cast<Uint16>(m_state.clipWidth),
                      static_cast<Uint16>(m_state.clipHeight)};
        SDL_SetClipRect(m_platformContext, &clip);
    }
}

void GraphicsContext::clip(const FloatRect& rect) {
    record(Call::Clip, Color(), nullptr, nullptr, rect);
    SDL_Surface* target = m_platformContext;
    if (!target)
        return;
    // Clipped in 64 bits first: the result lies inside the current clip, so it fits SDL's
    // 16-bit fields where the unclipped rectangle might wrap.
    Span x, y;
    deviceSpans(toDevice(rect), x, y);
    // An empty intersection sets a zero-sized clip, so later colour fills stop at
    // intersectWithClip. A null rectangle would instead open the whole surface.
    SDL_Rect clipped{0, 0, 0, 0};
    if (intersectWithClip(target, x, y))
        clipped =
            SDL_Rect{static_cast<Sint16>(x.begin), static_cast<Sint16>(y.begin),
                     static_cast<Uint16>(x.end - x.begin), static_cast<Uint16>(y.end - y.begin)};
    SDL_SetClipRect(target, &clipped);
}

void GraphicsContext::setCompositeOperation(CompositeOperator op) {
    record(Call::SetCompositeOperation, Color(), nullptr, nullptr, FloatRect(), op);
    m_state.op = op;
}

void GraphicsContext::translate(float dx, float dy) {
    record(Call::Translate, Color(), nullptr, nullptr, FloatRect(dx, dy, 0, 0));
    // The step is in user units, so the scale applies to it: at scale 2, translating by 5 moves
    // the origin 10 device pixels.
    m_state.translateX += dx * m_state.scaleX;
    m_state.translateY += dy * m_state.scaleY;
}

void GraphicsContext::scale(float sx, float sy) {
    record(Call::Scale, Color(), nullptr, nullptr, FloatRect(sx, sy, 0, 0));
    m_state.scaleX *= sx;
    m_state.scaleY *= sy;
}

IntPoint GraphicsContext::origin() const {
    auto whole = [](float value) {
        // Truncation is toward zero, so a translation of -1.5 gives -1.
        return static_cast<int>(std::clamp<int64_t>(truncated(value), INT32_MIN, INT32_MAX));
    };
    return IntPoint(whole(m_state.translateX), whole(m_state.translateY));
}

TransformationMatrix GraphicsContext::getCTM() const {
    return TransformationMatrix(m_state.scaleX, 0, 0, m_state.scaleY, m_state.translateX,
                                m_state.translateY);
}

void GraphicsContext::beginTransparencyLayer(float opacity) {
    // The old opacity is stacked rather than divided out later, so a layer of opacity 0 can be
    // ended too. Nested layers of 0.5 give 0.25. Saves use a separate stack, so the two kinds of
    // pairs must nest cleanly or one puts back the other's opacity.
    m_layerOpacities.append(m_state.opacity);
    m_state.opacity *= opacity;
}

void GraphicsContext::endTransparencyLayer() {
    if (m_layerOpacities.isEmpty())
        return;
    m_state.opacity = m_layerOpacities.last();
    m_layerOpacities.shrink(m_layerOpacities.size() - 1);
}

} // namespace Tessaron
