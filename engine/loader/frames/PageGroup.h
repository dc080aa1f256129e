#pragma once
// A set of pages that share target-name lookup, the visited-link hashes and load deferral: a
// named group that any page may join, or a group made for a single page.

#include "core/platform/text/String.h"
#include "core/platform/text/StringHash.h"
#include "zarn/FastMalloc.h"
#include "zarn/HashSet.h"

#include <cstdint>

namespace Tessaron {

class KURL;
class Page;

// The bucket hash of a link hash is its low 32 bits as they are: link hashes are string hashes,
// already well mixed there and 0 above.
struct LinkHashHash {
    static unsigned hash(uint64_t key) { return static_cast<unsigned>(key); }
    static bool equal(uint64_t a, uint64_t b) { return a == b; }
    static constexpr bool safeToCompareToEmptyOrDeleted = true;
};

class PageGroup : public Zarn::FastAllocBase {
public:
    using PageSet = Zarn::HashSet<Page*>;

    explicit PageGroup(const String& name);
    explicit PageGroup(Page*);

    PageGroup(const PageGroup&) = delete;
    PageGroup& operator=(const PageGroup&) = delete;

    // The group registered under the (non-empty) name, made on first use. Named groups live
    // until the process ends.
    static PageGroup* pageGroup(const String& groupName);

    const String& name() const { return m_name; }
    unsigned identifier() const { return m_identifier; }
    const PageSet& pages() const { return m_pages; }

    void addPage(Page* page) { m_pages.add(page); }
    void removePage(Page* page) { m_pages.remove(page); }

    // The first question fills the set from the client of the group's first page.
    bool isLinkVisited(uint64_t linkHash);
    void addVisitedLink(const KURL&);
    void addVisitedLink(const UChar* characters, unsigned length);
    void removeVisitedLinks();

    static void removeAllVisitedLinks();
    static void setShouldTrackVisitedLinks(bool);

    // This engine keeps no local storage per group.
    void closeLocalStorage() {}

private:
    void addVisitedLink(uint64_t linkHash);

    String m_name;
    PageSet m_pages;
    Zarn::HashSet<uint64_t, LinkHashHash> m_visitedLinkHashes;
    bool m_visitedLinksPopulated = false;
    unsigned m_identifier;
};

} // namespace Tessaron
