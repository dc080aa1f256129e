#include "graphics/geometry/RotateTransformOperation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tessaron {

namespace {

bool isUnitAxis(double x, double y, double z) {
    return (x == 0 && y == 0 && z == 1) || (x == 0 && y == 1 && z == 0) ||
           (x == 1 && y == 0 && z == 0);
}

} // namespace

bool RotateTransformOperation::operator==(const TransformOperation& other) const {
    if (!isSameType(other))
        return false;
    const auto& r = static_cast<const RotateTransformOperation&>(other);
    return m_x == r.m_x && m_y == r.m_y && m_z == r.m_z && m_angle == r.m_angle;
}

bool RotateTransformOperation::apply(TransformationMatrix& transform, const IntSize&) const {
    transform.rotate3d(m_x, m_y, m_z, m_angle);
    return false;
}

PassRefPtr<TransformOperation> RotateTransformOperation::blend(const TransformOperation* from,
                                                               double progress,
                                                               bool blendToIdentity) {
    if (cannotBlendFrom(from))
        return this;

    if (blendToIdentity)
        return create(m_x, m_y, m_z, m_angle - m_angle * progress, m_type);

    const auto* fromOp = static_cast<const RotateTransformOperation*>(from);
    if (!fromOp)
        return create(m_x, m_y, m_z, m_angle * progress, m_type);

    // Both about the same coordinate axis: the angle moves linearly. Any other pair of axes
    // goes through the matrices, or the result would turn about the wrong axis.
    if (isUnitAxis(fromOp->m_x, fromOp->m_y, fromOp->m_z) && fromOp->m_x == m_x &&
        fromOp->m_y == m_y && fromOp->m_z == m_z) {
        return create(fromOp->m_x, fromOp->m_y, fromOp->m_z,
                      fromOp->m_angle + (m_angle - fromOp->m_angle) * progress, m_type);
    }

    auto toFloat = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    TransformationMatrix fromMatrix;
    fromMatrix.rotate3d(toFloat(fromOp->m_x), toFloat(fromOp->m_y), toFloat(fromOp->m_z),
                        toFloat(fromOp->m_angle));
    TransformationMatrix toMatrix;
    toMatrix.rotate3d(toFloat(m_x), toFloat(m_y), toFloat(m_z), toFloat(m_angle));
    toMatrix.blend(fromMatrix, progress);

    TransformationMatrix::DecomposedType parts;
    if (!toMatrix.decompose(parts))
        return create(0, 0, 1, 0, Rotate3D);
    // The decomposed quaternion's vector part points against the rotation axis.
    double x = -parts.quaternionX;
    double y = -parts.quaternionY;
    double z = -parts.quaternionZ;
    double length = std::sqrt(x * x + y * y + z * z);
    if (length <= 0.00001)
        return create(0, 0, 1, 0, Rotate3D);
    // Rounding can leave w a hair beyond 1, where acos has no value.
    double w = std::clamp(parts.quaternionW, -1.0, 1.0);
    double angle = std::acos(w) * 2 * 180 / std::numbers::pi;
    return create(x / length, y / length, z / length, angle, Rotate3D);
}

} // namespace Tessaron
