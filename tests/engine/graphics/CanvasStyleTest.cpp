// CanvasStyle: every kind applied as a stroke and as a fill to a recording context.
#include "graphics/CanvasStyle.h"

#include "core/graphics/GraphicsContext.h"
#include "graphics/Gradient.h"

#include <gtest/gtest.h>

using namespace Tessaron;

namespace {

using Call = GraphicsContext::Call;

// The calls one apply makes, as a stroke and as a fill.
std::pair<Zarn::Vector<Call>, Zarn::Vector<Call>> applied(const CanvasStyle& style) {
    // Two contexts keep the stroke's calls apart from the fill's, so a style that used the wrong
    // setter shows up in the wrong list.
    GraphicsContext stroke, fill;
    // Recording has to be on before the style is applied, or the calls would not be in the list
    // that is returned.
    stroke.setRecording(true);
    fill.setRecording(true);
    style.applyStrokeColor(&stroke);
    style.applyFillColor(&fill);
    return {stroke.calls(), fill.calls()};
}

TEST(CanvasStyle, ColorKinds) {
    // When sets is false the style must make no call at all, and the colour in that row is not
    // looked at.
    struct Case {
        const char* name;
        RefPtr<CanvasStyle> style;
        CanvasStyle::Type type;
        bool sets;
        // Packed as alpha, red, green, blue from the high byte down. For "rgba(0, 255, 0, 0.5)"
        // the alpha 0.5 becomes 0x80 and green 0xFF, giving 0x8000FF00.
        RGBA32 color;
    };
    // The number and type of the arguments pick the kind: one or two floats make a grey, four
    // RGBA, five CMYKA. The null gradient and pattern need typed PassRefPtrs to choose their
    // overloads. In the CMYKA row full cyan removes all the red, hence 0xFF00FFFF.
    const Case cases[] = {
        {"keyword", CanvasStyle::create(String("red")), CanvasStyle::ColorString, true, 0xFFFF0000},
        {"hex", CanvasStyle::create(String("#00f")), CanvasStyle::ColorString, true, 0xFF0000FF},
        {"CSS function", CanvasStyle::create(String("rgba(0, 255, 0, 0.5)")),
         CanvasStyle::ColorString, true, 0x8000FF00},
        {"hashless hex", CanvasStyle::create(String("00ff00")), CanvasStyle::ColorString, true,
         0xFF00FF00},
        {"unparsable text leaves the context alone", CanvasStyle::create(String("nonsense")),
         CanvasStyle::ColorString, false, 0},
        {"text with alpha", CanvasStyle::create(String("blue"), 0.5f),
         CanvasStyle::ColorStringWithAlpha, true, 0x800000FF},
        {"parsed text with alpha", CanvasStyle::create(String("rgb(255,0,0)"), 0.25f),
         CanvasStyle::ColorStringWithAlpha, true, 0x40FF0000},
        {"bad text with alpha", CanvasStyle::create(String("#12"), 0.5f),
         CanvasStyle::ColorStringWithAlpha, false, 0},
        {"grey alone is opaque", CanvasStyle::create(0.5f), CanvasStyle::GrayLevel, true,
         0xFF808080},
        {"grey with alpha", CanvasStyle::create(1.0f, 0.0f), CanvasStyle::GrayLevel, true,
         0x00FFFFFF},
        {"RGBA", CanvasStyle::create(1.0f, 0.0f, 0.5f, 1.0f), CanvasStyle::RGBA, true, 0xFFFF0080},
        {"RGBA clamps", CanvasStyle::create(2.0f, -1.0f, 0.0f, 1.0f), CanvasStyle::RGBA, true,
         0xFFFF0000},
        {"CMYKA", CanvasStyle::create(1.0f, 0.0f, 0.0f, 0.0f, 1.0f), CanvasStyle::CMYKA, true,
         0xFF00FFFF},
        {"null gradient is null colour text", CanvasStyle::create(PassRefPtr<CanvasGradient>()),
         CanvasStyle::ColorString, false, 0},
        {"null pattern is null colour text", CanvasStyle::create(PassRefPtr<CanvasPattern>()),
         CanvasStyle::ColorString, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.style->type(), c.type) << c.name;
        auto [stroke, fill] = applied(*c.style);
        // ASSERT rather than EXPECT, since the checks below index element 0 and must not run on an
        // empty list.
        ASSERT_EQ(stroke.size(), c.sets ? 1u : 0u) << c.name;
        ASSERT_EQ(fill.size(), c.sets ? 1u : 0u) << c.name;
        if (!c.sets)
            continue;
        EXPECT_EQ(stroke[0].type, Call::SetStrokeColor) << c.name;
        EXPECT_EQ(fill[0].type, Call::SetFillColor) << c.name;
        EXPECT_EQ(stroke[0].color, Color(c.color)) << c.name;
        EXPECT_EQ(fill[0].color, Color(c.color)) << c.name;
    }
    EXPECT_TRUE(CanvasStyle::create(PassRefPtr<CanvasGradient>())->color().isNull());
    // A grey made without an alpha reports 1, which is what makes the "grey alone" row opaque.
    EXPECT_EQ(CanvasStyle::create(0.3f)->alpha(), 1);
}

TEST(CanvasStyle, GradientAndPatternGoToTheirSetters) {
    RefPtr<Gradient> gradient = Gradient::create(FloatPoint(0, 0), FloatPoint(1, 1));
    RefPtr<CanvasGradient> canvasGradient = CanvasGradient::create(gradient.get());
    // The style is made from the canvas wrapper, but what has to reach the context is the Gradient
    // inside it; the pointer checks below compare against that inner object.
    RefPtr<CanvasStyle> gradientStyle = CanvasStyle::create(canvasGradient.get());
    EXPECT_EQ(gradientStyle->type(), CanvasStyle::GradientStyle);

    GraphicsContext context;
    context.setRecording(true);
    // Read after the wrapper and the style are made, so the difference counts only what applying
    // the fill adds.
    int before = gradient->refCount();
    gradientStyle->applyFillColor(&context);
    EXPECT_EQ(gradient->refCount(), before + 2); // the context's reference and the record's
    EXPECT_EQ(context.fillStyle(), GraphicsContext::StyleKind::Gradient);
    EXPECT_EQ(context.fillGradient(), gradient.get());
    // The same context is used throughout, so its record grows across the gradient and pattern
    // steps and is checked as one sequence further down.
    gradientStyle->applyStrokeColor(&context);
    EXPECT_EQ(context.strokeGradient(), gradient.get());

    RefPtr<Pattern> pattern = Pattern::create(true, false);
    // The CanvasPattern is a temporary handed straight to the style, while the local RefPtr keeps
    // the Pattern alive for the pointer comparisons.
    RefPtr<CanvasStyle> patternStyle = CanvasStyle::create(CanvasPattern::create(pattern.get()));
    EXPECT_EQ(patternStyle->type(), CanvasStyle::PatternStyle);
    patternStyle->applyStrokeColor(&context);
    patternStyle->applyFillColor(&context);
    EXPECT_EQ(context.strokePattern(), pattern.get());
    EXPECT_EQ(context.fillPattern(), pattern.get());

    // Follows the order of the calls above: the gradient was applied as fill and then stroke, the
    // pattern as stroke and then fill. Swapping any of those lines means changing this list too.
    const Call::Type expected[] = {Call::SetFillGradient, Call::SetStrokeGradient,
                                   Call::SetStrokePattern, Call::SetFillPattern};
    // Stops the test on a different length, because the loop indexes the recorded calls by the
    // size of the expected list.
    ASSERT_EQ(context.calls().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(context.calls()[i].type, expected[i]) << i;

    // A colour set later replaces the pattern as the fill.
    CanvasStyle::create(String("red"))->applyFillColor(&context);
    // The getter reports the current kind of fill, not the history, so one colour is enough to
    // displace the pattern.
    EXPECT_EQ(context.fillStyle(), GraphicsContext::StyleKind::Color);
}

// There is nothing to compare here; the test passes if the calls return without touching the null
// context. It covers a colour style for both fill and stroke, and a gradient style for fill, as
// the two kinds end in different setters.
TEST(CanvasStyle, NullContextIsIgnored) {
    RefPtr<CanvasStyle> style = CanvasStyle::create(String("red"));
    style->applyFillColor(nullptr);
    style->applyStrokeColor(nullptr);
    RefPtr<CanvasStyle> gradient = CanvasStyle::create(
        CanvasGradient::create(Gradient::create(FloatPoint(), FloatPoint(1, 0))));
    gradient->applyFillColor(nullptr);
}

} // namespace
