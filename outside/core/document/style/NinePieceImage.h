#pragma once
// Stand-in: the nine-piece image value and its comparison; it draws nothing.
// NinePieceImage: a border or mask box image cut into nine pieces: the image (shared), four
// slice lengths and how the edge pieces repeat horizontally and vertically.

#include "core/graphics/LengthBox.h"
#include "document/style/StyleImage.h"
#include "zarn/RefPtr.h"

#include <cstdint>

namespace Tessaron {

enum ENinePieceImageRule { StretchImageRule = 0, RoundImageRule = 1, RepeatImageRule = 2 };

class NinePieceImage {
public:
    NinePieceImage() : m_horizontalRule(StretchImageRule), m_verticalRule(StretchImageRule) {}
    NinePieceImage(PassRefPtr<StyleImage> image, const LengthBox& slices,
                   ENinePieceImageRule horizontal, ENinePieceImageRule vertical)
        : m_image(image), m_slices(slices), m_horizontalRule(horizontal), m_verticalRule(vertical) {
    }

    // The same image (by styleImagesEqual), slices and rules.
    bool operator==(const NinePieceImage& o) const {
        return styleImagesEqual(m_image.get(), o.m_image.get()) && m_slices == o.m_slices &&
               m_horizontalRule == o.m_horizontalRule && m_verticalRule == o.m_verticalRule;
    }
    bool operator!=(const NinePieceImage& o) const { return !(*this == o); }

    bool hasImage() const { return m_image.get(); }
    StyleImage* image() const { return m_image.get(); }
    void setImage(PassRefPtr<StyleImage> image) { m_image = image; }
    const LengthBox& slices() const { return m_slices; }
    void setSlices(const LengthBox& slices) { m_slices = slices; }
    ENinePieceImageRule horizontalRule() const {
        return static_cast<ENinePieceImageRule>(m_horizontalRule);
    }
    ENinePieceImageRule verticalRule() const {
        return static_cast<ENinePieceImageRule>(m_verticalRule);
    }
    void setHorizontalRule(ENinePieceImageRule rule) { m_horizontalRule = rule; }
    void setVerticalRule(ENinePieceImageRule rule) { m_verticalRule = rule; }

private:
    RefPtr<StyleImage> m_image;
    LengthBox m_slices; // auto on every side
    uint8_t m_horizontalRule : 2;
    uint8_t m_verticalRule : 2;
};

} // namespace Tessaron
