#pragma once
// A 2D affine matrix (a b / c d / e f), the 4 × 4 matrix with m11 = a, m12 = b, m21 = c,
// m22 = d, m41 = e and m42 = f.

#include "graphics/geometry/TransformOperation.h"

namespace Tessaron {

class MatrixTransformOperation : public TransformOperation {
public:
    static PassRefPtr<MatrixTransformOperation> create(double a, double b, double c, double d,
                                                       double e, double f) {
        return adoptRef(new MatrixTransformOperation(a, b, c, d, e, f));
    }

    TransformationMatrix matrix() const {
        return TransformationMatrix(m_a, m_b, m_c, m_d, m_e, m_f);
    }

    bool operator==(const TransformOperation&) const override;
    bool isIdentity() const override;
    bool apply(TransformationMatrix&, const IntSize& borderBoxSize) const override;
    PassRefPtr<TransformOperation> blend(const TransformOperation* from, double progress,
                                         bool blendToIdentity = false) override;
    OperationType getOperationType() const override { return Matrix; }
    bool isSameType(const TransformOperation& other) const override {
        return other.getOperationType() == Matrix;
    }

private:
    MatrixTransformOperation(double a, double b, double c, double d, double e, double f)
        : m_a(a), m_b(b), m_c(c), m_d(d), m_e(e), m_f(f) {}

    double m_a;
    double m_b;
    double m_c;
    double m_d;
    double m_e;
    double m_f;
};

} // namespace Tessaron
