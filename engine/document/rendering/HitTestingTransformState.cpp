/*
 * Gathers transforms in one matrix and, on flattening, projects the stored point and quad through
 * its inverse and starts again from the identity. The two ways of adding a transform differ only
 * in how they change the matrix; both then flatten or go on accumulating as asked.
 */
#include "document/rendering/HitTestingTransformState.h"

namespace Tessaron {

void HitTestingTransformState::translate(int dx, int dy, TransformAccumulation accumulate) {
    m_accumulatedTransform.translate(dx, dy);
    if (accumulate == FlattenTransform)
        flatten();
    m_accumulatingTransform = accumulate == AccumulateTransform;
}

void HitTestingTransformState::applyTransform(const TransformationMatrix& transform,
                                              TransformAccumulation accumulate) {
    m_accumulatedTransform.multLeft(transform);
    if (accumulate == FlattenTransform)
        flatten();
    m_accumulatingTransform = accumulate == AccumulateTransform;
}

void HitTestingTransformState::flatten() {
    flattenWithTransform(m_accumulatedTransform);
}

// The gathered matrix is dropped even when another transform is passed in. With a translation by
// (10, 20), a stored point of (15, 25) becomes (5, 5).
void HitTestingTransformState::flattenWithTransform(const TransformationMatrix& transform) {
    TransformationMatrix inverse = transform.inverse();
    m_lastPlanarPoint = inverse.projectPoint(m_lastPlanarPoint);
    m_lastPlanarQuad = inverse.projectQuad(m_lastPlanarQuad);
    m_accumulatedTransform.makeIdentity();
    m_accumulatingTransform = false;
}

// Works from a temporary inverse and leaves the stored point and matrix as they are.
FloatPoint HitTestingTransformState::mappedPoint() const {
    return m_accumulatedTransform.inverse().projectPoint(m_lastPlanarPoint);
}

FloatQuad HitTestingTransformState::mappedQuad() const {
    return m_accumulatedTransform.inverse().projectQuad(m_lastPlanarQuad);
}

} // namespace Tessaron
