/*
 * Leaves the matrix untouched and holds no state of its own, so type alone decides equality.
 * Blending ignores the start, the progress and the direction and hands back this same object
 * instead of allocating another.
 */
#pragma once
// The operation that changes nothing; it stands in for a missing end of a transition.

#include "graphics/geometry/TransformOperation.h"

namespace Tessaron {

class IdentityTransformOperation : public TransformOperation {
public:
    static PassRefPtr<IdentityTransformOperation> create() {
        return adoptRef(new IdentityTransformOperation);
    }

    bool operator==(const TransformOperation& other) const override { return isSameType(other); }
    bool isIdentity() const override { return true; }
    bool apply(TransformationMatrix&, const IntSize&) const override { return false; }
    PassRefPtr<TransformOperation> blend(const TransformOperation*, double, bool) override {
        return this;
    }
    OperationType getOperationType() const override { return Identity; }
    bool isSameType(const TransformOperation& other) const override {
        return other.getOperationType() == Identity;
    }

private:
    // Private, so that objects are made through create, which adopts the first reference.
    IdentityTransformOperation() = default;
};

} // namespace Tessaron
