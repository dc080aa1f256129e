// FloatRect's out-of-line operations.

#include "graphics/geometry/FloatRect.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Tessaron {

// The integer origin and size are each converted on their own, by the constructors of the two
// members.
FloatRect::FloatRect(const IntRect& r) : m_location(r.location()), m_size(r.size()) {}

FloatRect FloatRect::narrowPrecision(double x, double y, double width, double height) {
    return FloatRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                     static_cast<float>(height));
}

// The comparisons are strict, so rectangles that only touch do not intersect: with x ranges 0-10
// and 10-20, 10 < 10 fails. An empty rectangle intersects nothing, wherever it lies.
bool FloatRect::intersects(const FloatRect& other) const {
    return !isEmpty() && !other.isEmpty() && x() < other.right() && other.x() < right() &&
           y() < other.bottom() && other.y() < bottom();
}

// Shared edges count as inside, so a rectangle contains itself.
bool FloatRect::contains(const FloatRect& other) const {
    return x() <= other.x() && other.right() <= right() && y() <= other.y() &&
           other.bottom() <= bottom();
}

void FloatRect::intersect(const FloatRect& other) {
    float left = std::max(x(), other.x());
    float top = std::max(y(), other.y());
    float newRight = std::min(right(), other.right());
    float newBottom = std::min(bottom(), other.bottom());
    // Rectangles that merely touch end here too, and the result is a default rectangle, not an
    // empty one at the place of contact.
    if (left >= newRight || top >= newBottom) {
        *this = FloatRect();
        return;
    }
    *this = FloatRect(left, top, newRight - left, newBottom - top);
}

void FloatRect::unite(const FloatRect& other) {
    // Empty rectangles are skipped so that their position cannot stretch the union. When both are
    // empty, this one keeps its value.
    if (other.isEmpty())
        return;
    if (isEmpty()) {
        *this = other;
        return;
    }
    float left = std::min(x(), other.x());
    float top = std::min(y(), other.y());
    float newRight = std::max(right(), other.right());
    float newBottom = std::max(bottom(), other.bottom());
    *this = FloatRect(left, top, newRight - left, newBottom - top);
}

// Scales about the coordinate origin, so the rectangle moves as well as grows: x 10 and width 5
// scaled by 2 give x 20 and width 10.
void FloatRect::scale(float s) {
    m_location = FloatPoint(x() * s, y() * s);
    m_size.scale(s);
}

namespace {

// A whole-valued float as an int: out-of-range values clamp, NaN becomes 0, so the conversion
// is always defined.
int clampToInt(float v) {
    if (std::isnan(v))
        return 0;
    // The bound is 2^31, one past INT_MAX, because a float cannot hold INT_MAX exactly. The lower
    // bound, -2^31, is INT_MIN itself and converts normally, hence the strict test there.
    if (v >= 2147483648.0f)
        return INT_MAX;
    if (v < -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(v);
}

// Subtracts in 64 bits, since INT_MAX - INT_MIN overflows an int; that case gives INT_MAX.
int saturatedDifference(int a, int b) {
    int64_t d = static_cast<int64_t>(a) - b;
    return static_cast<int>(std::clamp<int64_t>(d, INT_MIN, INT_MAX));
}

} // namespace

// Rounds the edges outwards and takes the size from them, as rounding the width alone could miss a
// pixel: x 1.5 and width 2 cover 1 to 4, a width of 3.
IntRect enclosingIntRect(const FloatRect& r) {
    int left = clampToInt(floorf(r.x()));
    int top = clampToInt(floorf(r.y()));
    int right = clampToInt(ceilf(r.right()));
    int bottom = clampToInt(ceilf(r.bottom()));
    return IntRect(left, top, saturatedDifference(right, left), saturatedDifference(bottom, top));
}

FloatRect mapRect(const FloatRect& r, const FloatRect& source, const FloatRect& destination) {
    // A source without width or height would mean dividing by zero below.
    if (!source.width() || !source.height())
        return FloatRect();
    float sx = destination.width() / source.width();
    float sy = destination.height() / source.height();
    return FloatRect(destination.x() + (r.x() - source.x()) * sx,
                     destination.y() + (r.y() - source.y()) * sy, r.width() * sx, r.height() * sy);
}

} // namespace Tessaron
