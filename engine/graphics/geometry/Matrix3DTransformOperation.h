/*
 * Carries a whole matrix, copied in at creation, as a single operation of a transform list.
 * Whether it is an identity is asked of the matrix, so an operation holding an identity matrix
 * still has the type Matrix3D.
 */
#pragma once
// A full 4 × 4 matrix.

#include "graphics/geometry/TransformOperation.h"

namespace Tessaron {

class Matrix3DTransformOperation : public TransformOperation {
public:
    static PassRefPtr<Matrix3DTransformOperation> create(const TransformationMatrix& matrix) {
        return adoptRef(new Matrix3DTransformOperation(matrix));
    }

    const TransformationMatrix& matrix() const { return m_matrix; }

    bool operator==(const TransformOperation&) const override;
    bool isIdentity() const override { return m_matrix.isIdentity(); }
    bool apply(TransformationMatrix&, const IntSize& borderBoxSize) const override;
    PassRefPtr<TransformOperation> blend(const TransformOperation* from, double progress,
                                         bool blendToIdentity = false) override;
    OperationType getOperationType() const override { return Matrix3D; }
    // Compares kinds and not contents: two operations with different matrices are still of the
    // same type.
    bool isSameType(const TransformOperation& other) const override {
        return other.getOperationType() == Matrix3D;
    }

private:
    explicit Matrix3DTransformOperation(const TransformationMatrix& matrix) : m_matrix(matrix) {}

    TransformationMatrix m_matrix;
};

} // namespace Tessaron
