#pragma once
// The value of a border image: the image, its four slices and the horizontal and vertical
// repeat rules (CSS value identifiers).

#include "core/document/css/Rect.h"
#include "document/style/CSSValue.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class CSSBorderImageValue final : public CSSValue {
public:
    // Takes over both references.
    static PassRefPtr<CSSBorderImageValue> create(PassRefPtr<CSSValue> image,
                                                  PassRefPtr<Rect> imageSlices, int horizontalRule,
                                                  int verticalRule) {
        return adoptRef(new CSSBorderImageValue(image, imageSlices, horizontalRule, verticalRule));
    }

    CSSValue* imageValue() const { return m_image.get(); }
    Rect* imageSliceRect() const { return m_imageSliceRect.get(); }
    int horizontalRule() const { return m_horizontalSizeRule; }
    int verticalRule() const { return m_verticalSizeRule; }

    // Seven parts joined by single spaces: image, top, right, bottom, left, the horizontal and
    // the vertical rule. A missing image or slice writes an empty part, so the count holds.
    String cssText() const override;
    void addSubresourceStyleURLs(SubresourceURLSet&, const CSSStyleSheet*) override;

private:
    CSSBorderImageValue(PassRefPtr<CSSValue>, PassRefPtr<Rect>, int horizontalRule,
                        int verticalRule);

    // Released in the reverse order: the slices (and their values) before the image.
    RefPtr<CSSValue> m_image;
    RefPtr<Rect> m_imageSliceRect;
    int m_horizontalSizeRule;
    int m_verticalSizeRule;
};

} // namespace Tessaron
