/*
 * Records drawing calls as a list of elements and replays them in order through a callback. The
 * building calls go through append, which stores the points and moves the current point to the
 * last of them; moveTo also remembers where the subpath starts, so that closeSubpath can return
 * there.
 */
#include "core/graphics/geometry/Path.h"

namespace Tessaron {

void Path::append(PathElementType type, const FloatPoint* points, int count) {
    // Unused points stay at (0, 0). An element has room for three points, so count must not exceed
    // 3.
    Element element{type, {}};
    for (int i = 0; i < count; ++i)
        element.points[i] = points[i];
    m_elements.append(element);
    if (count)
        m_currentPoint = points[count - 1];
}

void Path::moveTo(const FloatPoint& point) {
    append(PathElementMoveToPoint, &point, 1);
    m_subpathStart = point;
}

void Path::addLineTo(const FloatPoint& point) {
    append(PathElementAddLineToPoint, &point, 1);
}

void Path::addQuadCurveTo(const FloatPoint& control, const FloatPoint& end) {
    const FloatPoint points[] = {control, end};
    append(PathElementAddQuadCurveToPoint, points, 2);
}

void Path::addBezierCurveTo(const FloatPoint& control1, const FloatPoint& control2,
                            const FloatPoint& end) {
    const FloatPoint points[] = {control1, control2, end};
    append(PathElementAddCurveToPoint, points, 3);
}

void Path::closeSubpath() {
    append(PathElementCloseSubpath, nullptr, 0);
    // append leaves the current point alone when it gets no points, so the return to the start is
    // made here.
    m_currentPoint = m_subpathStart;
}

void Path::clear() {
    m_elements.clear();
    m_subpathStart = m_currentPoint = FloatPoint();
}

void Path::apply(void* info, PathApplierFunction function) const {
    for (const Element& stored : m_elements) {
        // The applier gets its own copy of the points, so it cannot change the path.
        Element element = stored;
        // The view points into the local copy and is valid only during the call.
        PathElement view{element.type, element.points};
        function(info, &view);
    }
}

} // namespace Tessaron
