/*
 * Compares two load errors, settling the null cases before the fields are looked at.
 */
#include "core/network/ResourceError.h"

namespace Tessaron {

bool ResourceError::compare(const ResourceError& a, const ResourceError& b) {
    // A null error's fields don't count, not even a cancellation flag set on it.
    if (a.m_isNull || b.m_isNull)
        return a.m_isNull == b.m_isNull;
    return a.m_domain == b.m_domain && a.m_errorCode == b.m_errorCode &&
           a.m_failingURL == b.m_failingURL &&
           a.m_localizedDescription == b.m_localizedDescription &&
           a.m_isCancellation == b.m_isCancellation;
}

} // namespace Tessaron
