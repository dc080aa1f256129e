#pragma once
// AuthenticationChallengeBase: what a server asks credentials for: the protection space, the
// credential proposed, how often answering has failed, the response and error that came with
// the request. A default challenge is null.

#include "core/network/Credential.h"
#include "core/network/ProtectionSpace.h"
#include "core/network/ResourceError.h"
#include "core/network/ResourceResponse.h"

namespace Tessaron {

class AuthenticationChallengeBase {
public:
    AuthenticationChallengeBase() = default;
    AuthenticationChallengeBase(const ProtectionSpace&, const Credential& proposedCredential,
                                unsigned previousFailureCount, const ResourceResponse&,
                                const ResourceError&);

    bool isNull() const { return m_isNull; }
    void nullify() { m_isNull = true; }

    unsigned previousFailureCount() const { return m_previousFailureCount; }
    const Credential& proposedCredential() const { return m_proposedCredential; }
    const ProtectionSpace& protectionSpace() const { return m_protectionSpace; }
    const ResourceResponse& failureResponse() const { return m_failureResponse; }
    const ResourceError& error() const { return m_error; }

    // Null challenges are equal; a null one equals no other; otherwise every part is compared.
    static bool compare(const AuthenticationChallengeBase&, const AuthenticationChallengeBase&);

protected:
    bool m_isNull = true;
    ProtectionSpace m_protectionSpace;
    Credential m_proposedCredential;
    unsigned m_previousFailureCount = 0;
    ResourceResponse m_failureResponse;
    ResourceError m_error;
};

// The challenge with its platform part: one word kept for the transfer half.
class AuthenticationChallenge : public AuthenticationChallengeBase {
public:
    using AuthenticationChallengeBase::AuthenticationChallengeBase;

    void* platformData() const { return m_platformData; }
    void setPlatformData(void* data) { m_platformData = data; }

private:
    void* m_platformData = nullptr;
};

} // namespace Tessaron
