/*
 * Answers style image questions by asking the cached resource behind the handle, which is used
 * without a null test, so the image must be created with a resource.
 */
#include "document/style/StyleCachedImage.h"

#include "core/document/css/CSSPrimitiveValue.h"
#include "core/document/rendering/RenderObject.h"

namespace Tessaron {

PassRefPtr<CSSValue> StyleCachedImage::cssValue() {
    return CSSPrimitiveValue::create(m_image->url(), CSSPrimitiveValue::CSS_URI);
}

bool StyleCachedImage::canRender(float multiplier) const {
    if (m_image->errorOccurred())
        return false;
    // Both sides must be positive: a size of 0 by 20 cannot be rendered.
    IntSize size = m_image->imageSize(multiplier);
    return size.width() > 0 && size.height() > 0;
}

void StyleCachedImage::addClient(RenderObject* renderer) {
    m_image->addClient(renderer);
}

void StyleCachedImage::removeClient(RenderObject* renderer) {
    m_image->removeClient(renderer);
}

} // namespace Tessaron
