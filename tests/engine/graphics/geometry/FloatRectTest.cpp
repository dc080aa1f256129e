#include "graphics/geometry/FloatRect.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>

namespace Tessaron {

static void PrintTo(const FloatRect& r, std::ostream* os) {
    *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
static void PrintTo(const IntRect& r, std::ostream* os) {
    *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(FloatRect, EmptinessNeedsBothSidesAboveZero) {
    EXPECT_FALSE(FloatRect(0, 0, 1, 1).isEmpty());
    EXPECT_TRUE(FloatRect(0, 0, 0, 1).isEmpty());
    EXPECT_TRUE(FloatRect(0, 0, 1, -1).isEmpty());
    EXPECT_FALSE(FloatRect(0, 0, kNaN, 1).isEmpty());
    EXPECT_FALSE(FloatRect(0, 0, kNaN, kNaN).isEmpty());
}

TEST(FloatRect, Conversions) {
    EXPECT_EQ(FloatRect(IntRect(-3, 4, 5, 6)), FloatRect(-3, 4, 5, 6));
    // 0.1 is not a float: the result is the float nearest to each double.
    EXPECT_EQ(FloatRect::narrowPrecision(0.1, 1e39, -2.5, 16777217.0),
              FloatRect(0.1f, kInf, -2.5f, 16777216.0f));
}

struct PairCase {
    FloatRect a;
    FloatRect b;
    bool intersects;
    bool contains;
    FloatRect intersection;
    FloatRect united;
};

TEST(FloatRect, PairOperations) {
    const PairCase cases[] = {
        // Overlap.
        {{0, 0, 10, 10}, {5, 5, 10, 10}, true, false, {5, 5, 5, 5}, {0, 0, 15, 15}},
        // Shared edge: no intersection, and intersect gives the zero rectangle.
        {{0, 0, 10, 10}, {10, 0, 5, 10}, false, false, {0, 0, 0, 0}, {0, 0, 15, 10}},
        // Equal rectangles contain each other.
        {{0, 0, 10, 10}, {0, 0, 10, 10}, true, true, {0, 0, 10, 10}, {0, 0, 10, 10}},
        // An empty rectangle inside the bounds is contained but intersects nothing.
        {{0, 0, 10, 10}, {5, 5, 0, 0}, false, true, {0, 0, 0, 0}, {0, 0, 10, 10}},
        // Disjoint.
        {{0, 0, 10, 10}, {20, 20, 5, 5}, false, false, {0, 0, 0, 0}, {0, 0, 25, 25}},
        // Nested.
        {{-5, -5, 20, 20}, {0, 0, 1, 2}, true, true, {0, 0, 1, 2}, {-5, -5, 20, 20}},
        // Uniting with an empty rectangle takes the other one whole.
        {{0, 0, 0, 0}, {1, 2, 3, 4}, false, false, {0, 0, 0, 0}, {1, 2, 3, 4}},
        {{1, 2, 3, 4}, {50, 50, -1, 0}, false, false, {0, 0, 0, 0}, {1, 2, 3, 4}},
        // Negative sizes: contains compares bounds only, intersect collapses to zero.
        {{0, 0, 10, 10}, {8, 2, -4, 4}, false, true, {0, 0, 0, 0}, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {2, 2, 4, -4}, false, true, {0, 0, 0, 0}, {0, 0, 10, 10}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " with " + testing::PrintToString(c.b));
        EXPECT_EQ(c.a.intersects(c.b), c.intersects);
        EXPECT_EQ(c.b.intersects(c.a), c.intersects);
        EXPECT_EQ(c.a.contains(c.b), c.contains);
        FloatRect i = c.a;
        i.intersect(c.b);
        EXPECT_EQ(i, c.intersection);
        FloatRect u = c.a;
        u.unite(c.b);
        EXPECT_EQ(u, c.united);
    }
}

TEST(FloatRect, ScaleMultipliesAllFour) {
    FloatRect r(1, -2, 3, 4);
    r.scale(2.5f);
    EXPECT_EQ(r, FloatRect(2.5f, -5, 7.5f, 10));
}

TEST(FloatRect, MapRect) {
    FloatRect source(10, 10, 100, 50);
    FloatRect destination(0, 0, 200, 25);
    EXPECT_EQ(mapRect(FloatRect(60, 20, 10, 10), source, destination), FloatRect(100, 5, 20, 5));
    EXPECT_EQ(mapRect(source, source, destination), destination);
    EXPECT_EQ(mapRect(FloatRect(1, 1, 1, 1), FloatRect(0, 0, 0, 5), destination), FloatRect());
    EXPECT_EQ(mapRect(FloatRect(1, 1, 1, 1), FloatRect(0, 0, 5, 0), destination), FloatRect());
}

TEST(FloatRect, EnclosingIntRect) {
    struct Case {
        FloatRect r;
        IntRect expected;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 1, 1}, {0, 0, 2, 2}},
        {{1, 2, 3, 4}, {1, 2, 3, 4}},
        {{-0.5f, -1.25f, 0.25f, 0.5f}, {-1, -2, 1, 2}},
        {{2.25f, 3, 0, 0}, {2, 3, 1, 0}},
        // Out of range and NaN edges clamp instead of converting out of range.
        {{kNaN, kNaN, 5, 5}, {0, 0, 0, 0}},
        {{1, 1, kNaN, kNaN}, {1, 1, -1, -1}},
        {{3e9f, -3e9f, 10, 10}, {INT_MAX, INT_MIN, 0, 0}},
        // -inf + inf is a NaN right edge, which counts as 0.
        {{-kInf, -kInf, kInf, kInf}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        // The width saturates rather than overflowing.
        {{-3e9f, -3e9f, 6e9f, 6e9f}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.r));
        EXPECT_EQ(enclosingIntRect(c.r), c.expected);
    }
}

} // namespace
} // namespace Tessaron
