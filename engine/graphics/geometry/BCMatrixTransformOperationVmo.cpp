/*
 * Compares, applies and blends 2D transforms held as six numbers. Blending expands them to full
 * matrices, interpolates there, and keeps just the six 2D values of the result in a new operation.
 */
#include "graphics/geometry/MatrixTransformOperation.h"

#include <utility>

namespace Tessaron {

bool MatrixTransformOperation::operator==(const TransformOperation& other) const {
    if (!isSameType(other))
        return false;
    // The cast relies on the type check before it. Values are compared exactly, with no tolerance,
    // so a matrix that differs only by rounding is unequal.
    const auto& m = static_cast<const MatrixTransformOperation&>(other);
    return m_a == m.m_a && m_b == m.m_b && m_c == m.m_c && m_d == m.m_d && m_e == m.m_e &&
           m_f == m.m_f;
}

// Exact as well: a scale of 1.000001 is not the identity.
bool MatrixTransformOperation::isIdentity() const {
    return m_a == 1 && m_b == 0 && m_c == 0 && m_d == 1 && m_e == 0 && m_f == 0;
}

bool MatrixTransformOperation::apply(TransformationMatrix& transform, const IntSize&) const {
    transform.multLeft(matrix());
    return false;
}

PassRefPtr<TransformOperation> MatrixTransformOperation::blend(const TransformOperation* from,
                                                               double progress,
                                                               bool blendToIdentity) {
    if (cannotBlendFrom(from))
        return this;

    TransformationMatrix fromMatrix;
    // Reads the matrix straight from the other operation, so from must be of this class;
    // cannotBlendFrom() has to have turned away anything else. A null from leaves the default
    // matrix as the start.
    if (from)
        fromMatrix = static_cast<const MatrixTransformOperation*>(from)->matrix();
    TransformationMatrix toMatrix = matrix();
    // With the ends swapped, the blend starts at this matrix and goes towards the other one.
    if (blendToIdentity)
        std::swap(fromMatrix, toMatrix);
    toMatrix.blend(fromMatrix, progress);
    return create(toMatrix.a(), toMatrix.b(), toMatrix.c(), toMatrix.d(), toMatrix.e(),
                  toMatrix.f());
}

} // namespace Tessaron
