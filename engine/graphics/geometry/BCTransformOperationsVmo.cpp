/*
 * Builds a transform list, empty or holding one identity operation, and compares two lists
 * pairwise by index, through each operation's own virtual equality, once their sizes are known to
 * match.
 */
#include "graphics/geometry/TransformOperations.h"

#include "graphics/geometry/IdentityTransformOperation.h"

namespace Tessaron {

TransformOperations::TransformOperations(bool makeIdentity) {
    if (makeIdentity)
        m_operations.append(IdentityTransformOperation::create());
}

bool TransformOperations::operator==(const TransformOperations& other) const {
    if (m_operations.size() != other.m_operations.size())
        return false;
    for (size_t i = 0; i < m_operations.size(); ++i) {
        if (*m_operations[i] != *other.m_operations[i])
            return false;
    }
    return true;
}

} // namespace Tessaron
