#pragma once
// PathTraversalState: what a walk over a path's elements keeps while it measures the path's
// length or looks for the point or the direction at a given length.

#include "core/graphics/geometry/FloatPoint.h"
#include "core/graphics/geometry/Path.h"

namespace Tessaron {

class PathTraversalState {
public:
    enum PathTraversalAction {
        TraversalTotalLength = 0,
        TraversalPointAtLength = 1,
        TraversalSegmentAtLength = 2,
        TraversalNormalAngleAtLength = 3,
    };

    explicit PathTraversalState(PathTraversalAction action) : m_action(action) {}

    // Each answers the length of the segment it walked.
    float moveTo(const FloatPoint&);
    float lineTo(const FloatPoint&);
    float quadraticBezierTo(const FloatPoint& control, const FloatPoint& end);
    float cubicBezierTo(const FloatPoint& control1, const FloatPoint& control2,
                        const FloatPoint& end);
    float closeSubpath();

    PathTraversalAction m_action;
    bool m_success = false;

    FloatPoint m_current;
    FloatPoint m_start;
    FloatPoint m_control1;
    FloatPoint m_control2;

    float m_totalLength = 0;
    int m_segmentIndex = 0;
    float m_desiredLength = 0;

    // For the point and angle queries.
    FloatPoint m_previous;
    float m_normalAngle = 0;
    // The last step that moved, whose direction a query ending on a zero-length step keeps.
    FloatSize m_lastStep;
};

// Given to Path::apply with a PathTraversalState as `info`.
void pathLengthApplierFunction(void* info, const PathElement*);

} // namespace Tessaron
