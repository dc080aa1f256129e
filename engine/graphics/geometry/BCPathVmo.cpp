/*
 * Answers length, point and angle queries on a path and builds paths for basic shapes. A query
 * sets up a traversal state and has the path feed its elements in order to one callback, which
 * adds up lengths in that state and, for a point or angle, stops measuring once the wanted length
 * is reached. The shape builders start from an empty path and return it still empty when the shape
 * has no extent.
 */
#include "core/graphics/geometry/Path.h"

#include "graphics/geometry/FloatRect.h"
#include "graphics/geometry/PathTraversalState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tessaron {

namespace {

// How far along the tangent the control points of a quarter-ellipse curve sit.
constexpr float quarterArcControl = 0.448f;

// One point every 3.6 degrees.
constexpr int ellipsePointCount = 100;

// One degree per 1/57.2957763671875 radians, the float value of 180 / π.
constexpr float degreesPerRadian = 57.2957763671875f;

// Runs one query from a fresh state, which lives on this stack frame and reaches the callback as
// its untyped info pointer. The wanted length must be set before the walk, as curves read it while
// being measured.
PathTraversalState traverse(const Path& path, PathTraversalState::PathTraversalAction action,
                            float desiredLength = 0) {
    PathTraversalState state(action);
    state.m_desiredLength = desiredLength;
    path.apply(&state, pathLengthApplierFunction);
    return state;
}

} // namespace

// Handles one element; info must point to a PathTraversalState. The current point carries over
// from call to call, so elements have to arrive in path order.
void pathLengthApplierFunction(void* info, const PathElement* element) {
    auto& state = *static_cast<PathTraversalState*>(info);
    // The answer is already in the state; later elements must not overwrite it.
    if (state.m_success)
        return;
    // Has to come before the switch, which moves the current point. In a point or angle query a
    // curve then replaces both points with the ends of its last measured flat piece, so the step
    // below follows the curve locally and not its whole chord.
    state.m_previous = state.m_current;
    const FloatPoint* points = element->points;
    float segmentLength = 0;
    switch (element->type) {
    case PathElementMoveToPoint:
        // A move adds no length, so gaps between subpaths do not count.
        segmentLength = state.moveTo(points[0]);
        break;
    case PathElementAddLineToPoint:
        segmentLength = state.lineTo(points[0]);
        break;
    case PathElementAddQuadCurveToPoint:
        segmentLength = state.quadraticBezierTo(points[0], points[1]);
        break;
    case PathElementAddCurveToPoint:
        segmentLength = state.cubicBezierTo(points[0], points[1], points[2]);
        break;
    case PathElementCloseSubpath:
        segmentLength = state.closeSubpath();
        break;
    }
    // A curve that stopped early returns its length only up to the end of the piece that reached
    // the target, so the total overshoots by no more than that piece.
    state.m_totalLength += segmentLength;

    // Other actions need only the sum, so they go through every element and never set m_success.
    if (state.m_action != PathTraversalState::TraversalPointAtLength &&
        state.m_action != PathTraversalState::TraversalNormalAngleAtLength)
        return;
    // A move, or a step of no length, has no direction of its own: it keeps the one before it.
    FloatSize step = state.m_current - state.m_previous;
    bool moved = element->type != PathElementMoveToPoint && (step.width() || step.height());
    if (moved)
        state.m_lastStep = step;
    // Written so that a NaN length is never reached.
    if (!(state.m_totalLength >= state.m_desiredLength))
        return;
    // The target was reached on an element without direction, so the last real step supplies the
    // angle.
    if (!moved)
        step = state.m_lastStep;
    float slope = std::atan2(step.height(), step.width());
    if (state.m_action == PathTraversalState::TraversalPointAtLength) {
        // The offset is zero or negative, since the total has reached the target: the point is
        // moved back from the end of the step. On a line from (0,0) to (10,0) with a wanted length
        // of 4, the offset is -6 and the point is (4,0).
        float offset = state.m_desiredLength - state.m_totalLength;
        state.m_current.move(offset * std::cos(slope), offset * std::sin(slope));
    } else {
        // This is the direction of travel in degrees: a step of (0,5) gives 90.
        state.m_normalAngle = slope * degreesPerRadian;
    }
    state.m_success = true;
}

float Path::length() {
    return traverse(*this, PathTraversalState::TraversalTotalLength).m_totalLength;
}

// If the path is shorter than the length, ok is false and the result is where the walk ended.
FloatPoint Path::pointAtLength(float length, bool& ok) {
    PathTraversalState state = traverse(*this, PathTraversalState::TraversalPointAtLength, length);
    ok = state.m_success;
    return state.m_current;
}

// The angle is computed only when the length is reached, so check ok before using it.
float Path::normalAngleAtLength(float length, bool& ok) {
    PathTraversalState state =
        traverse(*this, PathTraversalState::TraversalNormalAngleAtLength, length);
    ok = state.m_success;
    return state.m_normalAngle;
}

Path Path::createLine(const FloatPoint& start, const FloatPoint& end) {
    Path path;
    // A line between equal points gives an empty path, without even a move.
    if (start == end)
        return path;
    path.moveTo(start);
    path.addLineTo(end);
    return path;
}

// The outline is a polygon with its corners on the ellipse, starting at (center.x + rx, center.y),
// so its measured length is slightly below that of the true curve.
Path Path::createEllipse(const FloatPoint& center, float rx, float ry) {
    Path path;
    // Written as a negated comparison so that NaN radii are turned away too, as are NaN sizes in
    // the rectangle builders.
    if (!(rx > 0) || !(ry > 0))
        return path;
    const float pi = std::numbers::pi_v<float>;
    for (int i = 0; i < ellipsePointCount; ++i) {
        float angle = 2 * pi * static_cast<float>(i) / ellipsePointCount;
        FloatPoint point(center.x() + rx * std::cos(angle), center.y() + ry * std::sin(angle));
        if (!i)
            path.moveTo(point);
        else
            path.addLineTo(point);
    }
    // Draws the last side, from point 99 back to point 0.
    path.closeSubpath();
    return path;
}

Path Path::createCircle(const FloatPoint& center, float r) {
    return createEllipse(center, r, r);
}

// Goes from the top left corner along the top edge first; closing the subpath draws the left edge.
Path Path::createRectangle(const FloatRect& rect) {
    Path path;
    float x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    if (!(w > 0) || !(h > 0))
        return path;
    path.moveTo(FloatPoint(x, y));
    path.addLineTo(FloatPoint(x + w, y));
    path.addLineTo(FloatPoint(x + w, y + h));
    path.addLineTo(FloatPoint(x, y + h));
    path.closeSubpath();
    return path;
}

// All four corners share the same radii. The outline starts after the top left corner and runs
// along the top edge first.
Path Path::createRoundedRectangle(const FloatRect& rect, const FloatSize& roundingRadii) {
    Path path;
    float x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    if (!(w > 0) || !(h > 0))
        return path;
    float rx = roundingRadii.width(), ry = roundingRadii.height();
    // Radii are limited to half the side, so opposite corners meet at most in the middle: a width
    // of 20 with rx 30 gives dx 10.
    float dx = std::min(rx, w / 2);
    float dy = std::min(ry, h / 2);
    // Control points are placed from the corner, not from the start of the curve: with a radius of
    // 10 they sit 4.48 from the corner and 5.52 from the curve's end.
    const float k = quarterArcControl;

    path.moveTo(FloatPoint(x + dx, y));
    // At half the width the two curves meet in the middle of the edge and no straight part is
    // left. In this branch dx equals rx.
    if (dx < w / 2)
        path.addLineTo(FloatPoint(x + w - rx, y));
    path.addBezierCurveTo(FloatPoint(x + w - k * dx, y), FloatPoint(x + w, y + k * dy),
                          FloatPoint(x + w, y + dy));
    if (dy < h / 2)
        path.addLineTo(FloatPoint(x + w, y + h - dy));
    path.addBezierCurveTo(FloatPoint(x + w, y + h - k * dy), FloatPoint(x + w - k * dx, y + h),
                          FloatPoint(x + w - dx, y + h));
    if (dx < w / 2)
        path.addLineTo(FloatPoint(x + dx, y + h));
    path.addBezierCurveTo(FloatPoint(x + k * dx, y + h), FloatPoint(x, y + h - k * dy),
                          FloatPoint(x, y + h - dy));
    if (dy < h / 2)
        path.addLineTo(FloatPoint(x, y + dy));
    path.addBezierCurveTo(FloatPoint(x, y + k * dy), FloatPoint(x + k * dx, y),
                          FloatPoint(x + dx, y));
    path.closeSubpath();
    return path;
}

// Each corner has its own radii, and the outline takes the same direction as the version with
// shared radii.
Path Path::createRoundedRectangle(const FloatRect& rect, const FloatSize& topLeft,
                                  const FloatSize& topRight, const FloatSize& bottomLeft,
                                  const FloatSize& bottomRight) {
    Path path;
    float x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    if (!(w > 0) || !(h > 0))
        return path;
    // Radii that do not fit along a side are not shrunk: all rounding is dropped. A width of 100
    // with top radii 60 and 50 gives a plain rectangle, while 50 and 50 just fit.
    if (w < topLeft.width() + topRight.width() || w < bottomLeft.width() + bottomRight.width() ||
        h < topLeft.height() + bottomLeft.height() || h < topRight.height() + bottomRight.height())
        return createRectangle(rect);
    const float k = quarterArcControl;

    path.moveTo(FloatPoint(x + topLeft.width(), y));
    path.addLineTo(FloatPoint(x + w - topRight.width(), y));
    path.addBezierCurveTo(FloatPoint(x + w - k * topRight.width(), y),
                          FloatPoint(x + w, y + k * topRight.height()),
                          FloatPoint(x + w, y + topRight.height()));
    path.addLineTo(FloatPoint(x + w, y + h - bottomRight.height()));
    path.addBezierCurveTo(FloatPoint(x + w, y + h - k * bottomRight.height()),
                          FloatPoint(x + w - k * bottomRight.width(), y + h),
                          FloatPoint(x + w - bottomRight.width(), y + h));
    path.addLineTo(FloatPoint(x + bottomLeft.width(), y + h));
    path.addBezierCurveTo(FloatPoint(x + k * bottomLeft.width(), y + h),
                          FloatPoint(x, y + h - k * bottomLeft.height()),
                          FloatPoint(x, y + h - bottomLeft.height()));
    // The left edge is drawn explicitly, because the top left curve must still follow before the
    // subpath closes at its starting point.
    path.addLineTo(FloatPoint(x, y + topLeft.height()));
    path.addBezierCurveTo(FloatPoint(x, y + k * topLeft.height()),
                          FloatPoint(x + k * topLeft.width(), y),
                          FloatPoint(x + topLeft.width(), y));
    path.closeSubpath();
    return path;
}

} // namespace Tessaron
