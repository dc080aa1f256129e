/*
 * Compares, applies and blends translations made of three lengths. The lengths meet the border box
 * in apply, where x is taken against its width, y against its height and z against 1.
 */
#include "graphics/geometry/TranslateTransformOperation.h"

namespace Tessaron {

bool TranslateTransformOperation::operator==(const TransformOperation& other) const {
    if (!isSameType(other))
        return false;
    const auto& t = static_cast<const TranslateTransformOperation&>(other);
    return m_x == t.m_x && m_y == t.m_y && m_z == t.m_z;
}

bool TranslateTransformOperation::isIdentity() const {
    // Against 1 so that an auto length (the whole of the maximum) is not taken for zero.
    return !m_x.calcFloatValue(1) && !m_y.calcFloatValue(1) && !m_z.calcFloatValue(1);
}

bool TranslateTransformOperation::apply(TransformationMatrix& transform,
                                        const IntSize& borderBoxSize) const {
    transform.translate3d(m_x.calcFloatValue(static_cast<float>(borderBoxSize.width())),
                          m_y.calcFloatValue(static_cast<float>(borderBoxSize.height())),
                          m_z.calcFloatValue(1));
    // z is left out because it is resolved against 1 and not against the box.
    return m_x.isPercent() || m_y.isPercent();
}

PassRefPtr<TransformOperation> TranslateTransformOperation::blend(const TransformOperation* from,
                                                                  double progress,
                                                                  bool blendToIdentity) {
    // A TranslateX does not blend with a Translate: the exact type has to match, which also makes
    // the static_cast below valid.
    if (cannotBlendFrom(from))
        return this;

    // This operation is the start here and zero is the end, the reverse of the ordinary case
    // below.
    if (blendToIdentity) {
        return create(Length(0, m_x.type()).blend(m_x, progress),
                      Length(0, m_y.type()).blend(m_y, progress),
                      Length(0, m_z.type()).blend(m_z, progress), m_type);
    }

    const auto* fromOp = static_cast<const TranslateTransformOperation*>(from);
    // A missing start becomes a zero of the length's own type, so both ends of that blend share a
    // type.
    Length fromX = fromOp ? fromOp->m_x : Length(0, m_x.type());
    Length fromY = fromOp ? fromOp->m_y : Length(0, m_y.type());
    Length fromZ = fromOp ? fromOp->m_z : Length(0, m_z.type());
    return create(m_x.blend(fromX, progress), m_y.blend(fromY, progress),
                  m_z.blend(fromZ, progress), m_type);
}

} // namespace Tessaron
