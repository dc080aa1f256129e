/*
 * Reduces a URL to scheme, host and port, so that two origins can be compared field by field. A
 * new origin starts out unique, and create() clears that mark only after its checks have passed,
 * so each early return hands back an origin that matches nothing.
 */
#include "core/loader/security/SecurityOrigin.h"

namespace Tessaron {

namespace {

unsigned short defaultPortForProtocol(const String& protocol) {
    if (protocol == "http")
        return 80;
    if (protocol == "https")
        return 443;
    if (protocol == "ftp")
        return 21;
    return 0;
}

} // namespace

PassRefPtr<SecurityOrigin> SecurityOrigin::create(const KURL& url) {
    RefPtr<SecurityOrigin> origin = adoptRef(new SecurityOrigin);
    if (!url.isValid())
        return origin.release();
    String protocol = url.protocol();
    String host = url.host();
    bool isFile = protocol == "file";
    if (host.isEmpty() && !isFile)
        return origin.release();
    origin->m_protocol = protocol;
    // The host of a file URL is dropped, so file URLs that differ only in host share an origin.
    origin->m_host = isFile ? String("") : host;
    unsigned short port = url.port();
    origin->m_port = port == defaultPortForProtocol(protocol) ? 0 : port;
    origin->m_isUnique = false;
    return origin.release();
}

PassRefPtr<SecurityOrigin> SecurityOrigin::createFromString(const String& text) {
    return create(KURL(text));
}

PassRefPtr<SecurityOrigin> SecurityOrigin::createEmpty() {
    return adoptRef(new SecurityOrigin);
}

bool SecurityOrigin::isSameSchemeHostPort(const SecurityOrigin* other) const {
    if (!other || m_isUnique || other->m_isUnique)
        return false;
    return m_protocol == other->m_protocol && m_host == other->m_host && m_port == other->m_port;
}

String SecurityOrigin::toString() const {
    if (m_isUnique)
        return "null";
    String result = m_protocol + "://" + m_host;
    if (m_port)
        result.append(":" + String::number(static_cast<unsigned>(m_port)));
    return result;
}

} // namespace Tessaron
