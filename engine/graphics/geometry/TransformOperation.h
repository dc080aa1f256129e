#pragma once
// TransformOperation: one function of a CSS transform list. Operations are immutable and shared
// by reference count between style records and running animations; blending makes a new one or
// hands back an existing one.

#include "core/graphics/geometry/IntSize.h"
#include "core/graphics/geometry/TransformationMatrix.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class TransformOperation : public RefCounted<TransformOperation>, public Zarn::FastAllocBase {
public:
    // The engine's numbering of transform functions; ROTATE_Z shares ROTATE's number.
    enum OperationType {
        ScaleX,
        ScaleY,
        Scale,
        TranslateX,
        TranslateY,
        Translate,
        Rotate,
        SkewX,
        SkewY,
        Skew,
        Matrix, // 10
        ScaleZ,
        Scale3D,
        TranslateZ,
        Translate3D,
        RotateX,
        RotateY,
        Rotate3D, // 17
        Matrix3D, // 18
        Perspective,
        Identity, // 20
        None,
    };

    virtual ~TransformOperation() = default;

    virtual bool operator==(const TransformOperation&) const = 0;
    bool operator!=(const TransformOperation& other) const { return !(*this == other); }

    virtual bool isIdentity() const = 0;

    // Adds this operation to the matrix (it acts on a point before what the matrix already
    // holds). True when the result depends on the size of the border box.
    virtual bool apply(TransformationMatrix&, const IntSize& borderBoxSize) const = 0;

    // The operation `progress` of the way from `from` (null: this operation's zero) to this one,
    // or from this one to the identity when `blendToIdentity` is set. An operation of another
    // kind as `from` gives this operation itself.
    virtual PassRefPtr<TransformOperation> blend(const TransformOperation* from, double progress,
                                                 bool blendToIdentity = false) = 0;

    virtual OperationType getOperationType() const = 0;
    virtual bool isSameType(const TransformOperation&) const { return false; }

protected:
    TransformOperation() = default;

    // The start every blend shares: a `from` of another kind answers this operation.
    bool cannotBlendFrom(const TransformOperation* from) const {
        return from && !from->isSameType(*this);
    }
};

} // namespace Tessaron
