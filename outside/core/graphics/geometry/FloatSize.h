#pragma once
// Stand-in: the two sides with scale, the emptiness test and the arithmetic the units call.
// FloatSize: a width and a height in float coordinates.

#include "core/graphics/geometry/IntSize.h"

namespace Tessaron {

class FloatSize {
public:
    constexpr FloatSize() = default;
    constexpr FloatSize(float width, float height) : m_width(width), m_height(height) {}
    constexpr FloatSize(const IntSize& s)
        : m_width(static_cast<float>(s.width())), m_height(static_cast<float>(s.height())) {}

    constexpr float width() const { return m_width; }
    constexpr float height() const { return m_height; }
    void setWidth(float width) { m_width = width; }
    void setHeight(float height) { m_height = height; }

    // Empty when either side is not above 0; a NaN side therefore does not make it empty.
    constexpr bool isEmpty() const { return m_width <= 0 || m_height <= 0; }

    void scale(float s) {
        m_width *= s;
        m_height *= s;
    }

    friend constexpr bool operator==(const FloatSize&, const FloatSize&) = default;

    friend constexpr FloatSize operator+(const FloatSize& a, const FloatSize& b) {
        return FloatSize(a.m_width + b.m_width, a.m_height + b.m_height);
    }
    friend constexpr FloatSize operator-(const FloatSize& a, const FloatSize& b) {
        return FloatSize(a.m_width - b.m_width, a.m_height - b.m_height);
    }

private:
    float m_width = 0;
    float m_height = 0;
};

} // namespace Tessaron
