#pragma once
// GraphicsContext: drawing state over a platform target, the SDL surface being drawn on (null
// for a context that only keeps state). Of its state the canvas styles set the stroke and fill
// styles: a colour, a gradient or a pattern, the last one set being in force. A context can
// also record, in order, every style call and generator fill it receives, which is how the
// callers' effects are checked without a surface.

#include "core/Color.h"
#include "core/Generator.h"
#include "core/Pattern.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

struct SDL_Surface;

namespace Tessaron {

class FloatRect;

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
        };
        Type type;
        Color color;
        RefPtr<Generator> generator;
        RefPtr<Pattern> pattern;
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

    // Fills the rectangle with what the generator makes: the generator paints on the platform
    // context (and paints nothing without one).
    virtual void fillRect(const FloatRect&, Generator&);

    void setRecording(bool recording) { m_recording = recording; }
    const Zarn::Vector<Call>& calls() const { return m_calls; }

private:
    void record(Call::Type, const Color& = Color(), Generator* = nullptr, Pattern* = nullptr);

    PlatformGraphicsContext* m_platformContext;
    StyleKind m_strokeStyle = StyleKind::Color;
    StyleKind m_fillStyle = StyleKind::Color;
    Color m_strokeColor = Color::black;
    Color m_fillColor = Color::black;
    RefPtr<Generator> m_strokeGradient;
    RefPtr<Generator> m_fillGradient;
    RefPtr<Pattern> m_strokePattern;
    RefPtr<Pattern> m_fillPattern;
    bool m_recording = false;
    Zarn::Vector<Call> m_calls;
};

} // namespace Tessaron
