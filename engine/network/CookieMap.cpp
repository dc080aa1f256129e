/*
 * Stores one domain's cookies in a hash table and keeps m_oldestCookie pointing at the one
 * accessed longest ago. Removals go through take, which rescans the table when the oldest cookie
 * leaves; getCookies instead removes expired cookies itself and settles the oldest once at the
 * end. Any change to the table or to an access time must leave that pointer correct, which debug
 * builds assert.
 */
#include "network/CookieMap.h"

#include "core/network/CookieManager.h"
#include "network/Cookie.h"
#include "zarn/Assertions.h"
#include "zarn/CurrentTime.h"

#include <cstring>

namespace Tessaron {

CookieMap::CookieMap() = default;

CookieMap::~CookieMap() {
    // Destroys only the cookies still stored; those taken out earlier belong to whoever took them.
    deleteAllValues(m_map);
}

void CookieMap::assertOldestIsConsistent() const {
#ifndef NDEBUG
    ASSERT(!m_oldestCookie == !m_map.size());
    // Looking the oldest cookie up by its own key shows that it is still stored, and that its name
    // and path still match the key it was stored under.
    ASSERT(!m_oldestCookie || m_map.get(key(*m_oldestCookie)) == m_oldestCookie);
#endif
}

String CookieMap::key(const Cookie& cookie) {
    const String& name = cookie.name();
    const String& path = cookie.path();
    // Summed in 64 bits so that two long parts cannot wrap to a small length. The name "sid" with
    // the path "/" gives 3 + 1 + 1 = 5 units, "sid;/".
    uint64_t length = uint64_t{name.length()} + 1 + path.length();
    UChar* data;
    RefPtr<StringImpl> body =
        length <= StringImpl::maxLength
            ? StringImpl::createUninitialized(static_cast<unsigned>(length), data)
            : nullptr;
    if (!body)
        return String();
    if (name.length())
        std::memcpy(data, name.characters(), name.length() * sizeof(UChar));
    data[name.length()] = ';';
    if (path.length())
        std::memcpy(data + name.length() + 1, path.characters(), path.length() * sizeof(UChar));
    return String(body);
}

void CookieMap::add(Cookie* cookie) {
    auto result = m_map.add(key(*cookie), cookie);
    ASSERT(result.second);
    if (!result.second)
        return;
    if (!m_oldestCookie || cookie->lastAccessed() < m_oldestCookie->lastAccessed())
        m_oldestCookie = cookie;
    assertOldestIsConsistent();
}

Cookie* CookieMap::take(const Cookie& cookie) {
    Cookie* taken = m_map.take(key(cookie));
    // The rescan runs after the removal, so it cannot pick the cookie that was just taken out.
    if (taken && taken == m_oldestCookie)
        updateOldestCookie();
    assertOldestIsConsistent();
    return taken;
}

Cookie* CookieMap::takePrevious(const Cookie& cookie) {
    return take(cookie);
}

void CookieMap::remove(const Cookie& cookie) {
    delete take(cookie);
}

Cookie* CookieMap::removeOldestCookie() {
    ASSERT(m_oldestCookie);
    return m_oldestCookie ? take(*m_oldestCookie) : nullptr;
}

void CookieMap::updateTime(Cookie& cookie, double lastAccessed) {
    cookie.m_lastAccessed = lastAccessed;
    // Moving a newer cookie's time forward cannot change which one is oldest, so only restamping
    // the oldest costs a walk over the table.
    if (&cookie == m_oldestCookie)
        updateOldestCookie();
    assertOldestIsConsistent();
}

void CookieMap::updateOldestCookie() {
    m_oldestCookie = nullptr;
    for (auto& entry : m_map) {
        // The strict comparison keeps the first cookie met when several share the same time.
        if (!m_oldestCookie || entry.second->lastAccessed() < m_oldestCookie->lastAccessed())
            m_oldestCookie = entry.second;
    }
}

Zarn::Vector<Cookie*> CookieMap::getCookies() {
    double now = currentTime();
    Zarn::Vector<Cookie*> live;
    Zarn::Vector<Cookie*> expired;
    // Sized for the case where nothing has expired, then cut to what was written: with 5 stored
    // and 2 expired, out stops after 3 and the shrink leaves 3.
    live.grow(m_map.size());
    Cookie** out = live.data();
    for (auto& entry : m_map) {
        Cookie* cookie = entry.second;
        if (cookie->hasExpired(now))
            expired.append(cookie);
        else {
            cookie->m_lastAccessed = now;
            *out++ = cookie;
        }
    }
    live.shrink(out - live.data());
    // Taken out only after the walk: a removal may shrink the table under it.
    for (Cookie* cookie : expired) {
        // The key and the backing store both read the cookie, so it is deleted last.
        // m_oldestCookie may point at a deleted cookie until it is reset after this loop.
        m_map.remove(key(*cookie));
        cookieManager().decreaseCookieCountByOne();
        cookieBackingStore().remove(*cookie);
        delete cookie;
    }
    // Every cookie left now bears the same time, so the oldest is the first one the table
    // holds: the first live cookie of the walk, unless a removal rebuilt the table. Stamping
    // cookie after cookie and recomputing whenever the oldest was stamped ends the same way.
    if (!expired.isEmpty())
        updateOldestCookie();
    else
        m_oldestCookie = live.isEmpty() ? nullptr : live[0];
    ASSERT(live.size() == count());
    assertOldestIsConsistent();
    return live;
}

} // namespace Tessaron
