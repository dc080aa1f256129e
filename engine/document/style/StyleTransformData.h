#pragma once
// StyleTransformData: a style's transform list and transform origin.

#include "core/graphics/Length.h"
#include "graphics/geometry/TransformOperations.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class StyleTransformData : public RefCounted<StyleTransformData>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<StyleTransformData> create() { return adoptRef(new StyleTransformData); }
    PassRefPtr<StyleTransformData> copy() const { return adoptRef(new StyleTransformData(*this)); }

    // The operations are a copy of the shared empty list.
    StyleTransformData();
    // Count 1; the operations are shared, in a list of the source's capacity.
    StyleTransformData(const StyleTransformData&);
    StyleTransformData& operator=(const StyleTransformData&) = delete;

    // Origin x, y and z, then the operations.
    bool operator==(const StyleTransformData&) const;
    bool operator!=(const StyleTransformData& o) const { return !(*this == o); }

    TransformOperations operations;
    Length x = Length(50 * Length::percentScale, Percent);
    Length y = Length(50 * Length::percentScale, Percent);
    float z = 0;
};

} // namespace Tessaron
