/*
 * Keeps cookies in one map per domain, keyed by the lower-case domain with its leading dot, and
 * builds the Cookie header from them. setCookies() parses and filters, then store() replaces,
 * expires or evicts before it adds, keeping the count and the backing store in step. getCookies()
 * walks from the full host up through its parent domains. Maps that run empty are taken out of the
 * table and deleted, so a map pointer must be looked up again after an eviction.
 */
#include "core/network/CookieManager.h"

#include "core/platform/KURL.h"
#include "network/Cookie.h"
#include "network/CookieMap.h"
#include "network/CookieParser.h"
#include "zarn/ASCIICType.h"
#include "zarn/Assertions.h"

namespace Tessaron {

// The instance is never deleted, so it stays usable while other statics are destroyed at exit.
CookieManager& cookieManager() {
    static CookieManager* manager = new CookieManager;
    return *manager;
}

CookieBackingStore& cookieBackingStore() {
    static CookieBackingStore* store = new CookieBackingStore;
    return *store;
}

void CookieBackingStore::record(const char* operation, const Cookie& cookie) {
    // The brackets matter: operation + " " would add two plain character pointers, which does not
    // compile.
    m_calls.append(operation + (" " + CookieMap::key(cookie)) + "@" + cookie.domain());
}

void CookieBackingStore::insert(const Cookie& cookie) {
    record("insert", cookie);
}

void CookieBackingStore::remove(const Cookie& cookie) {
    record("remove", cookie);
}

static bool isIPAddress(const String& host) {
    // IPv6 literals come bracketed; a dotted IPv4 address ends in a digit, which no
    // top-level domain does.
    unsigned length = host.length();
    return length && (host[0] == '[' || isASCIIDigit(host[length - 1]));
}

bool CookieManager::domainMatches(const String& host, const String& domain) {
    if (domain.isEmpty() || domain[0] != '.')
        return false;
    // "." alone would cover every host.
    unsigned bodyLength = domain.length() - 1;
    if (!bodyLength)
        return false;
    if (host.length() == bodyLength)
        return equalIgnoringCase(host, domain.substring(1));
    return host.length() > bodyLength && !isIPAddress(host) && host.endsWith(domain, false);
}

bool CookieManager::pathMatches(const String& requestPath, const String& cookiePath) {
    if (!requestPath.startsWith(cookiePath))
        return false;
    unsigned length = cookiePath.length();
    // With cookie path "/foo", the request "/foo/bar" matches as its character 4 is a slash, while
    // "/foobar" has 'b' there and fails.
    return requestPath.length() == length || cookiePath[length - 1] == '/' ||
           requestPath[length] == '/';
}

// The count is unsigned, so lowering it at zero would wrap to 65535 and make the store look full.
void CookieManager::decreaseCookieCountByOne() {
    // A map used on its own (tests do) may drop cookies the manager never counted.
    if (m_count)
        --m_count;
}

CookieMap* CookieManager::cookieMap(const String& domain) const {
    return m_maps.get(domain.lower());
}

void CookieManager::removeAllCookies() {
    deleteAllValues(m_maps);
    m_maps.clear();
    // The cookies did not go through forget(), so the count is reset outright.
    m_count = 0;
}

void CookieManager::setCookies(const KURL& url, const String& text) {
    String host = url.host();
    // The parsed cookies belong to this loop: each one is either handed over to store() or deleted
    // here.
    for (Cookie* cookie : CookieParser(url).parse(text)) {
        if (domainMatches(host, cookie->domain()))
            store(cookie);
        else
            delete cookie;
    }
}

// The cookie must already be out of its map, since it is deleted here; the backing store reads it
// first.
void CookieManager::forget(Cookie* cookie) {
    decreaseCookieCountByOne();
    cookieBackingStore().remove(*cookie);
    delete cookie;
}

// Takes ownership of the cookie, which is either added to its domain's map or deleted.
void CookieManager::store(Cookie* cookie) {
    String domain = cookie->domain().lower();
    CookieMap* map = m_maps.get(domain);
    if (!map)
        map = m_maps.add(domain, new CookieMap).first->second;
    // Taking out the old cookie first is what makes an expired one act as a deletion. It also
    // means that a replacement in a domain holding 50 cookies sees 49 and evicts nothing.
    if (Cookie* previous = map->takePrevious(*cookie))
        forget(previous);
    // Servers delete a cookie by sending it again with a date in the past.
    if (cookie->hasExpired()) {
        delete cookie;
        if (map->isEmpty()) {
            m_maps.remove(domain);
            delete map;
        }
        return;
    }
    // The domain limit comes first, because evicting within the domain also frees a place in the
    // whole store, so one eviction is enough in either case.
    if (map->count() >= maxCookiesPerDomain)
        forget(map->removeOldestCookie());
    else if (m_count >= maxCookieCount) {
        evictOldestCookie();
        // The oldest cookie anywhere may have been this domain's only one, and its map went
        // with it.
        map = m_maps.get(domain);
        if (!map)
            map = m_maps.add(domain, new CookieMap).first->second;
    }
    ASSERT(map->count() < maxCookiesPerDomain);
    ASSERT(m_count < maxCookieCount);
    map->add(cookie);
    ++m_count;
    cookieBackingStore().insert(*cookie);
}

void CookieManager::evictOldestCookie() {
    CookieMap* oldestMap = nullptr;
    String oldestDomain;
    for (auto& entry : m_maps) {
        Cookie* oldest = entry.second->oldestCookie();
        // The map that store() has just made for a new domain is still empty and has no oldest
        // cookie, so it is passed over. On equal access times the map met first is kept.
        if (oldest &&
            (!oldestMap || oldest->lastAccessed() < oldestMap->oldestCookie()->lastAccessed())) {
            oldestMap = entry.second;
            oldestDomain = entry.first;
        }
    }
    // The store is full, so some map holds a cookie.
    ASSERT(oldestMap);
    if (!oldestMap)
        return;
    forget(oldestMap->removeOldestCookie());
    if (oldestMap->isEmpty()) {
        m_maps.remove(oldestDomain);
        delete oldestMap;
    }
}

String CookieManager::getCookies(const KURL& url) {
    // Lower case, to match the keys under which store() files the maps.
    String host = url.host().lower();
    String path = url.path();
    bool secureRequest = url.protocolIs("https");
    Zarn::Vector<UChar> header;
    // The domains that can hold cookies for the host: ".a.b.c", ".b.c", ".c".
    for (int dot = -1;;) {
        String domain = dot < 0 ? "." + host : host.substring(dot);
        if (CookieMap* map = m_maps.get(domain)) {
            for (Cookie* cookie : map->getCookies()) {
                if ((cookie->isSecure() && !secureRequest) || !pathMatches(path, cookie->path()))
                    continue;
                String pair = cookie->toNameValuePair();
                header.append(pair.characters(), pair.length());
            }
            // Reading the map can drop its expired cookies and leave it empty, so this check comes
            // after the loop over them.
            if (map->isEmpty()) {
                m_maps.remove(domain);
                delete map;
            }
        }
        dot = host.find('.', dot + 1);
        if (dot < 0)
            break;
    }
    return String::adopt(header);
}

} // namespace Tessaron
