// Gradient: stop order, the colour at a position, the cached stop search and the platform half.
#include "graphics/Gradient.h"

#include "core/graphics/GraphicsContext.h"
#include "graphics/geometry/FloatRect.h"

#include <SDL_video.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace Tessaron;

namespace {

using RGBA = std::array<float, 4>;

RGBA colorAt(const Gradient& g, float position) {
    RGBA c;
    g.getColor(position, &c[0], &c[1], &c[2], &c[3]);
    return c;
}

void expectColor(const RGBA& actual, const RGBA& expected, const char* name, float position) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6)
            << name << " at " << position << ", component " << i;
}

RefPtr<Gradient> linear() {
    return Gradient::create(FloatPoint(0, 0), FloatPoint(100, 0));
}

TEST(Gradient, WithoutStopsIsTransparentBlack) {
    expectColor(colorAt(*linear(), 0.5f), {0, 0, 0, 0}, "no stops", 0.5f);
}

TEST(Gradient, ColorAtPositions) {
    const RGBA red = {1, 0, 0, 1}, blue = {0, 0, 1, 1}, green = {0, 128 / 255.0f, 0, 1},
               white = {1, 1, 1, 1};
    RefPtr<Gradient> inner = linear();
    inner->addColorStop(0.8f, Color(0xFF0000FF));
    inner->addColorStop(0.2f, Color(0xFFFF0000));

    // Added out of order, with two stops at 0.5: the later-added one wins from 0.5 on.
    RefPtr<Gradient> dup = linear();
    dup->addColorStop(1, Color(0xFFFFFFFF));
    dup->addColorStop(0.5f, Color(0xFF008000));
    dup->addColorStop(0, Color(0xFFFF0000));
    dup->addColorStop(0.5f, Color(0xFF0000FF));
    dup->addColorStop(NAN, Color(0xFF000000)); // has no place in the order: ignored

    struct Case {
        const char* name;
        const Gradient& gradient;
        float position;
        RGBA expected;
    };
    const Case cases[] = {
        {"before the first stop", *inner, 0.1f, red},
        {"after the last stop", *inner, 0.9f, blue},
        {"between", *inner, 0.5f, {0.5f, 0, 0.5f, 1}},
        {"at a stop", *inner, 0.2f, red},
        {"below 0", *inner, -3, red},
        {"above 1", *inner, 7, blue},
        {"NaN counts as 0", *inner, NAN, red},
        {"first half", *dup, 0.25f, {0.5f, 64 / 255.0f, 0, 1}},
        {"at the duplicate offset", *dup, 0.5f, blue},
        {"second half", *dup, 0.75f, {0.5f, 0.5f, 1, 1}},
        {"end", *dup, 1, white},
        {"just before the duplicates", *dup, 0.4999f, {1 - 0.9998f, green[1] * 0.9998f, 0, 1}},
    };
    for (const Case& c : cases)
        expectColor(colorAt(c.gradient, c.position), c.expected, c.name, c.position);

    ASSERT_EQ(dup->getStops().size(), 4u);
    EXPECT_EQ(dup->getStops()[1].green, green[1]); // stable: green, then blue at 0.5
    EXPECT_EQ(dup->getStops()[2].blue, 1);
}

TEST(Gradient, CachedStopSearchFollowsAnyOrderOfLookups) {
    RefPtr<Gradient> g = linear();
    for (int i = 0; i <= 10; ++i)
        g->addColorStop(i / 10.0f, Color(makeRGBA(i * 25, 0, 0, 255)));
    // Rising, falling and jumping positions all find the stop at or before them.
    const float positions[] = {0.05f, 0.15f, 0.95f, 0.35f, 0.36f, 0.01f, 0.99f, 0.5f};
    for (float p : positions) {
        int expected = static_cast<int>(p * 10);
        EXPECT_EQ(g->findStop(p), expected) << p;
    }
    // A stop added after lookups is sorted in before the next one.
    g->addColorStop(0.55f, Color(0xFF00FF00));
    EXPECT_EQ(g->findStop(0.57f), 6);
    expectColor(colorAt(*g, 0.55f), {0, 1, 0, 1}, "new stop", 0.55f);
}

TEST(Gradient, StateAndPlatformHalf) {
    RefPtr<Gradient> radial = Gradient::create(FloatPoint(1, 2), 3, FloatPoint(4, 5), 6);
    EXPECT_TRUE(radial->isRadial());
    EXPECT_EQ(radial->r1(), 6);
    EXPECT_FALSE(linear()->isRadial());
    EXPECT_EQ(linear()->r0(), 0);
    EXPECT_EQ(radial->spreadMethod(), SpreadMethodPad);
    EXPECT_TRUE(radial->gradientSpaceTransform().isIdentity());

    TransformationMatrix m;
    m.translate(3, 4);
    radial->setGradientSpaceTransform(m);
    EXPECT_EQ(radial->gradientSpaceTransform(), m);
    radial->setSpreadMethod(SpreadMethodRepeat);
    EXPECT_EQ(radial->spreadMethod(), SpreadMethodRepeat);

    // Without a surface the fill is recorded and paints nothing.
    GraphicsContext context;
    context.setRecording(true);
    context.fillRect(FloatRect(0, 0, 10, 10), *radial);
    radial->fill(nullptr, FloatRect(0, 0, 10, 10));
    ASSERT_EQ(context.calls().size(), 1u);
    EXPECT_EQ(context.calls()[0].type, GraphicsContext::Call::FillRectWithGenerator);
    EXPECT_EQ(context.calls()[0].generator.get(), radial.get());
}

// A 32-bit ARGB surface filled with one colour.
struct Surface {
    explicit Surface(int w, int h, Uint32 fill = 0xFFFFFFFF)
        : surface(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF,
                                       0xFF000000)) {
        SDL_FillRect(surface, nullptr, fill);
    }
    ~Surface() { SDL_FreeSurface(surface); }
    Uint32 at(int x, int y) const {
        return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
    SDL_Surface* surface;
};

void paint(Gradient& gradient, Surface& target, const FloatRect& rect) {
    GraphicsContext context(target.surface);
    context.fillRect(rect, gradient);
}

int channel(Uint32 pixel, int shift) {
    return static_cast<int>(pixel >> shift & 0xFF);
}

TEST(GradientFill, LinearRadialAndSpreadOnASurface) {
    // Red to blue along x: pixel i has its centre at i + 0.5, so t = i / 10.
    RefPtr<Gradient> linearRB = Gradient::create(FloatPoint(0.5f, 0), FloatPoint(10.5f, 0));
    linearRB->addColorStop(0, Color(0xFFFF0000));
    linearRB->addColorStop(1, Color(0xFF0000FF));
    Surface strip(12, 2);
    paint(*linearRB, strip, FloatRect(0, 0, 12, 1));
    for (int i = 0; i <= 10; ++i) {
        EXPECT_NEAR(channel(strip.at(i, 0), 16), 255 * (10 - i) / 10.0, 1) << i;
        EXPECT_NEAR(channel(strip.at(i, 0), 0), 255 * i / 10.0, 1) << i;
    }
    EXPECT_EQ(strip.at(11, 0), 0xFF0000FFu); // past the end: the last colour (pad)
    EXPECT_EQ(strip.at(3, 1), 0xFFFFFFFFu);  // outside the rectangle

    // Repeat starts over after the end.
    linearRB->setSpreadMethod(SpreadMethodRepeat);
    Surface repeated(13, 1);
    paint(*linearRB, repeated, FloatRect(0, 0, 13, 1));
    EXPECT_EQ(repeated.at(12, 0), strip.at(2, 0));

    // Concentric circles: t is the distance from the centre over 10.
    RefPtr<Gradient> radial = Gradient::create(FloatPoint(10, 10), 0, FloatPoint(10, 10), 10);
    radial->addColorStop(0, Color(0xFF000000));
    radial->addColorStop(1, Color(0xFFFFFFFF));
    Surface disc(20, 20, 0xFF00FF00);
    paint(*radial, disc, FloatRect(0, 0, 20, 20));
    double d = std::hypot(15.5 - 10, 10.5 - 10);
    EXPECT_NEAR(channel(disc.at(15, 10), 8), 255 * d / 10, 1);
    EXPECT_EQ(disc.at(19, 19), 0xFFFFFFFFu);

    // Coinciding points paint nothing.
    RefPtr<Gradient> point = Gradient::create(FloatPoint(3, 3), FloatPoint(3, 3));
    point->addColorStop(0, Color(0xFF000000));
    Surface untouched(4, 4);
    paint(*point, untouched, FloatRect(0, 0, 4, 4));
    EXPECT_EQ(untouched.at(1, 1), 0xFFFFFFFFu);
}

TEST(GradientFill, ClipTransformAndTranslucency) {
    RefPtr<Gradient> half = Gradient::create(FloatPoint(0, 0), FloatPoint(1, 0));
    half->addColorStop(0, Color(makeRGBA(0, 0, 0, 128)));
    Surface white(8, 8);
    SDL_Rect clip = {2, 2, 3, 3};
    SDL_SetClipRect(white.surface, &clip);
    // Huge and NaN rectangles are clipped before any conversion to int.
    paint(*half, white, FloatRect(-1e30f, -1e30f, 2e30f, 2e30f));
    paint(*half, white, FloatRect(NAN, 0, 5, 5));
    EXPECT_EQ(white.at(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(white.at(2, 2), 0xFF7F7F7Fu); // half-transparent black over white
    EXPECT_EQ(white.at(4, 4), 0xFF7F7F7Fu);
    EXPECT_EQ(white.at(5, 5), 0xFFFFFFFFu);

    // On a transparent surface of the frame layout the colour goes in premultiplied; SDL's
    // straight layouts keep it straight.
    Surface premultiplied(1, 1, 0);
    paint(*half, premultiplied, FloatRect(0, 0, 1, 1));
    EXPECT_EQ(premultiplied.at(0, 0), 0x80000000u);
    RefPtr<Gradient> halfRed = Gradient::create(FloatPoint(0, 0), FloatPoint(1, 0));
    halfRed->addColorStop(0, Color(makeRGBA(255, 0, 0, 128)));
    paint(*halfRed, premultiplied, FloatRect(0, 0, 1, 1));
    EXPECT_EQ(premultiplied.at(0, 0), 0xC0800000u); // 0x80800000 over 0x80000000
    SDL_Surface* straight =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0xFF);
    SDL_FillRect(straight, nullptr, 0);
    GraphicsContext straightContext(straight);
    straightContext.fillRect(FloatRect(0, 0, 1, 1), *halfRed);
    Uint8 r, g, b, a;
    SDL_GetRGBA(*static_cast<Uint32*>(straight->pixels), straight->format, &r, &g, &b, &a);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(a, 128);
    SDL_FreeSurface(straight);

    // The gradient-space transform moves the gradient: shifted by 5, pixel 5 gets t = 0.
    RefPtr<Gradient> ramp = Gradient::create(FloatPoint(0.5f, 0), FloatPoint(4.5f, 0));
    ramp->addColorStop(0, Color(0xFF000000));
    ramp->addColorStop(1, Color(0xFFFFFFFF));
    ramp->setGradientSpaceTransform(TransformationMatrix().translate(5, 0));
    Surface shifted(10, 1);
    paint(*ramp, shifted, FloatRect(0, 0, 10, 1));
    EXPECT_EQ(shifted.at(5, 0), 0xFF000000u);
    EXPECT_EQ(shifted.at(9, 0), 0xFFFFFFFFu);
    EXPECT_EQ(shifted.at(2, 0), 0xFF000000u);
}

} // namespace
