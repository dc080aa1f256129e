/*
 * Maps a point, and a quad if one was given, through nested containers in either direction.
 * Offsets go straight into the planar coordinates until a matrix is being gathered; from then on
 * they go into the matrix, and flattening applies it to the coordinates and resets it. The
 * direction decides the multiplication order and whether the matrix or its inverse is used.
 */
#include "document/rendering/TransformState.h"

namespace Tessaron {

// Both directions shift the result by (dx, dy). When unapplying, the matrix takes the negated
// offset because its inverse is used later: a move of 5 is stored as -5 and comes out as +5.
void TransformState::move(int dx, int dy, TransformAccumulation accumulate) {
    if (m_accumulatingTransform && m_accumulatedTransform) {
        if (m_direction == ApplyTransformDirection)
            m_accumulatedTransform->translateRight(dx, dy);
        else
            m_accumulatedTransform->translate(-dx, -dy);
        if (accumulate == FlattenTransform)
            flatten();
    } else {
        // Also taken when a matrix exists but was flattened: it is the identity then, so the point
        // can move directly.
        m_lastPlanarPoint.move(dx, dy);
        if (m_mapQuad)
            m_lastPlanarQuad.move(dx, dy);
    }
    m_accumulatingTransform = accumulate == AccumulateTransform;
}

void TransformState::applyTransform(const TransformationMatrix& transform,
                                    TransformAccumulation accumulate) {
    if (m_accumulatedTransform) {
        if (m_direction == ApplyTransformDirection) {
            // What was gathered so far acts first, then this container's transform.
            auto combined = new TransformationMatrix(transform);
            combined->multLeft(*m_accumulatedTransform);
            m_accumulatedTransform.set(combined);
        } else {
            // The reverse order of the other branch: the inverse then undoes the transforms
            // gathered earlier before this one.
            m_accumulatedTransform->multLeft(transform);
        }
    } else if (accumulate == AccumulateTransform) {
        // Copied, since later steps change the matrix in place. The point stays untouched until a
        // flatten.
        m_accumulatedTransform.set(new TransformationMatrix(transform));
        m_accumulatingTransform = true;
        return;
    }

    if (accumulate == FlattenTransform)
        flattenWithTransform(m_accumulatedTransform ? *m_accumulatedTransform : transform);
    m_accumulatingTransform = accumulate == AccumulateTransform;
}

void TransformState::flatten() {
    if (m_accumulatedTransform)
        flattenWithTransform(*m_accumulatedTransform);
    else
        m_accumulatingTransform = false;
}

// The argument may be the gathered matrix itself, so it must be reset only after the point and
// quad are mapped.
void TransformState::flattenWithTransform(const TransformationMatrix& transform) {
    if (m_direction == ApplyTransformDirection) {
        m_lastPlanarPoint = transform.mapPoint(m_lastPlanarPoint);
        if (m_mapQuad)
            m_lastPlanarQuad = transform.mapQuad(m_lastPlanarQuad);
    } else {
        TransformationMatrix inverse = transform.inverse();
        m_lastPlanarPoint = inverse.projectPoint(m_lastPlanarPoint);
        if (m_mapQuad)
            m_lastPlanarQuad = inverse.projectQuad(m_lastPlanarQuad);
    }
    // Kept rather than freed: the next accumulation starts from the identity.
    if (m_accumulatedTransform)
        m_accumulatedTransform->makeIdentity();
    m_accumulatingTransform = false;
}

FloatPoint TransformState::mappedPoint() const {
    if (!m_accumulatedTransform)
        return m_lastPlanarPoint;
    if (m_direction == ApplyTransformDirection)
        return m_accumulatedTransform->mapPoint(m_lastPlanarPoint);
    return m_accumulatedTransform->inverse().projectPoint(m_lastPlanarPoint);
}

// Means something only if a quad was given at construction; otherwise no move or flatten has
// carried it along.
FloatQuad TransformState::mappedQuad() const {
    if (!m_accumulatedTransform)
        return m_lastPlanarQuad;
    if (m_direction == ApplyTransformDirection)
        return m_accumulatedTransform->mapQuad(m_lastPlanarQuad);
    return m_accumulatedTransform->inverse().projectQuad(m_lastPlanarQuad);
}

} // namespace Tessaron
