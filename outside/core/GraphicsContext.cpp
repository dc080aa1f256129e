/*
 * Holds the stroke and fill styles independently of each other. Each setter stores its value,
 * makes that kind the one in force and passes the call to record(). Values of the other kinds stay
 * stored, so after a gradient and then a colour the gradient is still held; strokeStyle() or
 * fillStyle() tells which counts.
 */
#include "core/GraphicsContext.h"

namespace Tessaron {

GraphicsContext::GraphicsContext(PlatformGraphicsContext* platformContext)
    : m_platformContext(platformContext) {}

GraphicsContext::~GraphicsContext() = default;

void GraphicsContext::record(Call::Type type, const Color& color, Generator* generator,
                             Pattern* pattern) {
    // Calls made while recording is off are dropped for good, not kept for later.
    if (m_recording)
        m_calls.append(Call{type, color, generator, pattern});
}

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

void GraphicsContext::setStrokeGradient(PassRefPtr<Generator> gradient) {
    m_strokeStyle = StyleKind::Gradient;
    m_strokeGradient = gradient;
    // Reads the member, as the assignment may have emptied the parameter.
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
    // Recorded before painting, so style calls the generator makes on this context come after it
    // in the list.
    record(Call::FillRectWithGenerator, Color(), &generator);
    generator.fill(this, rect);
}

} // namespace Tessaron
