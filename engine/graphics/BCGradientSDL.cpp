#include "graphics/Gradient.h"

#include "core/graphics/GraphicsContext.h"
#include "core/graphics/PixelBlend.h"
#include "graphics/geometry/FloatRect.h"

#include <SDL_video.h>

#include <algorithm>
#include <cmath>

namespace Tessaron {

namespace {

// The first and one-past-last pixel whose centre lies in [start, end), within [low, high).
void pixelSpan(double start, double end, int low, int high, int& first, int& last) {
    double from = std::ceil(start - 0.5), to = std::ceil(end - 0.5);
    if (std::isnan(from) || std::isnan(to)) {
        first = last = low;
        return;
    }
    // Compared in double, so huge or NaN coordinates never reach an int conversion.
    first = !(from > low) ? low : from >= high ? high : static_cast<int>(from);
    last = !(to < high) ? high : to <= low ? low : static_cast<int>(to);
}

double applySpread(double t, GradientSpreadMethod spread) {
    switch (spread) {
    case SpreadMethodReflect:
        t = std::fmod(std::fabs(t), 2.0);
        return t > 1 ? 2 - t : t;
    case SpreadMethodRepeat:
        return t - std::floor(t);
    default:
        return t; // pad: the colour lookup holds the end colours beyond the ends
    }
}

// Straight-alpha source-over, for surfaces that hold straight colours.
Uint8 over(float source, float alpha, Uint8 destination) {
    return static_cast<Uint8>(std::lround(source * alpha * 255 + destination * (1 - alpha)));
}

Uint32 channel8(double value) {
    return static_cast<Uint32>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

// The layout of decoded frames and offscreen buffers, whose pixels are premultiplied; SDL's
// own surfaces with alpha in any other layout hold straight colours.
bool holdsPremultiplied(const SDL_PixelFormat* format) {
    return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000 &&
           format->Gmask == 0x0000FF00 && format->Bmask == 0x000000FF &&
           format->Amask == 0xFF000000;
}

} // namespace

// SDL has no gradient object: a fill asks getColor for every pixel, so there is no platform
// gradient to free or to transform.
void Gradient::platformDestroy() {
    m_gradient = nullptr;
}

void Gradient::setPlatformGradientSpaceTransform(const TransformationMatrix&) {}

// Paints the part of `rect` (in user space) inside the surface's clip rectangle, composed over
// what is there. Each pixel's centre is taken back through the context's transform and then
// the gradient-space transform, so the gradient moves and scales with the context. A gradient
// whose two points (and radii) coincide paints nothing, as canvas gradients do.
void Gradient::fill(GraphicsContext* context, const FloatRect& rect) {
    SDL_Surface* surface = context ? context->platformContext() : nullptr;
    if (!surface || surface->format->BytesPerPixel != 4 || m_stops.isEmpty())
        return;
    const double dx = m_p1.x() - m_p0.x(), dy = m_p1.y() - m_p0.y();
    const double dr = m_r1 - m_r0;
    if (!dx && !dy && (!m_radial || !dr))
        return;

    // The context only translates and scales.
    const TransformationMatrix ctm = context->getCTM();
    if (!ctm.isInvertible())
        return;
    const double x0 = ctm.e() + rect.x() * ctm.a();
    const double x1 = ctm.e() + (static_cast<double>(rect.x()) + rect.width()) * ctm.a();
    const double y0 = ctm.f() + rect.y() * ctm.d();
    const double y1 = ctm.f() + (static_cast<double>(rect.y()) + rect.height()) * ctm.d();
    const SDL_Rect& clip = surface->clip_rect;
    int left, right, top, bottom;
    pixelSpan(std::min(x0, x1), std::max(x0, x1), clip.x, clip.x + clip.w, left, right);
    pixelSpan(std::min(y0, y1), std::max(y0, y1), clip.y, clip.y + clip.h, top, bottom);
    if (left >= right || top >= bottom)
        return;

    // Device to user space first, then user to gradient space.
    TransformationMatrix toGradient = m_gradientSpaceTransform.inverse();
    toGradient.multLeft(ctm.inverse());
    const bool premultiplied = holdsPremultiplied(surface->format);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0)
        return;
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<size_t>(y) * surface->pitch);
        for (int x = left; x < right; ++x) {
            FloatPoint p = toGradient.mapPoint(FloatPoint(x + 0.5f, y + 0.5f));
            const double px = p.x() - m_p0.x(), py = p.y() - m_p0.y();
            double t;
            if (!m_radial) {
                t = (px * dx + py * dy) / (dx * dx + dy * dy);
            } else {
                // The largest t whose circle (centre p0 + t (p1 − p0), radius r0 + t dr, not
                // negative) passes through the point.
                double a = dx * dx + dy * dy - dr * dr;
                double b = px * dx + py * dy + m_r0 * dr;
                double c = px * px + py * py - static_cast<double>(m_r0) * m_r0;
                double candidates[2];
                int count = 0;
                if (a) {
                    double discriminant = b * b - a * c;
                    if (discriminant >= 0) {
                        double root = std::sqrt(discriminant);
                        candidates[0] = std::max((b + root) / a, (b - root) / a);
                        candidates[1] = std::min((b + root) / a, (b - root) / a);
                        count = 2;
                    }
                } else if (b) {
                    candidates[0] = c / (2 * b);
                    count = 1;
                }
                int i = 0;
                while (i < count && m_r0 + candidates[i] * dr < 0)
                    ++i;
                if (i == count)
                    continue;
                t = candidates[i];
            }
            float r, g, b, a;
            getColor(static_cast<float>(applySpread(t, m_spreadMethod)), &r, &g, &b, &a);
            if (premultiplied) {
                const double alpha = std::clamp(static_cast<double>(a), 0.0, 1.0);
                const Uint32 source = channel8(alpha) << 24 | channel8(r * alpha) << 16 |
                                      channel8(g * alpha) << 8 | channel8(b * alpha);
                row[x] = premultipliedOver(source, row[x]);
                continue;
            }
            Uint8 dr8, dg8, db8, da8;
            SDL_GetRGBA(row[x], surface->format, &dr8, &dg8, &db8, &da8);
            Uint8 alpha = surface->format->Amask
                              ? static_cast<Uint8>(std::lround((a + da8 / 255.0f * (1 - a)) * 255))
                              : 255;
            // With a destination alpha, the colour is the blend weighted by what each side
            // contributes; without one, plain source-over.
            if (surface->format->Amask && alpha) {
                float weight = a * 255 / alpha;
                row[x] = SDL_MapRGBA(surface->format, over(r, weight, dr8), over(g, weight, dg8),
                                     over(b, weight, db8), alpha);
            } else {
                row[x] = SDL_MapRGBA(surface->format, over(r, a, dr8), over(g, a, dg8),
                                     over(b, a, db8), alpha);
            }
        }
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
}

} // namespace Tessaron
