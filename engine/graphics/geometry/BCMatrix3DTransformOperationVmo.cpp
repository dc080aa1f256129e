/*
 * Compares, applies and blends transform operations that hold a whole matrix. Blending turns both
 * ends into matrices through apply(), interpolates them and wraps the result in a new operation,
 * leaving both inputs unchanged.
 */
#include "graphics/geometry/Matrix3DTransformOperation.h"

#include <utility>

namespace Tessaron {

bool Matrix3DTransformOperation::operator==(const TransformOperation& other) const {
    return isSameType(other) &&
           m_matrix == static_cast<const Matrix3DTransformOperation&>(other).m_matrix;
}

bool Matrix3DTransformOperation::apply(TransformationMatrix& transform, const IntSize&) const {
    transform.multLeft(m_matrix);
    return false;
}

PassRefPtr<TransformOperation> Matrix3DTransformOperation::blend(const TransformOperation* from,
                                                                 double progress,
                                                                 bool blendToIdentity) {
    // When the two cannot be blended, this operation itself is the result, whatever the progress.
    if (cannotBlendFrom(from))
        return this;

    // The matrix does not depend on a box size, so a default one serves here.
    const IntSize noBox;
    TransformationMatrix fromMatrix;
    if (from)
        from->apply(fromMatrix, noBox);
    TransformationMatrix toMatrix;
    apply(toMatrix, noBox);
    // Swapping the ends makes the blend run from this matrix towards the other; with a null from,
    // that other end is the default matrix.
    if (blendToIdentity)
        std::swap(fromMatrix, toMatrix);
    toMatrix.blend(fromMatrix, progress);
    return create(toMatrix);
}

} // namespace Tessaron
