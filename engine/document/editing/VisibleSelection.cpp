/*
 * Gives a selection's visible start: a range looks downstream, other selections use the stored
 * affinity.
 */
#include "core/document/editing/VisibleSelection.h"

namespace Tessaron {

VisiblePosition VisibleSelection::visibleStart() const {
    return VisiblePosition(m_start, isRange() ? DOWNSTREAM : m_affinity);
}

} // namespace Tessaron
