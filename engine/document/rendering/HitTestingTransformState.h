/*
 * Holds a planar point and quad together with the transform gathered since they were last
 * projected. A state is made from a point and quad or as a copy of another state, and offsets and
 * matrices are then pushed into it. Flattening changes the stored point and quad for good, while
 * the mapped getters work out theirs from the pending matrix at each call.
 */
#pragma once
// The counted transform state a hit test carries down through transformed layers: it always maps
// from the root into the layer (through inverses) and always carries the quad.

#include "core/graphics/geometry/FloatPoint.h"
#include "core/graphics/geometry/FloatQuad.h"
#include "core/graphics/geometry/TransformationMatrix.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class HitTestingTransformState : public Zarn::RefCounted<HitTestingTransformState> {
public:
    enum TransformAccumulation { FlattenTransform = 0, AccumulateTransform = 1 };

    static Zarn::PassRefPtr<HitTestingTransformState> create(const FloatPoint& point,
                                                             const FloatQuad& quad) {
        return Zarn::adoptRef(new HitTestingTransformState(point, quad));
    }
    static Zarn::PassRefPtr<HitTestingTransformState>
    create(const HitTestingTransformState& other) {
        return Zarn::adoptRef(new HitTestingTransformState(other));
    }

    void translate(int dx, int dy, TransformAccumulation);
    void applyTransform(const TransformationMatrix&, TransformAccumulation);
    void flatten();
    void flattenWithTransform(const TransformationMatrix&);

    FloatPoint mappedPoint() const;
    FloatQuad mappedQuad() const;

    // The point and quad as the last flattening left them; a transform still pending is not taken
    // into account, unlike in mappedPoint and mappedQuad.
    FloatPoint lastPlanarPoint() const { return m_lastPlanarPoint; }
    FloatQuad lastPlanarQuad() const { return m_lastPlanarQuad; }
    const TransformationMatrix& accumulatedTransform() const { return m_accumulatedTransform; }
    bool isAccumulating() const { return m_accumulatingTransform; }

private:
    HitTestingTransformState(const FloatPoint& point, const FloatQuad& quad)
        : m_lastPlanarPoint(point), m_lastPlanarQuad(quad) {}
    // The counting base is built afresh and not copied, so the copy does not take over the
    // references held on the other state.
    HitTestingTransformState(const HitTestingTransformState& other)
        : Zarn::RefCounted<HitTestingTransformState>(), m_lastPlanarPoint(other.m_lastPlanarPoint),
          m_lastPlanarQuad(other.m_lastPlanarQuad),
          m_accumulatedTransform(other.m_accumulatedTransform),
          m_accumulatingTransform(other.m_accumulatingTransform) {}

    FloatPoint m_lastPlanarPoint;
    FloatQuad m_lastPlanarQuad;
    TransformationMatrix m_accumulatedTransform;
    // True while the latest step asked to accumulate; flattening clears it.
    bool m_accumulatingTransform = false;
};

} // namespace Tessaron
