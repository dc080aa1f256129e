#pragma once
// Stand-in: a response's URL, type, length, encoding, file name, status, headers; null by default.
// What a server answered, as the loaders read it.

#include "core/platform/KURL.h"
#include "core/platform/text/String.h"
#include "network/HTTPHeaderMap.h"

namespace Tessaron {

class ResourceResponse {
public:
    ResourceResponse() = default;
    // expectedLength is -1 when the length is not known.
    ResourceResponse(const KURL& url, const String& mimeType, long long expectedLength,
                     const String& textEncodingName, const String& suggestedFilename)
        : m_url(url), m_mimeType(mimeType), m_expectedContentLength(expectedLength),
          m_textEncodingName(textEncodingName), m_suggestedFilename(suggestedFilename),
          m_isNull(false) {}

    bool isNull() const { return m_isNull; }
    bool isHTTP() const { return m_url.protocolInHTTPFamily(); }

    const KURL& url() const { return m_url; }
    const String& mimeType() const { return m_mimeType; }
    long long expectedContentLength() const { return m_expectedContentLength; }
    const String& textEncodingName() const { return m_textEncodingName; }
    const String& suggestedFilename() const { return m_suggestedFilename; }

    int httpStatusCode() const { return m_httpStatusCode; }
    void setHTTPStatusCode(int code) { m_httpStatusCode = code; }
    const String& httpStatusText() const { return m_httpStatusText; }
    void setHTTPStatusText(const String& text) { m_httpStatusText = text; }

    const HTTPHeaderMap& httpHeaderFields() const { return m_httpHeaderFields; }
    String httpHeaderField(const String& name) const { return m_httpHeaderFields.get(name); }
    // A null name sets nothing.
    void setHTTPHeaderField(const AtomicString& name, const String& value) {
        if (!name.isNull())
            m_httpHeaderFields.set(name, value);
    }

    // Every field and every header equal (header names without regard to case).
    static bool compare(const ResourceResponse&, const ResourceResponse&);

private:
    KURL m_url;
    String m_mimeType;
    long long m_expectedContentLength = 0;
    String m_textEncodingName;
    String m_suggestedFilename;
    int m_httpStatusCode = 0;
    String m_httpStatusText;
    HTTPHeaderMap m_httpHeaderFields;
    bool m_isNull = true;
};

inline bool operator==(const ResourceResponse& a, const ResourceResponse& b) {
    return ResourceResponse::compare(a, b);
}

} // namespace Tessaron
