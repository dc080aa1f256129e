// The cookie map of one domain (keys, oldest tracking, expiry during a request) and the cookie
// manager over the maps (domain matching, eviction, the Cookie header).
#include "network/CookieMap.h"
#include "core/network/CookieManager.h"
#include "core/platform/KURL.h"
#include "network/Cookie.h"
#include "platform/text/CString.h"
#include "zarn/CurrentTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Tessaron;

namespace {

// Drives a single domain's cookie map with hand-built cookies, then goes through the manager by
// storing header text for a URL and reading back counts, maps and the Cookie header. The manager
// and its backing store are shared by the tests, so the fixture empties them around a test. Access
// and expiry times come from an overridden clock, which the tests move before storing or reading
// to fix the order of age.
std::string text(const String& s) {
    CString utf8 = s.utf8();
    return std::string(utf8.data(), utf8.length());
}

// Returns a bare pointer for CookieMap::add. A cookie that comes back out through takePrevious or
// removeOldestCookie must be deleted by the test, while remove destroys it itself. Value and
// domain are fixed because the map tests tell cookies apart by name, path and access time.
Cookie* makeCookie(const char* name, const char* path, double lastAccessed, double expiry = 0) {
    Cookie* cookie =
        new Cookie(name, "v", ".shop.example", path, expiry, lastAccessed, false, false);
    return cookie;
}

class CookieMapTest : public ::testing::Test {
protected:
    static constexpr double now = 1.7e9;
    void SetUp() override {
        setCurrentTimeOverride(now);
        cookieManager().removeAllCookies();
        // Cleared after removeAllCookies, so a test starts with an empty log whatever that removal
        // recorded.
        cookieBackingStore().clearCalls();
    }
    void TearDown() override {
        cookieManager().removeAllCookies();
        clearCurrentTimeOverride();
    }
};

TEST_F(CookieMapTest, NameAndPathAreKeptApartInTheKey) {
    CookieMap map;
    // Joined without a separator, both keys would read "ab/x" ("ab" with "/x", "a" with "b/x"),
    // and the second add would collide with the first.
    map.add(makeCookie("ab", "/x", 1));
    map.add(makeCookie("a", "b/x", 1));
    EXPECT_EQ(map.count(), 2u);
    Cookie probe("a", "", ".shop.example", "b/x", 0, 0, false, false);
    // The probe's empty value differs from the stored "v", yet name and path are enough to find
    // the cookie. The call also takes it out of the map and hands over ownership, hence the delete
    // and the null on the second call.
    Cookie* previous = map.takePrevious(probe);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(text(previous->name()), "a");
    delete previous;
    EXPECT_EQ(map.takePrevious(probe), nullptr);
    EXPECT_EQ(map.count(), 1u);
}

TEST_F(CookieMapTest, TracksTheLeastRecentlyAccessedCookie) {
    CookieMap map;
    EXPECT_EQ(map.oldestCookie(), nullptr);
    Cookie* five = makeCookie("five", "/", 5);
    // Two cookies named "three" with the same time but different paths are separate entries, which
    // gives the tie checked below.
    Cookie* firstThree = makeCookie("three", "/", 3);
    Cookie* otherThree = makeCookie("three", "/other", 3);
    map.add(five);
    map.add(firstThree);
    map.add(otherThree);
    EXPECT_EQ(map.oldestCookie(), firstThree); // a later equal time does not displace it
    // Moving the current oldest from 3 to 10 must trigger a new search: the times are now 5, 10
    // and 3, so the other "three" takes over.
    map.updateTime(*firstThree, 10);
    EXPECT_EQ(map.oldestCookie(), otherThree);
    map.updateTime(*five, 1); // not the oldest: nothing is recomputed until asked
    EXPECT_EQ(map.oldestCookie(), otherThree);
    // The search now sees 1, 10 and 3 and settles on the cookie whose time was lowered.
    map.updateOldestCookie();
    EXPECT_EQ(map.oldestCookie(), five);

    Cookie* evicted = map.removeOldestCookie();
    EXPECT_EQ(evicted, five);
    delete evicted;
    EXPECT_EQ(map.oldestCookie(), otherThree);
    map.remove(*otherThree); // destroys it
    EXPECT_EQ(map.oldestCookie(), firstThree);
    map.remove(*firstThree);
    EXPECT_TRUE(map.isEmpty());
    // An emptied map must answer null, not a pointer to the cookie just destroyed.
    EXPECT_EQ(map.oldestCookie(), nullptr);
}

TEST_F(CookieMapTest, RequestStampsLiveCookiesAndDropsExpiredOnes) {
    cookieManager().setCookies(KURL(String("http://shop.example/")),
                               "session=1\npast=2; Max-Age=10\nfuture=3; Max-Age=100\n"
                               "later=4; Max-Age=50");
    ASSERT_EQ(cookieManager().cookieCount(), 4);
    // The lookup ignores case. The stored text named no domain, so the cookies went under the host
    // with a leading dot.
    CookieMap* map = cookieManager().cookieMap(".Shop.Example");
    ASSERT_NE(map, nullptr);
    // Forgets what storing the four cookies logged, so that the calls compared below come from the
    // request alone.
    cookieBackingStore().clearCalls();

    // At now + 60 the cookies with ages of 10 and 50 seconds are over; the one with 100 seconds
    // and the session cookie remain.
    setCurrentTimeOverride(now + 60);
    Zarn::Vector<Cookie*> live = map->getCookies();
    std::vector<std::string> names;
    for (Cookie* cookie : live) {
        names.push_back(text(cookie->name()));
        EXPECT_EQ(cookie->lastAccessed(), now + 60);
    }
    // Sorted so that the check does not depend on the order in which the map hands out its
    // cookies.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"future", "session"}));
    EXPECT_EQ(map->count(), 2u);
    EXPECT_EQ(cookieManager().cookieCount(), 2);
    std::vector<std::string> calls;
    for (const String& call : cookieBackingStore().calls())
        calls.push_back(text(call));
    std::sort(calls.begin(), calls.end());
    // The two removals are the whole log: stamping the survivors with a new access time sends
    // nothing to the backing store.
    EXPECT_EQ(calls, (std::vector<std::string>{"remove later;/@.shop.example",
                                               "remove past;/@.shop.example"}));
    // The expired cookies are destroyed, so the oldest must now be one of the survivors, both
    // stamped now + 60.
    ASSERT_NE(map->oldestCookie(), nullptr);
    EXPECT_EQ(map->oldestCookie()->lastAccessed(), now + 60);

    setCurrentTimeOverride(now + 1000);
    // Replaces the session cookie by one that ends at now + 1001; "future" already ended at now +
    // 100. By now + 2000 nothing is left, but the map object itself stays, and the checks below
    // still use it.
    cookieManager().setCookies(KURL(String("http://shop.example/")), "session=1; Max-Age=1");
    setCurrentTimeOverride(now + 2000);
    EXPECT_TRUE(map->getCookies().isEmpty());
    EXPECT_TRUE(map->isEmpty());
    EXPECT_EQ(map->oldestCookie(), nullptr);
    EXPECT_EQ(cookieManager().cookieCount(), 0);
}

TEST_F(CookieMapTest, DomainMatching) {
    struct {
        const char* host;
        const char* domain;
        bool matches;
    } cases[] = {
        {"shop.example", ".shop.example", true},
        {"www.shop.example", ".shop.example", true},
        {"shop.example", ".example", true},
        {"SHOP.example", ".shop.EXAMPLE", true},
        {"myshop.example", ".shop.example", false},
        {"shop.example", ".www.shop.example", false},
        {"shop.example", ".other.example", false},
        {"shop.example", ".", false},
        {"shop.example", "shop.example", false},
        {"10.0.0.1", ".0.0.1", false},
        {"10.0.0.1", ".10.0.0.1", true},
        {"", ".", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CookieManager::domainMatches(c.host, c.domain), c.matches)
            << c.host << " " << c.domain;
}

// Cuts the header at semicolons. The last pair has one too, so nothing is lost after the final
// cut, and an empty header gives an empty list.
std::vector<std::string> headerPairs(const char* url) {
    std::string header = text(cookieManager().getCookies(KURL(String(url))));
    std::vector<std::string> pairs;
    for (size_t start = 0, end; (end = header.find(';', start)) != std::string::npos;
         start = end + 1)
        pairs.push_back(header.substr(start, end - start));
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

TEST_F(CookieMapTest, CookieHeaderOfARequest) {
    CookieManager& manager = cookieManager();
    manager.setCookies(KURL(String("https://www.shop.example/app/page")),
                       "a=1; Path=/app\nb=2; Path=/app/other\ns=3; Path=/; Secure\n"
                       "d=4; Domain=shop.example; Path=/\nx=5; Domain=.other.example\n"
                       "p=6; Path=/ap");
    EXPECT_EQ(manager.cookieCount(), 5); // x is for a domain the host does not match
    // Left out are b (deeper path), s (needs https) and p: "/ap" begins "/app/x" as text but does
    // not end at a path segment.
    EXPECT_EQ(headerPairs("http://www.shop.example/app/x"),
              (std::vector<std::string>{"a=1", "d=4"}));
    EXPECT_EQ(headerPairs("https://www.shop.example/app"),
              (std::vector<std::string>{"a=1", "d=4", "s=3"}));
    EXPECT_EQ(headerPairs("http://shop.example/app/x"), (std::vector<std::string>{"d=4"}));
    EXPECT_EQ(headerPairs("http://other.example/"), (std::vector<std::string>{}));

    // The same name and path replaces; an expired cookie deletes.
    manager.setCookies(KURL(String("https://www.shop.example/")), "a=7; Path=/app");
    EXPECT_EQ(headerPairs("http://www.shop.example/app"), (std::vector<std::string>{"a=7", "d=4"}));
    manager.setCookies(KURL(String("https://www.shop.example/")), "a=; Path=/app; Max-Age=0");
    EXPECT_EQ(headerPairs("http://www.shop.example/app"), (std::vector<std::string>{"d=4"}));
    // b, s, d and p remain, so the deletion lowered the manager's count as well.
    EXPECT_EQ(manager.cookieCount(), 4);
}

TEST_F(CookieMapTest, EvictsTheLeastRecentlyAccessedCookie) {
    CookieManager& manager = cookieManager();
    KURL site(String("http://shop.example/"));
    for (unsigned i = 0; i < CookieManager::maxCookiesPerDomain; ++i) {
        // One second apart, so that c0 is the oldest and c1 the next.
        setCurrentTimeOverride(now + i);
        manager.setCookies(site, String::format("c%u=%u", i, i));
    }
    setCurrentTimeOverride(now + 100);
    manager.setCookies(site, "c0=again"); // replacing is no growth and makes c0 the newest
    manager.setCookies(site, "new=1");
    // With c0 renewed at now + 100, c1 from now + 1 is the oldest and makes room for "new".
    EXPECT_EQ(manager.cookieCount(), CookieManager::maxCookiesPerDomain);
    std::vector<std::string> pairs = headerPairs("http://shop.example/");
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), "c1=1"), 0);
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), "c0=again"), 1);
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), "new=1"), 1);

    // The whole store: a new domain takes the place of the oldest cookie anywhere.
    manager.removeAllCookies();
    // The total must be a multiple of the per-domain limit, or the full count expected after the
    // loop is not reached.
    unsigned domains = CookieManager::maxCookieCount / CookieManager::maxCookiesPerDomain;
    for (unsigned d = 0; d < domains; ++d) {
        setCurrentTimeOverride(now + d);
        String text;
        for (unsigned i = 0; i < CookieManager::maxCookiesPerDomain; ++i)
            text.append(String::format("c%u=%u\n", i, d));
        manager.setCookies(KURL(String::format("http://site%u.example/", d)), text);
    }
    EXPECT_EQ(manager.cookieCount(), CookieManager::maxCookieCount);
    setCurrentTimeOverride(now + domains);
    manager.setCookies(KURL(String("http://late.example/")), "late=1");
    EXPECT_EQ(manager.cookieCount(), CookieManager::maxCookieCount);
    EXPECT_EQ(headerPairs("http://late.example/"), (std::vector<std::string>{"late=1"}));
    // The late cookie's own domain had nothing to give up, so one cookie of site0, stored first,
    // went; site1 is untouched.
    EXPECT_EQ(manager.cookieMap(".site0.example")->count(), CookieManager::maxCookiesPerDomain - 1);
    EXPECT_EQ(manager.cookieMap(".site1.example")->count(), CookieManager::maxCookiesPerDomain);
}

// The oldest cookie anywhere is the only one of the domain a new cookie goes to: that domain's
// map empties and goes, and the new cookie lands in a map of its own.
TEST_F(CookieMapTest, EvictingTheLastCookieOfTheStoringDomain) {
    CookieManager& manager = cookieManager();
    KURL lone(String("http://lone.example/"));
    manager.setCookies(lone, "first=1");
    unsigned filled = 1;
    for (unsigned d = 0; filled < CookieManager::maxCookieCount; ++d) {
        // Starts at now + 1, which keeps the lone cookie, stored at now, the oldest of all. The
        // last site may be filled only in part.
        setCurrentTimeOverride(now + 1 + d);
        String text;
        for (unsigned i = 0;
             i < CookieManager::maxCookiesPerDomain && filled < CookieManager::maxCookieCount;
             ++i, ++filled)
            text.append(String::format("c%u=%u\n", i, d));
        manager.setCookies(KURL(String::format("http://site%u.example/", d)), text);
    }
    ASSERT_EQ(manager.cookieCount(), CookieManager::maxCookieCount);
    setCurrentTimeOverride(now + 1000);
    // Evicting "first" empties the map this cookie is headed for, so a map looked up before the
    // eviction must not be used after it.
    manager.setCookies(lone, "second=2");
    EXPECT_EQ(manager.cookieCount(), CookieManager::maxCookieCount);
    EXPECT_EQ(headerPairs("http://lone.example/"), (std::vector<std::string>{"second=2"}));
    ASSERT_TRUE(manager.cookieMap(".lone.example"));
    EXPECT_EQ(manager.cookieMap(".lone.example")->count(), 1u);
}

} // namespace
