#pragma once
// Stand-in: an origin's scheme, host and port, with same-origin checks and its serialised form.
// Counted atomically, as origins travel with requests between threads. An origin made from a
// URL without a host (other than a file URL) is unique: it equals no other origin, itself
// included, and serialises as "null".

#include "core/platform/KURL.h"
#include "core/platform/text/String.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class SecurityOrigin : public ThreadSafeShared<SecurityOrigin>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<SecurityOrigin> create(const KURL&);
    // The origin of the URL the text parses as; text that is no absolute URL gives a unique
    // origin.
    static PassRefPtr<SecurityOrigin> createFromString(const String&);
    static PassRefPtr<SecurityOrigin> createEmpty();

    // Lower case; empty for a unique origin.
    const String& protocol() const { return m_protocol; }
    const String& host() const { return m_host; }
    // 0 for the scheme's default port (80 for http, 443 for https, 21 for ftp) or none.
    unsigned short port() const { return m_port; }
    bool isUnique() const { return m_isUnique; }

    // Same scheme, host and port; a unique origin matches nothing.
    bool isSameSchemeHostPort(const SecurityOrigin*) const;

    // "scheme://host" with ":port" when the port is not the default one; "null" when unique.
    String toString() const;

private:
    SecurityOrigin() = default;

    String m_protocol;
    String m_host;
    unsigned short m_port = 0;
    bool m_isUnique = true;
};

} // namespace Tessaron
