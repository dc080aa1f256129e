/*
 * Checks which pages a group holds and which visited links it knows by hash. Adding or clearing
 * links calls Page functions that the recorder notes, so the cases read the recorded calls as well
 * as isLinkVisited. A TrackingScope has to be in force before links are added, since they are not
 * kept while tracking is off. LinkListClient supplies links when a group asks its page's client
 * for them.
 */
#include "tests/engine/loader/PageFixture.h"

#include "core/platform/KURL.h"
#include "platform/VisitedLink.h"
#include "tests/support/TestStrings.h"

using namespace Tessaron;
using namespace PageFixture;

namespace {

// A client that hands the group a fixed list of links each time it is asked.
class LinkListClient : public ChromeClient {
public:
    explicit LinkListClient(std::vector<const char*> links) : m_links(std::move(links)) {}
    void requestVisitedLinks() override {
        ++requests;
        for (const char* link : m_links)
            page->group().addVisitedLink(KURL(String(link)));
    }

    // Set after construction, because Page takes the client in its own constructor. It must be set
    // before the first isLinkVisited, as requestVisitedLinks goes through it.
    Page* page = nullptr;
    int requests = 0;

private:
    std::vector<const char*> m_links;
};

// Tracking is process-wide: each test that switches it on switches it off again.
class TrackingScope {
public:
    TrackingScope() { PageGroup::setShouldTrackVisitedLinks(true); }
    ~TrackingScope() { PageGroup::setShouldTrackVisitedLinks(false); }
    // A copy would switch tracking off when destroyed, while the first scope is still open.
    TrackingScope(const TrackingScope&) = delete;
    TrackingScope& operator=(const TrackingScope&) = delete;
};

// Hashes the text of the parsed KURL, not the literal, so that it matches links added as KURL even
// where parsing changes the text.
uint64_t hashOf(const char* url) {
    String text = KURL(String(url)).string();
    return visitedLinkHash(text.characters(), text.length());
}

TEST(PageGroupTest, NamedGroupsAndIdentifiers) {
    PageGroup* first = PageGroup::pageGroup("group-one");
    EXPECT_EQ(PageGroup::pageGroup("group-one"), first);
    EXPECT_EQ(TestStrings::narrow(first->name()), "group-one");
    PageGroup* second = PageGroup::pageGroup("group-two");
    EXPECT_NE(second, first);
    // Identifiers run on in the order groups are made, by either constructor.
    EXPECT_EQ(second->identifier(), first->identifier() + 1);
    Page page;
    page.initGroup();
    // The unnamed group draws on the same sequence, so no other group may be made between these
    // lines.
    EXPECT_EQ(page.group().identifier(), second->identifier() + 1);
    EXPECT_TRUE(page.group().name().isNull());
    EXPECT_EQ(page.group().pages().size(), 1u);
}

TEST(PageGroupTest, PagesAreASet) {
    PageGroup group(String("set-group"));
    Page a, b;
    group.addPage(&a);
    group.addPage(&a);
    group.addPage(&b);
    EXPECT_EQ(group.pages().size(), 2u);
    group.removePage(&a);
    group.removePage(&a);
    EXPECT_EQ(group.pages().size(), 1u);
    EXPECT_TRUE(group.pages().contains(&b));
    group.removePage(&b);
}

TEST(PageGroupTest, AddingLinksNotifiesOncePerNewLink) {
    RecordingScope recording;
    PageGroup group(String("links-group"));

    group.addVisitedLink(KURL(String("http://a.example/")));
    EXPECT_FALSE(group.isLinkVisited(hashOf("http://a.example/")));
    EXPECT_EQ(pageCallRecorder().calls().size(), 0u) << "tracking is off";

    TrackingScope tracking;
    group.addVisitedLink(KURL(String("http://a.example/")));
    group.addVisitedLink(KURL(String("http://a.example/")));
    String b("http://b.example/x");
    group.addVisitedLink(b.characters(), b.length());
    EXPECT_TRUE(group.isLinkVisited(hashOf("http://a.example/")));
    EXPECT_TRUE(group.isLinkVisited(hashOf("http://b.example/x")));
    EXPECT_FALSE(group.isLinkVisited(hashOf("http://c.example/")));
    // The markers of the set's empty and removed slots are no link hashes.
    EXPECT_FALSE(group.isLinkVisited(0));
    EXPECT_FALSE(group.isLinkVisited(~uint64_t(0)));

    // Three additions but two notices: the second a.example is already in the set. A notice is
    // recorded with the group as its object and the link's hash as its value.
    ASSERT_EQ(RecordingScope::names(),
              (std::vector<std::string>{"Page::visitedStateChanged", "Page::visitedStateChanged"}));
    EXPECT_EQ(pageCallRecorder().calls()[0].object, &group);
    EXPECT_EQ(pageCallRecorder().calls()[0].value, hashOf("http://a.example/"));

    pageCallRecorder().clear();
    group.removeVisitedLinks();
    group.removeVisitedLinks(); // already empty: nobody is told
    EXPECT_EQ(RecordingScope::names(), std::vector<std::string>{"Page::allVisitedStateChanged"});
    EXPECT_FALSE(group.isLinkVisited(hashOf("http://a.example/")));
}

TEST(PageGroupTest, TheClientIsAskedOncePerFill) {
    TrackingScope tracking;
    LinkListClient client({"http://seen.example/"});
    Page page(&client);
    client.page = &page;
    PageGroup& group = page.group();

    // The first question makes the group ask the client, and that one fill also serves the next
    // question, though its answer is no. Removing the links asks nobody; the following question
    // fills the set again and takes requests to 2.
    EXPECT_TRUE(group.isLinkVisited(hashOf("http://seen.example/")));
    EXPECT_FALSE(group.isLinkVisited(hashOf("http://unseen.example/")));
    EXPECT_EQ(client.requests, 1);
    group.removeVisitedLinks();
    EXPECT_EQ(client.requests, 1);
    EXPECT_TRUE(group.isLinkVisited(hashOf("http://seen.example/")));
    EXPECT_EQ(client.requests, 2);

    // A group without pages answers from its set and asks nobody.
    PageGroup empty(String("empty-group"));
    empty.addVisitedLink(KURL(String("http://x.example/")));
    EXPECT_TRUE(empty.isLinkVisited(hashOf("http://x.example/")));
}

TEST(PageGroupTest, SwitchingTrackingOffEmptiesEveryGroup) {
    RecordingScope recording;
    PageGroup::setShouldTrackVisitedLinks(false); // unchanged: nothing happens
    EXPECT_EQ(pageCallRecorder().calls().size(), 0u);

    Page first, second;
    first.setGroupName("tracking-group");
    second.initGroup();
    {
        TrackingScope tracking;
        first.group().addVisitedLink(KURL(String("http://one.example/")));
        second.group().addVisitedLink(KURL(String("http://two.example/")));
        // Drops the calls made by the two additions, so that the counts below come from the end of
        // TrackingScope alone.
        pageCallRecorder().clear();
    }
    // The switch makes one call for itself, then one state notice for each of the two groups; the
    // group of second has no name and must be reached too.
    EXPECT_EQ(RecordingScope::count("Page::removeAllVisitedLinks"), 1u);
    EXPECT_EQ(RecordingScope::count("Page::allVisitedStateChanged"), 2u);
    EXPECT_FALSE(first.group().isLinkVisited(hashOf("http://one.example/")));
    EXPECT_FALSE(second.group().isLinkVisited(hashOf("http://two.example/")));
}

} // namespace
