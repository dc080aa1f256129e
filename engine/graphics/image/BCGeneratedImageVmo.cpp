/*
 * Paints an image from m_generator, which fills an area of m_size: either straight into the
 * context through a clip and transform, or into a temporary buffer whose image is then tiled.
 */
#include "graphics/image/GeneratedImage.h"

#include "core/graphics/GraphicsContext.h"
#include "core/graphics/ImageBuffer.h"

namespace Tessaron {

void GeneratedImage::draw(GraphicsContext* context, const FloatRect& destination,
                          const FloatRect& source, CompositeOperator op) {
    context->save();
    context->setCompositeOperation(op);
    // Clip while coordinates are still the caller's; the fill below covers all of m_size, not just
    // the source part.
    context->clip(destination);
    context->translate(destination.x(), destination.y());
    if (destination.size() != source.size())
        context->scale(destination.width() / source.width(),
                       destination.height() / source.height());
    // With source x 10, width 50 and destination x 100, width 100, x 10 lands at (10 - 10) * 2 +
    // 100 = 100.
    context->translate(-source.x(), -source.y());
    context->fillRect(FloatRect(FloatPoint(), FloatSize(m_size)), *m_generator);
    context->restore();
}

void GeneratedImage::drawPattern(GraphicsContext* context, const FloatRect& tile,
                                 const TransformationMatrix& patternTransform,
                                 const FloatPoint& phase, CompositeOperator op,
                                 const FloatRect& destination) {
    std::unique_ptr<ImageBuffer> buffer = ImageBuffer::create(m_size, false);
    // If no buffer can be made, the pattern is silently left undrawn.
    if (!buffer)
        return;
    buffer->context()->fillRect(FloatRect(FloatPoint(), FloatSize(m_size)), *m_generator);
    buffer->image()->drawPattern(context, tile, patternTransform, phase, op, destination);
}

} // namespace Tessaron
