// Gradient: stop order, the colour at a position, the cached stop search and the platform half.
#include "graphics/Gradient.h"

#include "core/GraphicsContext.h"
#include "graphics/FloatRect.h"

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

    GraphicsContext context;
    context.setRecording(true);
    radial->fill(&context, FloatRect(0, 0, 10, 10));
    radial->fill(nullptr, FloatRect(0, 0, 10, 10));
    ASSERT_EQ(context.calls().size(), 1u);
    EXPECT_EQ(context.calls()[0].type, GraphicsContext::Call::FillRectWithGenerator);
    EXPECT_EQ(context.calls()[0].generator.get(), radial.get());
}

} // namespace
