#pragma once
// Stand-in: the border side and box border values with their comparisons, as the records hold them.
// BorderValue and BorderData: a border side (colour, width and style) and a box's four sides,
// border image and corner radii.

#include "core/document/style/NinePieceImage.h"
#include "core/graphics/Color.h"
#include "core/graphics/geometry/IntSize.h"

#include <cstdint>

namespace Tessaron {

enum EBorderStyle {
    BorderStyleNone = 0,
    BorderStyleHidden,
    BorderStyleInset,
    BorderStyleGroove,
    BorderStyleRidge,
    BorderStyleOutset,
    BorderStyleDotted,
    BorderStyleDashed,
    BorderStyleSolid,
    BorderStyleDouble
};

class BorderValue {
public:
    const Color& color() const { return m_color; }
    unsigned width() const { return m_bits & 0xFFF; }
    EBorderStyle style() const { return static_cast<EBorderStyle>(m_bits >> 12); }

    void setColor(const Color& color) { m_color = color; }
    // Widths keep their low 12 bits.
    void setWidth(unsigned width) { m_bits = (m_bits & 0xF000) | (width & 0xFFF); }
    void setStyle(EBorderStyle style) {
        m_bits = static_cast<uint16_t>((m_bits & 0xFFF) | ((style & 0xF) << 12));
    }

    // Width and style (one word), then the colour value and valid flag.
    bool operator==(const BorderValue& o) const {
        return m_bits == o.m_bits && m_color == o.m_color;
    }
    bool operator!=(const BorderValue& o) const { return !(*this == o); }

    // Zero exactly when the two sides are equal; lets a box compare its sides without a branch
    // per side.
    uint32_t difference(const BorderValue& o) const {
        return (m_bits ^ o.m_bits) | (m_color.rgb() ^ o.m_color.rgb()) |
               (m_color.isValid() ^ o.m_color.isValid());
    }

private:
    Color m_color;
    // The width in bits 0-11, the style in bits 12-15.
    uint16_t m_bits = 3;
};

struct BorderData {
    static int sizeDifference(const IntSize& a, const IntSize& b) {
        return (a.width() ^ b.width()) | (a.height() ^ b.height());
    }

    BorderValue left;
    BorderValue right;
    BorderValue top;
    BorderValue bottom;
    NinePieceImage image;
    IntSize topLeft;
    IntSize topRight;
    IntSize bottomLeft;
    IntSize bottomRight;

    // The sides, the image, the radii.
    bool operator==(const BorderData& o) const {
        if (left.difference(o.left) | right.difference(o.right) | top.difference(o.top) |
            bottom.difference(o.bottom))
            return false;
        if (!(image == o.image))
            return false;
        return !(sizeDifference(topLeft, o.topLeft) | sizeDifference(topRight, o.topRight) |
                 sizeDifference(bottomLeft, o.bottomLeft) |
                 sizeDifference(bottomRight, o.bottomRight));
    }
    bool operator!=(const BorderData& o) const { return !(*this == o); }
};

} // namespace Tessaron
