#pragma once
// One cookie: its name and value, where it applies (domain, path), when it expires, and when a
// request last carried it. A cookie has one owner at a time (the parser's caller, then the
// cookie map of its domain) and no reference count.

#include "core/platform/text/String.h"
#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"

namespace Tessaron {

class Cookie : public Zarn::FastAllocBase, public Zarn::Noncopyable {
public:
    // Name and value together may take this many UTF-16 units, counting the "=" and ";" that
    // join them in a request.
    static constexpr unsigned maxSize = 4096;

    // An empty session cookie, last accessed at the given time.
    explicit Cookie(double lastAccessed);
    // A persistent cookie with every field given, as a backing store reads it back.
    Cookie(const String& name, const String& value, const String& domain, const String& path,
           double expiry, double lastAccessed, bool secure, bool httpOnly);
    ~Cookie();

    const String& name() const { return m_name; }
    const String& value() const { return m_value; }
    const String& domain() const { return m_domain; }
    const String& path() const { return m_path; }
    double expiry() const { return m_expiry; }
    bool isSecure() const { return m_secure; }
    bool isHttpOnly() const { return m_httpOnly; }
    bool isSessionCookie() const { return m_session; }
    double lastAccessed() const { return m_lastAccessed; }

    // An Expires attribute: the date as libcurl reads it; an unreadable date leaves a session
    // cookie, an empty text changes nothing.
    void setExpiry(const String&);
    // A Max-Age attribute: seconds from now; text that is no finite number changes nothing.
    void setMaxAge(const String&);

    // Whether the clock has passed the expiry; never for a session cookie.
    bool hasExpired() const;
    // The same against a time already read, for walks over many cookies.
    bool hasExpired(double now) const { return !m_session && now > m_expiry; }
    bool isUnderSizeLimit() const;

    // name=value; as a request carries it.
    String toNameValuePair() const;
    // For logs and debugging: name = value; Domain = domain; Path = path
    String toString() const;

private:
    friend class CookieParser;
    friend class CookieMap;

    String m_name;
    String m_value;
    String m_domain;
    String m_path;
    double m_expiry = 0;
    bool m_secure = false;
    bool m_httpOnly = false;
    bool m_session = true;
    double m_lastAccessed = 0;
};

} // namespace Tessaron
