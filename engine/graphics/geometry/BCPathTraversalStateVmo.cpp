#include "graphics/geometry/PathTraversalState.h"

#include "zarn/Vector.h"

#include <cmath>

namespace Tessaron {

namespace {

// A piece is flat once its control polygon is no longer than its chord by more than this many
// units, whatever the size of the curve.
constexpr float segmentLengthTolerance = 0.00001f;

// Each split halves a piece, so a curve ends in at most 2^16 pieces: enough for any curve a page
// can show, and a bound for those that rounding never lets become flat.
constexpr int maxSplitDepth = 16;

float distance(const FloatPoint& a, const FloatPoint& b) {
    float dx = b.x() - a.x();
    float dy = b.y() - a.y();
    return std::sqrt(dx * dx + dy * dy);
}

FloatPoint midPoint(const FloatPoint& a, const FloatPoint& b) {
    return FloatPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
}

struct QuadraticBezier {
    FloatPoint start, control, end;

    float approximateDistance() const { return distance(start, control) + distance(control, end); }

    void split(QuadraticBezier& left, QuadraticBezier& right) const {
        FloatPoint leftControl = midPoint(start, control);
        FloatPoint rightControl = midPoint(control, end);
        FloatPoint middle = midPoint(leftControl, rightControl);
        left = {start, leftControl, middle};
        right = {middle, rightControl, end};
    }
};

struct CubicBezier {
    FloatPoint start, control1, control2, end;

    float approximateDistance() const {
        return distance(start, control1) + distance(control1, control2) + distance(control2, end);
    }

    void split(CubicBezier& left, CubicBezier& right) const {
        FloatPoint startToControl1 = midPoint(start, control1);
        FloatPoint control1ToControl2 = midPoint(control1, control2);
        FloatPoint control2ToEnd = midPoint(control2, end);
        FloatPoint leftControl2 = midPoint(startToControl1, control1ToControl2);
        FloatPoint rightControl1 = midPoint(control1ToControl2, control2ToEnd);
        FloatPoint middle = midPoint(leftControl2, rightControl1);
        left = {start, startToControl1, leftControl2, middle};
        right = {middle, rightControl1, control2ToEnd, end};
    }
};

bool tracksPosition(const PathTraversalState& state) {
    return state.m_action == PathTraversalState::TraversalPointAtLength ||
           state.m_action == PathTraversalState::TraversalNormalAngleAtLength;
}

// Sums the lengths of flat pieces, splitting in halves where a piece is not flat yet; a point or
// angle query stops at the piece that reaches the wanted length, leaving it in the state.
template <class Curve> float curveLength(PathTraversalState& state, Curve curve) {
    struct Entry {
        Curve curve;
        int depth;
    };
    // The first entry only marks the bottom of the stack: it is never measured again. At most one
    // right half per depth waits, so the stack never leaves its inline storage.
    Zarn::Vector<Entry, maxSplitDepth + 1> stack;
    stack.append(Entry{curve, 0});
    int depth = 0;
    float total = 0;
    do {
        float approximate = curve.approximateDistance();
        if (approximate - distance(curve.start, curve.end) > segmentLengthTolerance &&
            depth < maxSplitDepth) {
            Curve left, right;
            curve.split(left, right);
            curve = left;
            ++depth;
            stack.append(Entry{right, depth});
            continue;
        }
        total += approximate;
        if (tracksPosition(state)) {
            state.m_previous = curve.start;
            state.m_current = curve.end;
            if (state.m_totalLength + total > state.m_desiredLength)
                return total;
        }
        curve = stack.last().curve;
        depth = stack.last().depth;
        stack.removeLast();
    } while (!stack.isEmpty());
    return total;
}

} // namespace

float PathTraversalState::moveTo(const FloatPoint& point) {
    m_current = m_start = m_control1 = m_control2 = point;
    return 0;
}

float PathTraversalState::lineTo(const FloatPoint& point) {
    float length = distance(m_current, point);
    m_current = m_control1 = m_control2 = point;
    return length;
}

float PathTraversalState::closeSubpath() {
    float length = distance(m_current, m_start);
    m_current = m_control1 = m_control2 = m_start;
    return length;
}

float PathTraversalState::quadraticBezierTo(const FloatPoint& control, const FloatPoint& end) {
    float length = curveLength(*this, QuadraticBezier{m_current, control, end});
    m_control1 = control;
    m_control2 = end;
    if (!tracksPosition(*this))
        m_current = end;
    return length;
}

float PathTraversalState::cubicBezierTo(const FloatPoint& control1, const FloatPoint& control2,
                                        const FloatPoint& end) {
    float length = curveLength(*this, CubicBezier{m_current, control1, control2, end});
    m_control1 = end;
    m_control2 = control2;
    if (!tracksPosition(*this))
        m_current = end;
    return length;
}

} // namespace Tessaron
