/*
 * Holds one canvas style value and sets it on a graphics context. Each constructor records a type
 * tag and fills the members that type uses; the rest keep their defaults. Both public apply
 * methods go through one switch on the tag, which either reduces the value to a single RGBA colour
 * or hands over the gradient or pattern.
 */
#include "graphics/CanvasStyle.h"

#include "core/graphics/CSSParser.h"
#include "core/graphics/GraphicsContext.h"

namespace Tessaron {

namespace {

// The colour of a colour text: a hexadecimal or named colour first, else the CSS colour forms.
bool colorFromText(const String& text, RGBA32& rgba) {
    Color color(text);
    if (color.isValid()) {
        rgba = color.rgb();
        return true;
    }
    return CSSParser::parseColor(rgba, text, false);
}

} // namespace

// The alpha member stays at its default 0 here, and apply does not read it for this type.
CanvasStyle::CanvasStyle(const String& color) : m_type(ColorString), m_color(color) {}

CanvasStyle::CanvasStyle(float grayLevel) : m_type(GrayLevel), m_alpha(1), m_grayLevel(grayLevel) {}

CanvasStyle::CanvasStyle(const String& color, float alpha)
    : m_type(ColorStringWithAlpha), m_color(color), m_alpha(alpha) {}

CanvasStyle::CanvasStyle(float grayLevel, float alpha)
    : m_type(GrayLevel), m_alpha(alpha), m_grayLevel(grayLevel) {}

CanvasStyle::CanvasStyle(float r, float g, float b, float a)
    : m_type(RGBA), m_alpha(a), m_red(r), m_green(g), m_blue(b) {}

CanvasStyle::CanvasStyle(float c, float m, float y, float k, float a)
    : m_type(CMYKA), m_alpha(a), m_cyan(c), m_magenta(m), m_yellow(y), m_black(k) {}

// The tag is GradientStyle only for a non-null gradient, so apply can dereference m_gradient
// unchecked. Members initialise in declaration order: m_type must stay declared before m_gradient,
// so that the test runs before the pointer is handed over.
CanvasStyle::CanvasStyle(PassRefPtr<CanvasGradient> gradient)
    : m_type(gradient ? GradientStyle : ColorString), m_gradient(gradient) {}

CanvasStyle::CanvasStyle(PassRefPtr<CanvasPattern> pattern)
    : m_type(pattern ? PatternStyle : ColorString), m_pattern(pattern) {}

void CanvasStyle::applyStrokeColor(GraphicsContext* context) const {
    apply(context, Target::Stroke);
}

void CanvasStyle::applyFillColor(GraphicsContext* context) const {
    apply(context, Target::Fill);
}

void CanvasStyle::apply(GraphicsContext* context, Target target) const {
    if (!context)
        return;
    RGBA32 rgba = 0;
    switch (m_type) {
    case ColorString:
        // Text that does not parse returns before any setter, so the context keeps the style it
        // had.
        if (!colorFromText(m_color, rgba))
            return;
        break;
    case ColorStringWithAlpha:
        if (!colorFromText(m_color, rgba))
            return;
        rgba = colorWithOverrideAlpha(rgba, m_alpha);
        break;
    case GrayLevel:
        rgba = makeRGBA32FromFloats(m_grayLevel, m_grayLevel, m_grayLevel, m_alpha);
        break;
    case RGBA:
        rgba = makeRGBA32FromFloats(m_red, m_green, m_blue, m_alpha);
        break;
    case CMYKA:
        rgba = makeRGBAFromCMYKA(m_cyan, m_magenta, m_yellow, m_black, m_alpha);
        break;
    case GradientStyle:
        // Gradients and patterns set themselves and return, so the colour setters below are not
        // reached with rgba still 0.
        if (target == Target::Stroke)
            context->setStrokeGradient(m_gradient->gradient());
        else
            context->setFillGradient(m_gradient->gradient());
        return;
    case PatternStyle:
        if (target == Target::Stroke)
            context->setStrokePattern(m_pattern->pattern());
        else
            context->setFillPattern(m_pattern->pattern());
        return;
    }
    if (target == Target::Stroke)
        context->setStrokeColor(rgba);
    else
        context->setFillColor(rgba);
}

} // namespace Tessaron
