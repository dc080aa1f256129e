/*
 * Passes a load check up to the parent, if there is one.
 */
#include "document/style/StyleBase.h"

namespace Tessaron {

void StyleBase::checkLoaded() {
    if (m_parent)
        m_parent->checkLoaded();
}

} // namespace Tessaron
