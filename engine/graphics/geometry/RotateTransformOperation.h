/*
 * Keeps an axis, an angle and the exact rotation type that the operation was created with. The
 * type decides which operations can be compared or blended with it, while the axis and angle feed
 * the matrix.
 */
#pragma once
// A rotation by an angle in degrees about an axis.

#include "graphics/geometry/TransformOperation.h"

namespace Tessaron {

class RotateTransformOperation : public TransformOperation {
public:
    // About the z axis.
    static PassRefPtr<RotateTransformOperation> create(double angle, OperationType type) {
        return create(0, 0, 1, angle, type);
    }
    static PassRefPtr<RotateTransformOperation> create(double x, double y, double z, double angle,
                                                       OperationType type) {
        return adoptRef(new RotateTransformOperation(x, y, z, angle, type));
    }

    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }
    double angle() const { return m_angle; }

    bool operator==(const TransformOperation&) const override;
    // The axis plays no part, and the angle is not reduced first: 360 degrees is not reported as
    // an identity.
    bool isIdentity() const override { return m_angle == 0; }
    bool apply(TransformationMatrix&, const IntSize& borderBoxSize) const override;
    PassRefPtr<TransformOperation> blend(const TransformOperation* from, double progress,
                                         bool blendToIdentity = false) override;
    OperationType getOperationType() const override { return m_type; }
    // RotateX and Rotate3D count as different here, although both are held by this class. Equality
    // and blending test this before they cast the other operation.
    bool isSameType(const TransformOperation& other) const override {
        return other.getOperationType() == m_type;
    }

private:
    RotateTransformOperation(double x, double y, double z, double angle, OperationType type)
        : m_x(x), m_y(y), m_z(z), m_angle(angle), m_type(type) {}

    double m_x;
    double m_y;
    double m_z;
    double m_angle;
    OperationType m_type;
};

} // namespace Tessaron
