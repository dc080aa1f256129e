#pragma once
// Stand-in: the drawing state the units use, over an SDL surface, with a record of every call.
// GraphicsContext: drawing state over a platform target, the SDL surface being drawn on (null
// for a context that only keeps state). Of its state the canvas styles set the stroke and fill
// styles: a colour, a gradient or a pattern, the last one set being in force. The image units
// use the drawing origin (a translation), the opacity of the transparency layer, the composite
// operator and the clip, all kept by save and restore; the clip is the target's SDL clip
// rectangle. A context can also record, in order, every style call, state change and fill it
// receives, and every glyph the text code draws on it, which is how the callers' effects are
// checked without a surface.

#include "core/graphics/Color.h"
#include "core/graphics/Generator.h"
#include "core/graphics/Pattern.h"
#include "core/graphics/geometry/FloatPoint.h"
#include "core/graphics/geometry/IntPoint.h"
#include "core/graphics/geometry/IntSize.h"
#include "core/graphics/geometry/TransformationMatrix.h"
#include "graphics/GraphicsTypes.h"
#include "graphics/geometry/FloatRect.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

#include <cstdint>

struct SDL_Surface;

namespace Tessaron {

class SimpleFontData;

using PlatformGraphicsContext = SDL_Surface;

class GraphicsContext {
public:
    enum class StyleKind { Color, Gradient, Pattern };

    struct Call {
        enum Type {
            SetStrokeColor,
            SetFillColor,
            SetStrokeGradient,
            SetFillGradient,
            SetStrokePattern,
            SetFillPattern,
            FillRectWithGenerator,
            FillRectWithColor,
            Save,
            Restore,
            Clip,
            SetCompositeOperation,
            Translate,
            Scale,
            SetShadow,
            ClearShadow,
        };
        Type type;
        Color color;
        RefPtr<Generator> generator;
        RefPtr<Pattern> pattern;
        // The rectangle of fills and clips, as given; (dx, dy) of Translate and Scale in x, y;
        // the shadow's offset in x, y and its blur in width.
        FloatRect rect;
        CompositeOperator op = CompositeSourceOver;
    };

    // A glyph drawn by the text code: its id, its face and where its origin went.
    struct DrawnGlyph {
        uint16_t glyph;
        const SimpleFontData* fontData;
        FloatPoint point;
    };

    explicit GraphicsContext(PlatformGraphicsContext* = nullptr);
    virtual ~GraphicsContext();

    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    PlatformGraphicsContext* platformContext() const { return m_platformContext; }

    void setStrokeColor(const Color&);
    void setFillColor(const Color&);
    // The gradient goes in through its Generator base.
    void setStrokeGradient(PassRefPtr<Generator>);
    void setFillGradient(PassRefPtr<Generator>);
    void setStrokePattern(PassRefPtr<Pattern>);
    void setFillPattern(PassRefPtr<Pattern>);

    StyleKind strokeStyle() const { return m_strokeStyle; }
    StyleKind fillStyle() const { return m_fillStyle; }
    const Color& strokeColor() const { return m_strokeColor; }
    const Color& fillColor() const { return m_fillColor; }
    Generator* strokeGradient() const { return m_strokeGradient.get(); }
    Generator* fillGradient() const { return m_fillGradient.get(); }
    Pattern* strokePattern() const { return m_strokePattern.get(); }
    Pattern* fillPattern() const { return m_fillPattern.get(); }

    // Fills the rectangle with what the generator makes: the generator gets the rectangle in
    // user space and paints on the platform context (nothing without one) through the current
    // transform, so what it draws moves and scales with the context.
    virtual void fillRect(const FloatRect&, Generator&);
    // Copy replaces the pixels; every other operator composes the colour over them.
    void fillRect(const FloatRect&, const Color&);

    void save();
    // Without a matching save, does nothing.
    void restore();

    // Narrows the clip to the rectangle (in user space, after the origin), truncated to whole
    // pixels; a clip outside the target leaves nothing to draw on.
    void clip(const FloatRect&);

    void setCompositeOperation(CompositeOperator op);
    CompositeOperator compositeOperation() const { return m_state.op; }

    void translate(float dx, float dy);
    void scale(float sx, float sy);
    // The whole-pixel part of the translation: where user space (0, 0) lies on the target.
    IntPoint origin() const;
    // The current transform from user space to the target: the scale, then the translation.
    TransformationMatrix getCTM() const;

    // The opacity of what is drawn, 1.0 for opaque; layers multiply.
    float transparencyLayer() const { return m_state.opacity; }
    void beginTransparencyLayer(float opacity);
    void endTransparencyLayer();

    // The shadow drawn under what follows (text, here), until cleared. Not drawn here: kept as
    // state and recorded.
    void setShadow(const IntSize& offset, int blur, const Color&);
    void clearShadow();
    bool hasShadow() const { return m_hasShadow; }
    IntSize shadowOffset() const { return m_shadowOffset; }
    int shadowBlur() const { return m_shadowBlur; }
    const Color& shadowColor() const { return m_shadowColor; }

    void setRecording(bool recording) { m_recording = recording; }
    const Zarn::Vector<Call>& calls() const { return m_calls; }
    // Kept only while recording; there are no glyph images to put on a surface.
    void drawGlyph(uint16_t glyph, const SimpleFontData* fontData, const FloatPoint& point) {
        if (m_recording)
            m_glyphs.append(DrawnGlyph{glyph, fontData, point});
    }
    const Zarn::Vector<DrawnGlyph>& drawnGlyphs() const { return m_glyphs; }

private:
    void record(Call::Type, const Color& = Color(), Generator* = nullptr, Pattern* = nullptr,
                const FloatRect& = FloatRect(), CompositeOperator = CompositeSourceOver);

    struct State {
        CompositeOperator op = CompositeSourceOver;
        float translateX = 0, translateY = 0;
        float scaleX = 1, scaleY = 1;
        float opacity = 1;
        // The target's clip rectangle when this state was saved.
        int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
    };

    FloatRect toDevice(const FloatRect&) const;

    PlatformGraphicsContext* m_platformContext;
    State m_state;
    Zarn::Vector<State> m_savedStates;
    Zarn::Vector<float> m_layerOpacities;
    StyleKind m_strokeStyle = StyleKind::Color;
    StyleKind m_fillStyle = StyleKind::Color;
    Color m_strokeColor = Color::black;
    Color m_fillColor = Color::black;
    RefPtr<Generator> m_strokeGradient;
    RefPtr<Generator> m_fillGradient;
    RefPtr<Pattern> m_strokePattern;
    RefPtr<Pattern> m_fillPattern;
    bool m_hasShadow = false;
    IntSize m_shadowOffset;
    int m_shadowBlur = 0;
    Color m_shadowColor;
    bool m_recording = false;
    Zarn::Vector<Call> m_calls;
    Zarn::Vector<DrawnGlyph> m_glyphs;
};

} // namespace Tessaron
