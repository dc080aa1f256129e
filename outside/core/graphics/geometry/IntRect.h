/*
 * Stores a rectangle as an origin and a size and computes the right and bottom edges on request,
 * so the edges cannot get out of step with the setters.
 */
#pragma once
// Stand-in: origin and size with accessors and contains; no intersection or union.
// IntRect: a rectangle in whole pixels, its origin and its size.

#include "core/graphics/geometry/IntPoint.h"
#include "core/graphics/geometry/IntSize.h"

namespace Tessaron {

class IntRect {
public:
    constexpr IntRect() = default;
    constexpr IntRect(int x, int y, int width, int height)
        : m_location(x, y), m_size(width, height) {}
    constexpr IntRect(const IntPoint& location, const IntSize& size)
        : m_location(location), m_size(size) {}

    constexpr IntPoint location() const { return m_location; }
    constexpr IntSize size() const { return m_size; }
    constexpr int x() const { return m_location.x(); }
    constexpr int y() const { return m_location.y(); }
    constexpr int width() const { return m_size.width(); }
    constexpr int height() const { return m_size.height(); }
    // One past the last column: x 10 and width 5 give 15. The sum must fit in an int.
    constexpr int right() const { return x() + width(); }
    constexpr int bottom() const { return y() + height(); }
    // Right and bottom edges excluded.
    constexpr bool contains(int px, int py) const {
        // With a width or height of 0 or less no point can pass both tests of that axis.
        return px >= x() && px < right() && py >= y() && py < bottom();
    }

    void setLocation(const IntPoint& location) { m_location = location; }
    void setSize(const IntSize& size) { m_size = size; }
    // The width stays, so the right edge moves along with the left.
    void setX(int x) { m_location.setX(x); }
    void setY(int y) { m_location.setY(y); }
    void setWidth(int width) { m_size.setWidth(width); }
    void setHeight(int height) { m_size.setHeight(height); }

    constexpr bool isEmpty() const { return m_size.isEmpty(); }

    // Two empty rectangles at different origins are unequal.
    friend constexpr bool operator==(const IntRect&, const IntRect&) = default;

private:
    IntPoint m_location;
    IntSize m_size;
};

} // namespace Tessaron
