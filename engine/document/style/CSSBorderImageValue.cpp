/*
 * Holds a border image with its slices and two sizing rules, writes them out as CSS text and
 * passes on the request for resource addresses to the image.
 */
#include "document/style/CSSBorderImageValue.h"

#include "core/document/css/CSSPrimitiveValue.h"
#include "document/style/CSSValueText.h"

namespace Tessaron {

namespace {

String textOf(const CSSValue* value) {
    return value ? value->cssText() : String();
}

} // namespace

// Both rules are CSS identifier numbers, as cssText turns them into identifier values.
CSSBorderImageValue::CSSBorderImageValue(PassRefPtr<CSSValue> image, PassRefPtr<Rect> imageSlices,
                                         int horizontalRule, int verticalRule)
    : m_image(image), m_imageSliceRect(imageSlices), m_horizontalSizeRule(horizontalRule),
      m_verticalSizeRule(verticalRule) {}

String CSSBorderImageValue::cssText() const {
    Rect* slices = m_imageSliceRect.get();
    // The order is fixed: image, top, right, bottom and left slice, then the horizontal and
    // vertical rule. Without a slice rectangle its four places stay in the list with null strings.
    const String parts[] = {
        textOf(m_image.get()),
        textOf(slices ? slices->top() : nullptr),
        textOf(slices ? slices->right() : nullptr),
        textOf(slices ? slices->bottom() : nullptr),
        textOf(slices ? slices->left() : nullptr),
        CSSPrimitiveValue::createIdentifier(m_horizontalSizeRule)->cssText(),
        CSSPrimitiveValue::createIdentifier(m_verticalSizeRule)->cssText(),
    };
    CSSTextBuffer text;
    appendText(text, parts[0]);
    for (size_t i = 1; i < sizeof(parts) / sizeof(parts[0]); ++i) {
        // Written in front of every part but the first, even if the part is missing, so seven
        // parts always have six separators.
        text.append(' ');
        appendText(text, parts[i]);
    }
    return String::adopt(text);
}

void CSSBorderImageValue::addSubresourceStyleURLs(SubresourceURLSet& urls,
                                                  const CSSStyleSheet* styleSheet) {
    if (m_image)
        m_image->addSubresourceStyleURLs(urls, styleSheet);
}

} // namespace Tessaron
