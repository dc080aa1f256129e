#pragma once
// Stand-in: the path's element list and building calls, over no platform path.
// Path: a list of drawing elements (move, line, quadratic and cubic curve, close). The storage
// and the primitive operations are here; the shape factories and the measurement (length,
// point and direction at a length) are the graphics unit BCPathVmo's.

#include "core/graphics/geometry/FloatPoint.h"
#include "core/graphics/geometry/FloatSize.h"
#include "zarn/Vector.h"

namespace Tessaron {

class FloatRect;

enum PathElementType {
    PathElementMoveToPoint = 0,
    PathElementAddLineToPoint = 1,
    PathElementAddQuadCurveToPoint = 2,
    PathElementAddCurveToPoint = 3,
    PathElementCloseSubpath = 4,
};

// One point for a move or a line; control and end for a quadratic curve; two controls and the
// end for a cubic curve; none for a close.
struct PathElement {
    PathElementType type;
    FloatPoint* points;
};

using PathApplierFunction = void (*)(void* info, const PathElement*);

class Path {
public:
    Path() = default;

    bool isEmpty() const { return m_elements.isEmpty(); }
    // Where the next element starts: the last end point, or the subpath's start after a close.
    FloatPoint currentPoint() const { return m_currentPoint; }

    void moveTo(const FloatPoint&);
    void addLineTo(const FloatPoint&);
    void addQuadCurveTo(const FloatPoint& control, const FloatPoint& end);
    void addBezierCurveTo(const FloatPoint& control1, const FloatPoint& control2,
                          const FloatPoint& end);
    void closeSubpath();
    void clear();

    // Calls `function` with each element in order.
    void apply(void* info, PathApplierFunction) const;

    float length();
    // False in `ok` when the path is shorter than `length`; the answer is then the point where
    // the path ends.
    FloatPoint pointAtLength(float length, bool& ok);
    // The direction of the path at `length` in degrees; 0, with `ok` false, beyond its end.
    float normalAngleAtLength(float length, bool& ok);

    static Path createLine(const FloatPoint& start, const FloatPoint& end);
    static Path createEllipse(const FloatPoint& center, float rx, float ry);
    static Path createCircle(const FloatPoint& center, float r);
    static Path createRectangle(const FloatRect&);
    static Path createRoundedRectangle(const FloatRect&, const FloatSize& roundingRadii);
    static Path createRoundedRectangle(const FloatRect&, const FloatSize& topLeftRadius,
                                       const FloatSize& topRightRadius,
                                       const FloatSize& bottomLeftRadius,
                                       const FloatSize& bottomRightRadius);

private:
    struct Element {
        PathElementType type;
        FloatPoint points[3];
    };

    void append(PathElementType, const FloatPoint* points, int count);

    Zarn::Vector<Element> m_elements;
    FloatPoint m_subpathStart;
    FloatPoint m_currentPoint;
};

} // namespace Tessaron
