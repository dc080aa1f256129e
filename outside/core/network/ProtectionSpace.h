/*
 * Carries five values that are set together at construction and read through getters; there are no
 * setters, so a space changes only by assigning a whole one over it. Equality goes through
 * compare(), which operator== calls.
 */
#pragma once
// Stand-in: an authentication protection space's five values, with their comparison.
// The host, port, server type, realm and scheme that a set of credentials applies to.

#include "core/platform/text/String.h"

namespace Tessaron {

// The values start at 1, so the 0 of an empty space matches no enumerator. Counting on from there,
// the proxy types are 5 to 8.
enum ProtectionSpaceServerType {
    ProtectionSpaceServerHTTP = 1,
    ProtectionSpaceServerHTTPS,
    ProtectionSpaceServerFTP,
    ProtectionSpaceServerFTPS,
    ProtectionSpaceProxyHTTP,
    ProtectionSpaceProxyHTTPS,
    ProtectionSpaceProxyFTP,
    ProtectionSpaceProxySOCKS,
};

enum ProtectionSpaceAuthenticationScheme {
    ProtectionSpaceAuthenticationSchemeDefault = 1,
    ProtectionSpaceAuthenticationSchemeHTTPBasic,
    ProtectionSpaceAuthenticationSchemeHTTPDigest,
    ProtectionSpaceAuthenticationSchemeHTMLForm,
    ProtectionSpaceAuthenticationSchemeNTLM,
    ProtectionSpaceAuthenticationSchemeNegotiate,
};

class ProtectionSpace {
public:
    // The empty space: no host, port 0, type and scheme 0.
    ProtectionSpace() = default;
    // The host and realm are taken as they come: unlike Credential, a null text is not turned into
    // an empty one.
    ProtectionSpace(const String& host, int port, ProtectionSpaceServerType serverType,
                    const String& realm, ProtectionSpaceAuthenticationScheme scheme)
        : m_host(host), m_port(port), m_serverType(serverType), m_realm(realm),
          m_authenticationScheme(scheme) {}

    const String& host() const { return m_host; }
    int port() const { return m_port; }
    int serverType() const { return m_serverType; }
    const String& realm() const { return m_realm; }
    int authenticationScheme() const { return m_authenticationScheme; }

    // One differing value is enough to make two spaces unequal: the same host and realm on ports
    // 80 and 8080 are two spaces.
    static bool compare(const ProtectionSpace& a, const ProtectionSpace& b) {
        return a.m_host == b.m_host && a.m_port == b.m_port && a.m_serverType == b.m_serverType &&
               a.m_realm == b.m_realm && a.m_authenticationScheme == b.m_authenticationScheme;
    }

private:
    String m_host;
    int m_port = 0;
    // An int, like the scheme below, so that it can hold the 0 that is no enumerator.
    int m_serverType = 0;
    String m_realm;
    int m_authenticationScheme = 0;
};

inline bool operator==(const ProtectionSpace& a, const ProtectionSpace& b) {
    return ProtectionSpace::compare(a, b);
}

} // namespace Tessaron
