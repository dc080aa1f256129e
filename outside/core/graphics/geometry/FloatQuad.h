#pragma once
// Stand-in: the four corners and move; no bounding box or containment tests.
// FloatQuad: four corners in float coordinates, in order around the quadrilateral; what a
// rectangle becomes under a transform.

#include "core/graphics/geometry/FloatPoint.h"

namespace Tessaron {

class FloatQuad {
public:
    constexpr FloatQuad() = default;
    constexpr FloatQuad(const FloatPoint& p1, const FloatPoint& p2, const FloatPoint& p3,
                        const FloatPoint& p4)
        : m_p1(p1), m_p2(p2), m_p3(p3), m_p4(p4) {}

    constexpr FloatPoint p1() const { return m_p1; }
    constexpr FloatPoint p2() const { return m_p2; }
    constexpr FloatPoint p3() const { return m_p3; }
    constexpr FloatPoint p4() const { return m_p4; }

    void move(float dx, float dy) {
        m_p1.move(dx, dy);
        m_p2.move(dx, dy);
        m_p3.move(dx, dy);
        m_p4.move(dx, dy);
    }

    friend constexpr bool operator==(const FloatQuad&, const FloatQuad&) = default;

private:
    FloatPoint m_p1, m_p2, m_p3, m_p4;
};

} // namespace Tessaron
