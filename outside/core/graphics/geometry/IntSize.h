#pragma once
// Stand-in: the two sides, their accessors and the emptiness tests, no more.
// IntSize: a width and a height in whole pixels.

namespace Tessaron {

class IntSize {
public:
    constexpr IntSize() = default;
    constexpr IntSize(int width, int height) : m_width(width), m_height(height) {}

    constexpr int width() const { return m_width; }
    constexpr int height() const { return m_height; }
    void setWidth(int width) { m_width = width; }
    void setHeight(int height) { m_height = height; }

    // Empty when either side is not positive.
    constexpr bool isEmpty() const { return m_width <= 0 || m_height <= 0; }
    constexpr bool isZero() const { return !m_width && !m_height; }

    friend constexpr bool operator==(const IntSize&, const IntSize&) = default;

private:
    int m_width = 0;
    int m_height = 0;
};

} // namespace Tessaron
