#pragma once
// CanvasStyle: the value of a canvas fill or stroke style (a colour given as text, optionally
// with an alpha; a grey level; RGBA or CMYKA components; a gradient; a pattern), which applies
// itself to a graphics context. Immutable once made.

#include "core/graphics/CanvasGradient.h"
#include "core/graphics/CanvasPattern.h"
#include "core/platform/text/String.h"
#include "zarn/FastMalloc.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class GraphicsContext;

class CanvasStyle : public RefCounted<CanvasStyle>, public Zarn::FastAllocBase {
public:
    enum Type {
        ColorString = 0,
        ColorStringWithAlpha = 1,
        GrayLevel = 2,
        RGBA = 3,
        CMYKA = 4,
        GradientStyle = 5,
        PatternStyle = 6,
    };

    static PassRefPtr<CanvasStyle> create(const String& color) {
        return adoptRef(new CanvasStyle(color));
    }
    static PassRefPtr<CanvasStyle> create(float grayLevel) {
        return adoptRef(new CanvasStyle(grayLevel));
    }
    static PassRefPtr<CanvasStyle> create(const String& color, float alpha) {
        return adoptRef(new CanvasStyle(color, alpha));
    }
    static PassRefPtr<CanvasStyle> create(float grayLevel, float alpha) {
        return adoptRef(new CanvasStyle(grayLevel, alpha));
    }
    static PassRefPtr<CanvasStyle> create(float r, float g, float b, float a) {
        return adoptRef(new CanvasStyle(r, g, b, a));
    }
    static PassRefPtr<CanvasStyle> create(float c, float m, float y, float k, float a) {
        return adoptRef(new CanvasStyle(c, m, y, k, a));
    }
    // A null gradient or pattern makes a colour-text style with a null text.
    static PassRefPtr<CanvasStyle> create(PassRefPtr<CanvasGradient> gradient) {
        return adoptRef(new CanvasStyle(gradient));
    }
    static PassRefPtr<CanvasStyle> create(PassRefPtr<CanvasPattern> pattern) {
        return adoptRef(new CanvasStyle(pattern));
    }

    Type type() const { return m_type; }
    const String& color() const { return m_color; }
    CanvasGradient* canvasGradient() const { return m_gradient.get(); }
    CanvasPattern* canvasPattern() const { return m_pattern.get(); }
    float alpha() const { return m_alpha; }

    // Set as the context's stroke or fill style; nothing for a null context, or for colour text
    // that does not parse.
    void applyStrokeColor(GraphicsContext*) const;
    void applyFillColor(GraphicsContext*) const;

private:
    explicit CanvasStyle(const String& color);
    explicit CanvasStyle(float grayLevel);
    CanvasStyle(const String& color, float alpha);
    CanvasStyle(float grayLevel, float alpha);
    CanvasStyle(float r, float g, float b, float a);
    CanvasStyle(float c, float m, float y, float k, float a);
    explicit CanvasStyle(PassRefPtr<CanvasGradient>);
    explicit CanvasStyle(PassRefPtr<CanvasPattern>);

    enum class Target { Stroke, Fill };
    void apply(GraphicsContext*, Target) const;

    Type m_type;
    String m_color;
    RefPtr<CanvasGradient> m_gradient;
    RefPtr<CanvasPattern> m_pattern;
    float m_alpha = 0;
    float m_grayLevel = 0;
    float m_red = 0;
    float m_green = 0;
    float m_blue = 0;
    float m_cyan = 0;
    float m_magenta = 0;
    float m_yellow = 0;
    float m_black = 0;
};

} // namespace Tessaron
