/*
 * Keeps three lengths unresolved, since a percentage has no value until apply is given the border
 * box. The stored type records which translate function the operation stands for and decides what
 * it can be compared or blended with.
 */
#pragma once
// A translation by three lengths; percentages of x and y are of the border box.

#include "core/graphics/Length.h"
#include "graphics/geometry/TransformOperation.h"

namespace Tessaron {

class TranslateTransformOperation : public TransformOperation {
public:
    static PassRefPtr<TranslateTransformOperation> create(const Length& x, const Length& y,
                                                          OperationType type) {
        // The two-length form fills z with a length of type Fixed, so the other methods can treat
        // all three alike.
        return create(x, y, Length(Fixed), type);
    }
    static PassRefPtr<TranslateTransformOperation> create(const Length& x, const Length& y,
                                                          const Length& z, OperationType type) {
        return adoptRef(new TranslateTransformOperation(x, y, z, type));
    }

    const Length& x() const { return m_x; }
    const Length& y() const { return m_y; }
    const Length& z() const { return m_z; }

    bool operator==(const TransformOperation&) const override;
    bool isIdentity() const override;
    bool apply(TransformationMatrix&, const IntSize& borderBoxSize) const override;
    PassRefPtr<TransformOperation> blend(const TransformOperation* from, double progress,
                                         bool blendToIdentity = false) override;
    OperationType getOperationType() const override { return m_type; }
    // A TranslateX and a Translate3D are of different types here, although both are held by this
    // class. Equality and blending test this before they cast the other operation.
    bool isSameType(const TransformOperation& other) const override {
        return other.getOperationType() == m_type;
    }

private:
    TranslateTransformOperation(const Length& x, const Length& y, const Length& z,
                                OperationType type)
        : m_x(x), m_y(y), m_z(z), m_type(type) {}

    Length m_x;
    Length m_y;
    Length m_z;
    OperationType m_type;
};

} // namespace Tessaron
