#pragma once
// Stand-in: the two coordinates and their accessors, no more.
// IntPoint: a position in whole pixels.

namespace Tessaron {

class IntPoint {
public:
    constexpr IntPoint() = default;
    constexpr IntPoint(int x, int y) : m_x(x), m_y(y) {}

    constexpr int x() const { return m_x; }
    constexpr int y() const { return m_y; }
    void setX(int x) { m_x = x; }
    void setY(int y) { m_y = y; }

    friend constexpr bool operator==(const IntPoint&, const IntPoint&) = default;

private:
    int m_x = 0;
    int m_y = 0;
};

} // namespace Tessaron
