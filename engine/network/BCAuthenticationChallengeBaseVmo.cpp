/*
 * Builds a challenge from its parts and compares two challenges, with the null flag deciding
 * before any part is looked at.
 */
#include "network/AuthenticationChallengeBase.h"

namespace Tessaron {

// A challenge built this way is not null even if its parts are empty; only the default constructor
// and nullify() make a null one.
AuthenticationChallengeBase::AuthenticationChallengeBase(const ProtectionSpace& protectionSpace,
                                                         const Credential& proposedCredential,
                                                         unsigned previousFailureCount,
                                                         const ResourceResponse& response,
                                                         const ResourceError& error)
    : m_isNull(false), m_protectionSpace(protectionSpace), m_proposedCredential(proposedCredential),
      m_previousFailureCount(previousFailureCount), m_failureResponse(response), m_error(error) {}

bool AuthenticationChallengeBase::compare(const AuthenticationChallengeBase& a,
                                          const AuthenticationChallengeBase& b) {
    // nullify() sets the flag and leaves the parts in place, so the flags must be settled first,
    // or two null challenges with different leftovers would compare unequal.
    if (a.isNull())
        return b.isNull();
    if (b.isNull())
        return false;
    return a.m_protectionSpace == b.m_protectionSpace &&
           a.m_proposedCredential == b.m_proposedCredential &&
           a.m_previousFailureCount == b.m_previousFailureCount &&
           ResourceResponse::compare(a.m_failureResponse, b.m_failureResponse) &&
           ResourceError::compare(a.m_error, b.m_error);
}

} // namespace Tessaron
