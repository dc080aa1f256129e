/*
 * Builds, copies and compares a style's transform data; both constructors fill the operation list
 * through one helper.
 */
#include "document/style/StyleTransformData.h"

#include "core/document/style/RenderStyle.h"

namespace Tessaron {

namespace {

void copyOperations(TransformOperations& to, const TransformOperations& from) {
    auto& target = to.operations();
    // Room comes first because uncheckedAppend does not grow the buffer; a capacity is never below
    // its list's size, so every element fits.
    target.reserveInitialCapacity(from.operations().capacity());
    for (const RefPtr<TransformOperation>& operation : from.operations())
        target.uncheckedAppend(operation);
}

} // namespace

StyleTransformData::StyleTransformData() {
    copyOperations(operations, RenderStyle::initialTransform());
}

StyleTransformData::StyleTransformData(const StyleTransformData& o)
    : RefCounted<StyleTransformData>(), Zarn::FastAllocBase(), x(o.x), y(o.y), z(o.z) {
    copyOperations(operations, o.operations);
}

bool StyleTransformData::operator==(const StyleTransformData& o) const {
    return x == o.x && y == o.y && z == o.z && operations == o.operations;
}

} // namespace Tessaron
