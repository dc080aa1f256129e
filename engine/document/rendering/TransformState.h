#pragma once
// Carries a point, and optionally a quad, through a chain of containers. Moves and transforms
// are either applied at once (flattened into the point) or gathered into one matrix while the
// containers share a 3D context, and flattened when the context ends.

#include "core/graphics/geometry/FloatPoint.h"
#include "core/graphics/geometry/FloatQuad.h"
#include "core/graphics/geometry/TransformationMatrix.h"
#include "zarn/OwnPtr.h"

namespace Tessaron {

class TransformState {
public:
    enum TransformDirection { ApplyTransformDirection = 0, UnapplyInverseTransformDirection = 1 };
    enum TransformAccumulation { FlattenTransform = 0, AccumulateTransform = 1 };

    TransformState(TransformDirection direction, const FloatPoint& point, const FloatQuad& quad)
        : m_lastPlanarPoint(point), m_lastPlanarQuad(quad), m_mapQuad(true),
          m_direction(direction) {}
    TransformState(TransformDirection direction, const FloatPoint& point)
        : m_lastPlanarPoint(point), m_direction(direction) {}

    void move(int dx, int dy, TransformAccumulation = FlattenTransform);
    void applyTransform(const TransformationMatrix&, TransformAccumulation = FlattenTransform);
    void flatten();
    void flattenWithTransform(const TransformationMatrix&);

    // The point and quad as they stand after everything gathered so far; the state is kept.
    FloatPoint mappedPoint() const;
    FloatQuad mappedQuad() const;

    FloatPoint lastPlanarPoint() const { return m_lastPlanarPoint; }
    FloatQuad lastPlanarQuad() const { return m_lastPlanarQuad; }
    const TransformationMatrix* accumulatedTransform() const {
        return m_accumulatedTransform.get();
    }
    bool isAccumulating() const { return m_accumulatingTransform; }

private:
    FloatPoint m_lastPlanarPoint;
    FloatQuad m_lastPlanarQuad;
    Zarn::OwnPtr<TransformationMatrix> m_accumulatedTransform;
    bool m_accumulatingTransform = false;
    bool m_mapQuad = false;
    TransformDirection m_direction;
};

} // namespace Tessaron
