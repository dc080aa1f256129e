#pragma once
// Stand-in: the cookie manager's per-domain maps, count, eviction and matching, in memory only.
// One cookie map per domain, a 16-bit count of the cookies stored, eviction of the least
// recently accessed cookie when a domain or the whole store is full, and the domain-match check
// that keeps a site from setting cookies for another. The backing store merely records what it
// is told.
//
// Not done here: host-only cookies (a cookie without a Domain attribute reaches the host's
// subdomains too, as its domain is "." + host), public-suffix checks, and the script side
// (HttpOnly filtering, one cookie per assignment).

#include "core/platform/text/String.h"
#include "core/platform/text/StringHash.h"
#include "zarn/HashMap.h"
#include "zarn/Vector.h"

namespace Tessaron {

class Cookie;
class CookieMap;
class KURL;

class CookieManager {
public:
    static constexpr unsigned maxCookiesPerDomain = 50;
    static constexpr unsigned maxCookieCount = 3000;

    // Cookie text from a Set-Cookie header (or a script) of a response from the URL. Cookies
    // whose domain the URL's host does not match are dropped; a cookie that has already
    // expired deletes the stored one of the same name and path.
    void setCookies(const KURL&, const String& text);
    // The Cookie header a request to the URL carries: name=value; for each live cookie whose
    // domain and path match (secure cookies only over https). Empty when none applies.
    String getCookies(const KURL&);

    unsigned short cookieCount() const { return m_count; }
    // A map lowers the count when it drops an expired cookie on its own.
    void decreaseCookieCountByOne();
    // The map of a domain ("." + host, any case), or null.
    CookieMap* cookieMap(const String& domain) const;
    void removeAllCookies();

    // Whether a host may set or read a cookie of the domain: the domain less its leading "."
    // is the host, or the host ends with the domain and is no IP address. ASCII case is
    // ignored.
    static bool domainMatches(const String& host, const String& domain);
    // Whether a request path lies under the cookie's path.
    static bool pathMatches(const String& requestPath, const String& cookiePath);

private:
    void store(Cookie*);
    void evictOldestCookie();
    void forget(Cookie*);

    Zarn::HashMap<String, CookieMap*> m_maps;
    unsigned short m_count = 0;
};

CookieManager& cookieManager();

// Stand-in for the persistent store behind the manager: it records each call as a line
// ("insert name;path@domain", "remove ...") for tests to read.
class CookieBackingStore {
public:
    void insert(const Cookie&);
    void remove(const Cookie&);

    const Zarn::Vector<String>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    void record(const char* operation, const Cookie&);

    Zarn::Vector<String> m_calls;
};

CookieBackingStore& cookieBackingStore();

} // namespace Tessaron
