// Path shapes and measurement: factories element by element, lengths against closed forms and
// a fine numeric integration, and the point and direction queries.
#include "core/graphics/geometry/Path.h"

#include "graphics/geometry/FloatRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace Tessaron;

namespace {

struct Element {
    PathElementType type;
    std::vector<FloatPoint> points;
};

std::vector<Element> elementsOf(const Path& path) {
    std::vector<Element> elements;
    path.apply(&elements, [](void* info, const PathElement* element) {
        static const int counts[] = {1, 1, 2, 3, 0};
        Element e{element->type, {}};
        for (int i = 0; i < counts[element->type]; ++i)
            e.points.push_back(element->points[i]);
        static_cast<std::vector<Element>*>(info)->push_back(e);
    });
    return elements;
}

std::vector<FloatPoint> endPoints(const Path& path) {
    std::vector<FloatPoint> ends;
    for (const Element& e : elementsOf(path)) {
        if (!e.points.empty())
            ends.push_back(e.points.back());
    }
    return ends;
}

// The length of a cubic curve by Simpson's rule on its speed, in double.
double integratedCubicLength(const FloatPoint p[4]) {
    auto speed = [&](double t) {
        double u = 1 - t;
        double dx = 3 * u * u * (p[1].x() - p[0].x()) + 6 * u * t * (p[2].x() - p[1].x()) +
                    3 * t * t * (p[3].x() - p[2].x());
        double dy = 3 * u * u * (p[1].y() - p[0].y()) + 6 * u * t * (p[2].y() - p[1].y()) +
                    3 * t * t * (p[3].y() - p[2].y());
        return std::sqrt(dx * dx + dy * dy);
    };
    const int steps = 20000;
    double sum = speed(0) + speed(1);
    for (int i = 1; i < steps; ++i)
        sum += speed(static_cast<double>(i) / steps) * (i % 2 ? 4 : 2);
    return sum / (3 * steps);
}

TEST(Path, DegenerateShapesAreEmpty) {
    EXPECT_TRUE(Path::createLine(FloatPoint(3, 4), FloatPoint(3, 4)).isEmpty());
    EXPECT_FALSE(Path::createLine(FloatPoint(3, 4), FloatPoint(3, 5)).isEmpty());
    EXPECT_TRUE(Path::createRectangle(FloatRect(0, 0, 0, 10)).isEmpty());
    EXPECT_TRUE(Path::createRectangle(FloatRect(0, 0, 10, -1)).isEmpty());
    EXPECT_TRUE(Path::createEllipse(FloatPoint(), 0, 5).isEmpty());
    EXPECT_TRUE(Path::createCircle(FloatPoint(), -1).isEmpty());
    EXPECT_TRUE(Path::createRoundedRectangle(FloatRect(0, 0, 10, 0), FloatSize(1, 1)).isEmpty());
    FloatSize r(1, 1);
    EXPECT_TRUE(Path::createRoundedRectangle(FloatRect(0, 0, 0, 10), r, r, r, r).isEmpty());
}

TEST(Path, RectangleMeasurements) {
    Path rect = Path::createRectangle(FloatRect(0, 0, 10, 20));
    EXPECT_FLOAT_EQ(rect.length(), 60);

    struct Case {
        float length;
        bool ok;
        FloatPoint point;
        float angle;
    };
    const Case cases[] = {
        {15, true, {10, 5}, 90},  {0, true, {0, 0}, 0},    {10, true, {10, 0}, 0},
        {35, true, {5, 20}, 180}, {55, true, {0, 5}, -90}, {60, true, {0, 0}, -90},
        {61, false, {0, 0}, 0}, // beyond the end: the last point, angle 0
        {NAN, false, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        FloatPoint p = rect.pointAtLength(c.length, ok);
        EXPECT_EQ(ok, c.ok) << c.length;
        EXPECT_NEAR(p.x(), c.point.x(), 1e-5) << c.length;
        EXPECT_NEAR(p.y(), c.point.y(), 1e-5) << c.length;
        ok = !c.ok;
        EXPECT_NEAR(rect.normalAngleAtLength(c.length, ok), c.angle, 1e-4) << c.length;
        EXPECT_EQ(ok, c.ok) << c.length;
    }
}

TEST(Path, CloseReturnsToTheSubpathStart) {
    Path triangle;
    triangle.moveTo(FloatPoint(0, 0));
    triangle.addLineTo(FloatPoint(3, 0));
    triangle.addLineTo(FloatPoint(3, 4));
    triangle.closeSubpath();
    EXPECT_EQ(triangle.currentPoint(), FloatPoint(0, 0));
    EXPECT_FLOAT_EQ(triangle.length(), 12);
    triangle.addLineTo(FloatPoint(0, 10));
    EXPECT_FLOAT_EQ(triangle.length(), 22);
}

TEST(Path, QueryAtTheStartDoesNotTakeTheMoveForADirection) {
    Path path;
    path.moveTo(FloatPoint(5, 5));
    path.addLineTo(FloatPoint(5, 15));
    bool ok = false;
    EXPECT_EQ(path.pointAtLength(0, ok), FloatPoint(5, 5));
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(path.normalAngleAtLength(0, ok), 0);

    // A query ending on a zero-length line keeps the direction of the line before it.
    Path withDot;
    withDot.moveTo(FloatPoint(0, 0));
    withDot.addLineTo(FloatPoint(0, 10));
    withDot.addQuadCurveTo(FloatPoint(0, 10), FloatPoint(0, 10));
    withDot.addLineTo(FloatPoint(10, 10));
    EXPECT_FLOAT_EQ(withDot.length(), 20);
    EXPECT_NEAR(withDot.normalAngleAtLength(10, ok), 90, 1e-4);
}

TEST(Path, RoundedRectangleShapes) {
    // Radii of half the size or more: four curves meeting at the mid-points of the sides.
    Path pill = Path::createRoundedRectangle(FloatRect(0, 0, 20, 10), FloatSize(15, 15));
    std::vector<Element> elements = elementsOf(pill);
    ASSERT_EQ(elements.size(), 6u);
    EXPECT_EQ(elements[0].type, PathElementMoveToPoint);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(elements[i].type, PathElementAddCurveToPoint);
    EXPECT_EQ(elements[5].type, PathElementCloseSubpath);
    const std::vector<FloatPoint> midPoints = {{10, 0}, {20, 5}, {10, 10}, {0, 5}, {10, 0}};
    EXPECT_EQ(endPoints(pill), midPoints);

    // Small radii: straight edges between the corners, controls at 0.448 of the radius.
    Path rounded = Path::createRoundedRectangle(FloatRect(10, 20, 100, 50), FloatSize(10, 5));
    elements = elementsOf(rounded);
    ASSERT_EQ(elements.size(), 10u);
    EXPECT_EQ(elements[1].points[0], FloatPoint(100, 20));
    EXPECT_EQ(elements[2].points[0], FloatPoint(110 - 0.448f * 10, 20));
    EXPECT_EQ(elements[2].points[2], FloatPoint(110, 25));

    // Four radii whose top pair exceeds the width: a plain rectangle.
    FloatSize big(60, 5), small(5, 5);
    Path plain = Path::createRoundedRectangle(FloatRect(0, 0, 100, 50), big, big, small, small);
    std::vector<FloatPoint> corners = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    EXPECT_EQ(endPoints(plain), corners);

    // Radii that fill the sides exactly still get their zero-length lines.
    FloatSize half(50, 25);
    Path full = Path::createRoundedRectangle(FloatRect(0, 0, 100, 50), half, half, half, half);
    elements = elementsOf(full);
    ASSERT_EQ(elements.size(), 10u);
    EXPECT_EQ(elements[1].type, PathElementAddLineToPoint);
    EXPECT_EQ(elements[1].points[0], FloatPoint(50, 0));
}

TEST(Path, CircleLengthIsItsPolygonsAndNearlyTwoPiR) {
    const float r = 50;
    Path circle = Path::createCircle(FloatPoint(7, 9), r);
    EXPECT_EQ(elementsOf(circle).size(), 1u + 99u + 1u); // move, lines, close
    double polygon = 2 * 100 * r * std::sin(std::numbers::pi / 100);
    EXPECT_NEAR(circle.length(), polygon, polygon * 1e-5);
    EXPECT_NEAR(circle.length(), 2 * std::numbers::pi * r, 2 * std::numbers::pi * r * 2e-4);

    Path ellipse = Path::createEllipse(FloatPoint(0, 0), 20, 10);
    EXPECT_EQ(endPoints(ellipse)[25], FloatPoint(20 * std::cos(std::numbers::pi_v<float> / 2),
                                                 10 * std::sin(std::numbers::pi_v<float> / 2)));
}

TEST(Path, CurveLengthsMatchIntegration) {
    const FloatPoint cubics[][4] = {
        {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, // straight: 30 without any split
        {{0, 0}, {0, 100}, {100, 100}, {100, 0}},
        {{10, 10}, {300, -40}, {-200, 80}, {40, 25}}, // a loop
        {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
    };
    for (const auto& c : cubics) {
        Path path;
        path.moveTo(c[0]);
        path.addBezierCurveTo(c[1], c[2], c[3]);
        double expected = integratedCubicLength(c);
        EXPECT_NEAR(path.length(), expected, expected * 1e-5) << c[1].x();
    }

    // A quadratic curve is the cubic with controls two thirds of the way to its control.
    Path quad;
    quad.moveTo(FloatPoint(0, 0));
    quad.addQuadCurveTo(FloatPoint(60, 90), FloatPoint(120, 0));
    const FloatPoint asCubic[4] = {{0, 0}, {40, 60}, {80, 60}, {120, 0}};
    double expected = integratedCubicLength(asCubic);
    EXPECT_NEAR(quad.length(), expected, expected * 1e-5);
}

TEST(Path, PointAndAngleAlongACurve) {
    Path arch;
    arch.moveTo(FloatPoint(0, 0));
    arch.addBezierCurveTo(FloatPoint(0, 100), FloatPoint(100, 100), FloatPoint(100, 0));
    arch.addLineTo(FloatPoint(200, 0));
    float curve = arch.length() - 100;
    bool ok = false;
    FloatPoint top = arch.pointAtLength(curve / 2, ok);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(top.x(), 50, 1e-2);
    EXPECT_NEAR(top.y(), 75, 1e-2);
    // The direction is that of the flat piece reached, good to about half a degree.
    EXPECT_NEAR(arch.normalAngleAtLength(curve / 2, ok), 0, 0.5);
    EXPECT_NEAR(arch.normalAngleAtLength(curve + 50, ok), 0, 1e-4);
    FloatPoint onLine = arch.pointAtLength(curve + 50, ok);
    EXPECT_NEAR(onLine.x(), 150, 1e-2);
    EXPECT_NEAR(onLine.y(), 0, 1e-3);
}

TEST(Path, CurvesThatNeverFlattenStillFinish) {
    // Far from the origin float steps are coarser than the flatness tolerance, so a piece is
    // flat only once its points coincide: splitting stops at a depth limit instead.
    Path far;
    far.moveTo(FloatPoint(4e6f, 4e6f));
    far.addBezierCurveTo(FloatPoint(5e6f, 5e6f), FloatPoint(3e6f, 5e6f), FloatPoint(4e6f, 4e6f));
    EXPECT_TRUE(std::isfinite(far.length()));
    bool ok;
    far.pointAtLength(1e30f, ok);
    EXPECT_FALSE(ok);

    // A NaN point makes no piece look bent: the length is NaN, reached at once.
    Path broken;
    broken.moveTo(FloatPoint(0, 0));
    broken.addBezierCurveTo(FloatPoint(NAN, 0), FloatPoint(INFINITY, 1), FloatPoint(1, 1));
    EXPECT_TRUE(std::isnan(broken.length()));
}

} // namespace
