/*
 * Two visible positions are equal when their deep equivalents share node and offset; affinity is
 * not compared.
 */
#include "core/document/editing/VisiblePosition.h"

namespace Tessaron {

bool operator==(const VisiblePosition& a, const VisiblePosition& b) {
    return a.deepEquivalent().node() == b.deepEquivalent().node() &&
           a.deepEquivalent().offset() == b.deepEquivalent().offset();
}

} // namespace Tessaron
