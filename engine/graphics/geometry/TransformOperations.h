#pragma once
// TransformOperations: a transform list, its operations shared, in the order they apply.

#include "graphics/geometry/TransformOperation.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class TransformOperations {
public:
    // An empty list, or one holding a single identity operation.
    explicit TransformOperations(bool makeIdentity = false);

    // Same length and equal operations at every index.
    bool operator==(const TransformOperations&) const;
    bool operator!=(const TransformOperations& other) const { return !(*this == other); }

    Zarn::Vector<RefPtr<TransformOperation>>& operations() { return m_operations; }
    const Zarn::Vector<RefPtr<TransformOperation>>& operations() const { return m_operations; }
    size_t size() const { return m_operations.size(); }
    TransformOperation* at(size_t index) const { return m_operations[index].get(); }

private:
    Zarn::Vector<RefPtr<TransformOperation>> m_operations;
};

} // namespace Tessaron
