#pragma once
// Stand-in: a load error's domain, code, failing URL and description; null by default.
// Why a load failed, with the text shown to the user and a cancellation flag.

#include "core/platform/text/String.h"

namespace Tessaron {

class ResourceError {
public:
    ResourceError() = default;
    ResourceError(const String& domain, int errorCode, const String& failingURL,
                  const String& localizedDescription)
        : m_domain(domain), m_errorCode(errorCode), m_failingURL(failingURL),
          m_localizedDescription(localizedDescription), m_isNull(false) {}

    bool isNull() const { return m_isNull; }
    const String& domain() const { return m_domain; }
    int errorCode() const { return m_errorCode; }
    const String& failingURL() const { return m_failingURL; }
    const String& localizedDescription() const { return m_localizedDescription; }

    bool isCancellation() const { return m_isCancellation; }
    void setIsCancellation(bool cancellation) { m_isCancellation = cancellation; }

    // Two null errors are equal; a null one equals no other.
    static bool compare(const ResourceError&, const ResourceError&);

private:
    String m_domain;
    int m_errorCode = 0;
    String m_failingURL;
    String m_localizedDescription;
    bool m_isNull = true;
    bool m_isCancellation = false;
};

inline bool operator==(const ResourceError& a, const ResourceError& b) {
    return ResourceError::compare(a, b);
}

} // namespace Tessaron
