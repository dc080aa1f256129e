/*
 * Keeps the process-wide registry of named groups and each group's set of visited-link hashes.
 * URLs and raw characters are reduced to a hash before they enter a set, and Page is told when a
 * set gains a link or is emptied. One switch, off at start, decides whether the public overloads
 * record anything.
 */
#include "loader/frames/PageGroup.h"

#include "core/loader/page/Page.h"
#include "core/platform/KURL.h"
#include "platform/VisitedLink.h"
#include "zarn/HashMap.h"

namespace Tessaron {

namespace {

using PageGroupMap = Zarn::HashMap<String, PageGroup*>;

PageGroupMap* pageGroups;
bool shouldTrackVisitedLinks;

unsigned getUniqueIdentifier() {
    static unsigned currentIdentifier;
    return ++currentIdentifier;
}

} // namespace

PageGroup::PageGroup(const String& name) : m_name(name), m_identifier(getUniqueIdentifier()) {}

PageGroup::PageGroup(Page* page) : m_identifier(getUniqueIdentifier()) {
    addPage(page);
}

PageGroup* PageGroup::pageGroup(const String& groupName) {
    if (!pageGroups)
        pageGroups = new PageGroupMap;
    // add() leaves an existing entry as it is; result.second is true just for a new name, whose
    // null is then replaced, so one lookup serves both cases.
    auto result = pageGroups->add(groupName, nullptr);
    if (result.second)
        result.first->second = new PageGroup(groupName);
    return result.first->second;
}

bool PageGroup::isLinkVisited(uint64_t linkHash) {
    if (!m_visitedLinksPopulated) {
        // Set before the client is asked, so that a query made during the request does not start
        // another.
        m_visitedLinksPopulated = true;
        // A group without pages has nobody to ask: it answers from what it holds.
        if (!m_pages.isEmpty())
            (*m_pages.begin())->chrome()->client()->requestVisitedLinks();
    }
    // The set's empty and deleted markers are never stored link hashes (an empty link hashes
    // to 0), and must not be looked up as keys.
    if (!linkHash || linkHash == ~uint64_t(0))
        return false;
    return m_visitedLinkHashes.contains(linkHash);
}

void PageGroup::addVisitedLink(uint64_t linkHash) {
    if (!m_visitedLinkHashes.add(linkHash).second)
        return;
    Page::visitedStateChanged(this, linkHash);
}

void PageGroup::addVisitedLink(const KURL& url) {
    if (!shouldTrackVisitedLinks)
        return;
    const String& text = url.string();
    addVisitedLink(visitedLinkHash(text.characters(), text.length()));
}

void PageGroup::addVisitedLink(const UChar* characters, unsigned length) {
    if (!shouldTrackVisitedLinks)
        return;
    addVisitedLink(visitedLinkHash(characters, length));
}

void PageGroup::removeVisitedLinks() {
    // Reset even when the set is empty, so that the next query asks the client again.
    m_visitedLinksPopulated = false;
    if (m_visitedLinkHashes.isEmpty())
        return;
    m_visitedLinkHashes.clear();
    Page::allVisitedStateChanged(this);
}

void PageGroup::removeAllVisitedLinks() {
    Page::removeAllVisitedLinks();
}

void PageGroup::setShouldTrackVisitedLinks(bool shouldTrack) {
    if (shouldTrackVisitedLinks == shouldTrack)
        return;
    shouldTrackVisitedLinks = shouldTrack;
    // Switching off also drops what was recorded; switching on brings nothing back by itself.
    if (!shouldTrackVisitedLinks)
        removeAllVisitedLinks();
}

} // namespace Tessaron
