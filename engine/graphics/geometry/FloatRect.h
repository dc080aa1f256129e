#pragma once
// FloatRect: a rectangle in float coordinates, used by drawing, images, text selection and
// printing. Empty when its width or its height is not above 0, so a NaN size is not empty.

#include "core/graphics/geometry/FloatPoint.h"
#include "core/graphics/geometry/FloatSize.h"
#include "core/graphics/geometry/IntRect.h"

namespace Tessaron {

class FloatRect {
public:
    constexpr FloatRect() = default;
    constexpr FloatRect(const FloatPoint& location, const FloatSize& size)
        : m_location(location), m_size(size) {}
    constexpr FloatRect(float x, float y, float width, float height)
        : m_location(x, y), m_size(width, height) {}
    FloatRect(const IntRect&);

    // The four values rounded to float.
    static FloatRect narrowPrecision(double x, double y, double width, double height);

    constexpr FloatPoint location() const { return m_location; }
    constexpr FloatSize size() const { return m_size; }
    constexpr float x() const { return m_location.x(); }
    constexpr float y() const { return m_location.y(); }
    constexpr float width() const { return m_size.width(); }
    constexpr float height() const { return m_size.height(); }
    constexpr float right() const { return x() + width(); }
    constexpr float bottom() const { return y() + height(); }

    void setLocation(const FloatPoint& location) { m_location = location; }
    void setSize(const FloatSize& size) { m_size = size; }
    void setX(float x) { m_location.setX(x); }
    void setY(float y) { m_location.setY(y); }
    void setWidth(float width) { m_size.setWidth(width); }
    void setHeight(float height) { m_size.setHeight(height); }

    constexpr bool isEmpty() const { return m_size.isEmpty(); }

    void move(const FloatSize& delta) { m_location = m_location + delta; }
    void move(float dx, float dy) { m_location.move(dx, dy); }

    // Touching edges do not intersect, and an empty rectangle intersects nothing.
    bool intersects(const FloatRect&) const;
    // Bounds only: an empty rectangle inside the bounds is contained.
    bool contains(const FloatRect&) const;
    // Becomes the common part, or (0, 0, 0, 0) when there is none.
    void intersect(const FloatRect&);
    // Becomes the smallest rectangle holding both; empty rectangles add nothing.
    void unite(const FloatRect&);
    void scale(float s);

    friend constexpr bool operator==(const FloatRect&, const FloatRect&) = default;

private:
    FloatPoint m_location;
    FloatSize m_size;
};

// The smallest whole-pixel rectangle that covers r. Edges beyond the int range clamp to it and
// a NaN edge counts as 0; the width and height saturate at the largest int.
IntRect enclosingIntRect(const FloatRect& r);

// r carried from the coordinates of source into those of destination; (0, 0, 0, 0) when the
// source has no width or no height.
FloatRect mapRect(const FloatRect& r, const FloatRect& source, const FloatRect& destination);

} // namespace Tessaron
