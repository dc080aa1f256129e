#pragma once
// The cookies of one domain, keyed by name and path, with the least recently accessed cookie
// at hand for eviction. The map owns its cookies; taking one out hands it to the caller.

#include "core/platform/text/StringHash.h"
#include "zarn/HashMap.h"
#include "zarn/Noncopyable.h"
#include "zarn/Vector.h"

namespace Tessaron {

class Cookie;

class CookieMap : public Zarn::FastAllocBase, public Zarn::Noncopyable {
public:
    CookieMap();
    ~CookieMap();

    // Stores the cookie and takes ownership. No cookie of the same name and path may be
    // stored: takePrevious takes that one out first.
    void add(Cookie*);
    // The stored cookie with the given cookie's name and path, taken out for the caller to
    // own; null when there is none.
    Cookie* takePrevious(const Cookie&);
    // Takes out and destroys the stored cookie with the given cookie's name and path (which
    // may be the given cookie itself).
    void remove(const Cookie&);
    // Takes out the least recently accessed cookie for the caller to own. The map must not be
    // empty.
    Cookie* removeOldestCookie();

    void updateTime(Cookie&, double lastAccessed);
    void updateOldestCookie();

    // The live cookies for a request, stamped with the time of the call; the map keeps them.
    // Expired cookies are taken out, reported to the cookie manager and its backing store, and
    // destroyed.
    Zarn::Vector<Cookie*> getCookies();

    unsigned count() const { return m_map.size(); }
    bool isEmpty() const { return !m_map.size(); }
    Cookie* oldestCookie() const { return m_oldestCookie; }

    // The key of a cookie: its name, ";" and its path. Neither part can hold a ";", so two
    // cookies share a key only when both name and path are equal.
    static String key(const Cookie&);

private:
    Cookie* take(const Cookie&);
    // The oldest cookie is null exactly when the map is empty, and otherwise one of the map's.
    void assertOldestIsConsistent() const;

    Zarn::HashMap<String, Cookie*> m_map;
    Cookie* m_oldestCookie = nullptr;
};

} // namespace Tessaron
