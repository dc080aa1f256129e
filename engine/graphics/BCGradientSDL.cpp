#include "graphics/Gradient.h"

#include "core/GraphicsContext.h"

namespace Tessaron {

// SDL has no gradient object: a fill asks getColor for what it paints, so there is no platform
// gradient to free or to transform.
void Gradient::platformDestroy() {
    m_gradient = nullptr;
}

void Gradient::setPlatformGradientSpaceTransform(const TransformationMatrix&) {}

void Gradient::fill(GraphicsContext* context, const FloatRect& rect) {
    if (context)
        context->fillRect(rect, *this);
}

} // namespace Tessaron
