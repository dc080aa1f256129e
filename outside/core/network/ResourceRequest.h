#pragma once
// Stand-in: a request's URL, method, header fields and body, as the handle and upload read it.
// What a load asks for; copies share the body.

#include "core/platform/KURL.h"
#include "core/platform/text/String.h"
#include "network/FormData.h"
#include "network/HTTPHeaderMap.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class ResourceRequest {
public:
    ResourceRequest() = default;
    explicit ResourceRequest(const KURL& url) : m_url(url) {}
    explicit ResourceRequest(const String& url) : m_url(url) {}

    const KURL& url() const { return m_url; }
    void setURL(const KURL& url) { m_url = url; }
    // Takes the user name and password out of the URL.
    void removeCredentials() { m_url.removeCredentials(); }

    const String& httpMethod() const { return m_httpMethod; }
    void setHTTPMethod(const String& method) { m_httpMethod = method; }

    const HTTPHeaderMap& httpHeaderFields() const { return m_httpHeaderFields; }
    String httpHeaderField(const String& name) const { return m_httpHeaderFields.get(name); }
    // A null name sets nothing.
    void setHTTPHeaderField(const AtomicString& name, const String& value) {
        if (!name.isNull())
            m_httpHeaderFields.set(name, value);
    }

    FormData* httpBody() const { return m_httpBody.get(); }
    void setHTTPBody(PassRefPtr<FormData> body) { m_httpBody = body; }

private:
    KURL m_url;
    String m_httpMethod = "GET";
    HTTPHeaderMap m_httpHeaderFields;
    RefPtr<FormData> m_httpBody;
};

} // namespace Tessaron
