/*
 * Holds a position as two floats and keeps positions and offsets apart in its arithmetic: adding
 * or subtracting a FloatSize shifts a point, while subtracting one point from another yields the
 * FloatSize between them.
 */
#pragma once
// Stand-in: the two coordinates with move and the arithmetic the units call.
// FloatPoint: a position in float coordinates.

#include "core/graphics/geometry/FloatSize.h"
#include "core/graphics/geometry/IntPoint.h"

namespace Tessaron {

class FloatPoint {
public:
    constexpr FloatPoint() = default;
    constexpr FloatPoint(float x, float y) : m_x(x), m_y(y) {}
    // Not explicit, so an IntPoint converts wherever a FloatPoint is expected; coordinates beyond
    // 2^24 may be rounded.
    constexpr FloatPoint(const IntPoint& p)
        : m_x(static_cast<float>(p.x())), m_y(static_cast<float>(p.y())) {}

    constexpr float x() const { return m_x; }
    constexpr float y() const { return m_y; }
    void setX(float x) { m_x = x; }
    void setY(float y) { m_y = y; }

    void move(float dx, float dy) {
        m_x += dx;
        m_y += dy;
    }

    // Exact comparison, with no tolerance for rounding.
    friend constexpr bool operator==(const FloatPoint&, const FloatPoint&) = default;

    friend constexpr FloatPoint operator+(const FloatPoint& p, const FloatSize& s) {
        return FloatPoint(p.m_x + s.width(), p.m_y + s.height());
    }
    friend constexpr FloatPoint operator-(const FloatPoint& p, const FloatSize& s) {
        return FloatPoint(p.m_x - s.width(), p.m_y - s.height());
    }
    // The offset that leads from b to a: (5, 7) - (2, 3) gives 3 by 4.
    friend constexpr FloatSize operator-(const FloatPoint& a, const FloatPoint& b) {
        return FloatSize(a.m_x - b.m_x, a.m_y - b.m_y);
    }

private:
    float m_x = 0;
    float m_y = 0;
};

} // namespace Tessaron
