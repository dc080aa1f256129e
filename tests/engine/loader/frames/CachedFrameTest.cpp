/*
 * Checks the page cache's frame snapshots and the deferrer that holds back a group's pages, mainly
 * by the calls they make. Each test builds a page from a short frame description, furnishes its
 * frames with documents, views and loaders, and then opens a recording, so that setup calls stay
 * out of the comparison. The recorder is shared, and tests clear it between phases to look at
 * construction and teardown separately. Expected calls are pairs of name and object address, which
 * fixes both their order and their target.
 */
#include "tests/engine/loader/PageFixture.h"

#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "core/document/dom/Event.h"
#include "core/loader/frames/CachedFramePlatformData.h"
#include "loader/frames/CachedFrame.h"
#include "loader/frames/PageGroupLoadDeferrer.h"

#include <utility>

using namespace Tessaron;
using namespace PageFixture;

namespace {

using Call = std::pair<std::string, const void*>;

// Copies the calls into comparable pairs. The extra value some calls carry is left out and has to
// be read from the recorder itself.
std::vector<Call> recordedCalls() {
    std::vector<Call> calls;
    for (const PageCall& call : pageCallRecorder().calls())
        calls.emplace_back(call.name, call.object);
    return calls;
}

// Calls on the script context are compared by the address of that base part, which need not equal
// the address of the document. The cast must come before the conversion to an untyped pointer.
const void* contextOf(Frame* frame) {
    return static_cast<ScriptExecutionContext*>(frame->document());
}

// Gives every frame of the page a document, a view on the frame, a URL with its document
// loader and, for the main frame, a pressed node.
void furnish(Page& page) {
    for (Frame* frame = page.mainFrame(); frame; frame = frame->tree()->traverseNext()) {
        RefPtr<Document> document = Document::create();
        frame->setDocument(document);
        frame->setView(FrameView::create(frame));
        KURL url(String("http://frames.example/") + frame->tree()->name().string());
        frame->loader()->setURL(url);
        frame->loader()->setDocumentLoader(DocumentLoader::create(url));
    }
    Frame* main = page.mainFrame();
    ExceptionCode ec = 0;
    RefPtr<Element> body = main->document()->createElement("body", ec);
    main->document()->appendChild(body, ec);
    main->eventHandler()->setMousePressNode(body);
}

// Records its clearing and its destruction, so tests can see when a snapshot lets go of its
// platform data.
class RecordedPlatformData : public CachedFramePlatformData {
public:
    ~RecordedPlatformData() override {
        pageCallRecorder().record("PlatformData::~PlatformData", this);
    }
    void clear() override { pageCallRecorder().record("PlatformData::clear", this); }
};

// Hands each snapshot platform data, as a loader client of a real platform would.
class PlatformDataClient : public FrameLoaderClient {
public:
    void savePlatformDataToCachedFrame(CachedFrame* cachedFrame) override {
        pageCallRecorder().record("FrameLoaderClient::savePlatformDataToCachedFrame", cachedFrame);
        // The snapshot takes ownership of the raw pointer and deletes the data when it is cleared
        // or the data is replaced.
        cachedFrame->setCachedFramePlatformData(new RecordedPlatformData);
    }
};

TEST(CachedFrameTest, TakingASnapshot) {
    Page page;
    // Describes main with the children a and b, and a1 inside a.
    buildFrames(page, "main(a(a1) b)");
    furnish(page);
    Frame* main = page.mainFrame();
    Frame* a = frameNamed(page, "a");
    Frame* a1 = frameNamed(page, "a1");
    Frame* b = frameNamed(page, "b");

    RecordingScope recording;
    RefPtr<CachedFrame> cached = CachedFrame::create(main);

    std::vector<Call> expected;
    // Snapshots are taken in pre-order: all five steps of a frame come before those of its first
    // child, and a1 comes before b. Four frames make twenty calls.
    for (Frame* frame : {main, a, a1, b}) {
        expected.insert(expected.end(),
                        {{"ScriptExecutionContext::suspendActiveDOMObjects", contextOf(frame)},
                         {"ScriptCachedFrameData::ScriptCachedFrameData", frame},
                         {"Document::documentWillBecomeInactive", frame->document()},
                         {"Frame::clearTimers", frame->document()},
                         {"Document::setInPageCache", frame->document()}});
    }
    EXPECT_EQ(recordedCalls(), expected);

    EXPECT_EQ(cached->document(), main->document());
    EXPECT_EQ(cached->view(), main->view());
    EXPECT_EQ(cached->documentLoader(), main->loader()->documentLoader());
    EXPECT_EQ(cached->mousePressNode(), main->eventHandler()->mousePressNode());
    EXPECT_EQ(cached->url(), main->loader()->url());
    EXPECT_TRUE(main->document()->inPageCache());
    // Child snapshots follow the nesting, so a1 is not listed here but belongs to the snapshot of
    // a.
    ASSERT_EQ(cached->childFrames().size(), 2u);
    EXPECT_EQ(cached->childFrames()[0]->document(), a->document());
    EXPECT_EQ(cached->childFrames()[1]->document(), b->document());
    // Counts all levels below: a, a1 and b for main, and a1 alone for a.
    EXPECT_EQ(cached->descendantFrameCount(), 3);
    EXPECT_EQ(cached->childFrames()[0]->descendantFrameCount(), 1);
    EXPECT_EQ(cached->childFrames()[1]->descendantFrameCount(), 0);
}

TEST(CachedFrameTest, RestoreHandsBackToTheViewsFrameOnly) {
    Page page;
    buildFrames(page, "main(a)");
    furnish(page);
    Frame* main = page.mainFrame();
    RefPtr<CachedFrame> cached = CachedFrame::create(main);
    Node* pressed = cached->mousePressNode();
    // Cleared before the recording starts, so the node found after restore must have come from the
    // snapshot.
    main->eventHandler()->setMousePressNode(nullptr);

    RecordingScope recording;
    cached->restore();
    // All these calls concern main. The child frame a has a snapshot too, yet restoring the parent
    // makes no call for it.
    const std::vector<Call> expected = {
        {"ScriptCachedFrameData::restore", main},
        {"AnimationController::resumeAnimations", main->document()},
        {"EventHandler::setMousePressNode", pressed},
        {"ScriptExecutionContext::resumeActiveDOMObjects", contextOf(main)},
        {"ScriptController::updatePlatformScriptObjects", main},
    };
    EXPECT_EQ(recordedCalls(), expected);
    EXPECT_EQ(main->eventHandler()->mousePressNode(), pressed);
}

TEST(CachedFrameTest, ClearDropsEverythingOnce) {
    // Declared before the page so that it is destroyed after it, as the main frame refers to this
    // client.
    PlatformDataClient client;
    Page page;
    RefPtr<Frame> main = Frame::create(&page, &client);
    page.setMainFrame(main);
    appendFrame(main.get(), "child");
    furnish(page);
    Frame* child = frameNamed(page, "child");
    // Own references, so the document and view can still be examined once the snapshot has dropped
    // its own.
    RefPtr<Document> document = main->document();
    RefPtr<FrameView> view = main->view();
    struct Listener : EventListener {
        void handleEvent(Event*, bool) override {}
    };
    // A listener and an attached document give clear something to undo; otherwise the checks after
    // it would hold from the start.
    document->addEventListener(AtomicString("load"), adoptRef(new Listener), false);
    document->attach();

    RecordingScope recording;
    RefPtr<CachedFrame> cached = CachedFrame::create(main.get());
    // The client is asked after the frame's own steps and before the children are taken (the
    // child's loader has the default client, which keeps nothing).
    std::vector<std::string> names = RecordingScope::names();
    // Five steps for main, one call to its client, then five steps for the child, which makes
    // index 5 the client call and index 6 the child's first step.
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[5], "FrameLoaderClient::savePlatformDataToCachedFrame");
    EXPECT_EQ(names[6], "ScriptExecutionContext::suspendActiveDOMObjects");
    EXPECT_EQ(cached->childFrames()[0]->cachedFramePlatformData(), nullptr);
    const void* platformData = cached->cachedFramePlatformData();
    ASSERT_NE(platformData, nullptr);

    pageCallRecorder().clear();
    cached->clear();
    const std::vector<Call> expected = {
        {"PlatformData::clear", platformData},
        {"Frame::clearTimers", document.get()},
        {"Document::removeAllEventListeners", document.get()},
        {"Document::setInPageCache", document.get()},
        {"Document::detach", document.get()},
        {"FrameView::clearFrame", view.get()},
        {"PlatformData::~PlatformData", platformData},
    };
    std::vector<Call> calls = recordedCalls();
    // One call more than listed: the script data's destructor, which comes last. The test has no
    // address for that object, so it is checked by name alone.
    ASSERT_EQ(calls.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<Call>(calls.begin(), calls.end() - 1), expected);
    EXPECT_EQ(calls.back().first, "ScriptCachedFrameData::~ScriptCachedFrameData");
    // Entry 1 is the clearTimers call, whose extra value is the address of the view.
    EXPECT_EQ(pageCallRecorder().calls()[1].value, reinterpret_cast<uintptr_t>(view.get()));

    EXPECT_EQ(cached->document(), nullptr);
    EXPECT_EQ(cached->view(), nullptr);
    EXPECT_EQ(cached->mousePressNode(), nullptr);
    EXPECT_TRUE(cached->url().isEmpty());
    EXPECT_FALSE(cached->url().isValid());
    EXPECT_EQ(cached->cachedFramePlatformData(), nullptr);
    EXPECT_FALSE(document->inPageCache());
    EXPECT_TRUE(document->eventListeners().isEmpty());
    EXPECT_FALSE(document->attached());
    EXPECT_EQ(view->frame(), nullptr);
    // The child snapshot is left to the destructor.
    EXPECT_TRUE(child->document()->inPageCache());
    ASSERT_EQ(cached->childFrames().size(), 1u);

    // After one clear there is nothing left to undo or to restore, so neither call may reach the
    // recorder.
    pageCallRecorder().clear();
    cached->clear();
    cached->restore();
    EXPECT_TRUE(pageCallRecorder().calls().isEmpty());

    // Dropping the last reference also destroys the child snapshot, and that takes the child's
    // document out of the page cache.
    cached = nullptr;
    EXPECT_FALSE(child->document()->inPageCache());
}

TEST(CachedFrameTest, ADocumentLeftThePageCacheIsOnlyReleased) {
    Page page;
    buildFrames(page, "main");
    furnish(page);
    RefPtr<CachedFrame> cached = CachedFrame::create(page.mainFrame());
    // Done before recording. With its document no longer marked as cached, clear must not remove
    // listeners or detach it; it just gives up what the snapshot holds.
    page.mainFrame()->document()->setInPageCache(false);

    RecordingScope recording;
    cached->clear();
    EXPECT_EQ(RecordingScope::names(),
              std::vector<std::string>{"ScriptCachedFrameData::~ScriptCachedFrameData"});
    EXPECT_EQ(cached->document(), nullptr);
}

TEST(CachedFrameTest, NewPlatformDataReplacesTheOld) {
    Page page;
    buildFrames(page, "main");
    furnish(page);
    RefPtr<CachedFrame> cached = CachedFrame::create(page.mainFrame());
    RecordingScope recording;
    auto* first = new RecordedPlatformData;
    cached->setCachedFramePlatformData(first);
    cached->setCachedFramePlatformData(new RecordedPlatformData);
    // The first object is already deleted here, so its pointer serves as an address to compare and
    // must not be followed. The second stays with the snapshot.
    EXPECT_EQ(recordedCalls(), (std::vector<Call>{{"PlatformData::~PlatformData", first}}));
}

// Three pages of one group, each with documents in all its frames.
struct ThreePages {
    explicit ThreePages(const char* group) {
        // The pages have three, three and one documents, so a count of calls shows which pages
        // were reached.
        for (const char* form : {"one(a b)", "two(c(d))", "three"}) {
            pages.push_back(std::make_unique<Page>());
            pages.back()->setGroupName(group);
            buildFrames(*pages.back(), form);
            furnish(*pages.back());
        }
    }
    // Every document of the page in pre-order, as its script context.
    std::vector<Call> contexts(size_t page, const char* call) const {
        std::vector<Call> out;
        for (Frame* frame = pages[page]->mainFrame(); frame; frame = frame->tree()->traverseNext())
            out.emplace_back(call, contextOf(frame));
        return out;
    }
    // The group's pages in its own order.
    std::vector<size_t> order() const {
        std::vector<size_t> out;
        for (Page* page : pages[0]->group().pages())
            for (size_t i = 0; i < pages.size(); ++i)
                if (pages[i].get() == page)
                    out.push_back(i);
        return out;
    }
    // Held by pointer so that each page keeps its address while the vector grows; the group's page
    // pointers are matched against these addresses.
    std::vector<std::unique_ptr<Page>> pages;
};

constexpr const char* suspend = "ScriptExecutionContext::suspendActiveDOMObjects";
constexpr const char* resume = "ScriptExecutionContext::resumeActiveDOMObjects";

TEST(PageGroupLoadDeferrerTest, DefersTheOtherPagesOfTheGroup) {
    for (bool deferSelf : {false, true}) {
        SCOPED_TRACE(deferSelf ? "with its own page" : "other pages");
        ThreePages group("deferrer-group");
        Page* own = group.pages[0].get();
        // The page at index 0 owns the deferrer and takes part only when deferSelf is set.
        std::vector<size_t> deferred;
        for (size_t i : group.order())
            if (deferSelf || i != 0)
                deferred.push_back(i);

        RecordingScope recording;
        std::vector<Call> expected;
        {
            PageGroupLoadDeferrer deferrer(own, deferSelf);
            // Construction has two passes: scripts are suspended on all affected pages before
            // loading is deferred on the first of them.
            for (size_t i : deferred) {
                std::vector<Call> suspended = group.contexts(i, suspend);
                expected.insert(expected.end(), suspended.begin(), suspended.end());
            }
            for (size_t i : deferred)
                expected.emplace_back("Page::setDefersLoading", group.pages[i].get());
            EXPECT_EQ(recordedCalls(), expected);
            EXPECT_EQ(own->defersLoading(), deferSelf);
            // Leaves just the calls made when the deferrer ends to be compared below.
            pageCallRecorder().clear();
        }
        expected.clear();
        // The end goes page by page instead: loading is released first, then that page's documents
        // resume, before the next page is touched.
        for (size_t i : deferred) {
            expected.emplace_back("Page::setDefersLoading", group.pages[i].get());
            std::vector<Call> resumed = group.contexts(i, resume);
            expected.insert(expected.end(), resumed.begin(), resumed.end());
        }
        EXPECT_EQ(recordedCalls(), expected);
        for (const auto& page : group.pages)
            EXPECT_FALSE(page->defersLoading());
    }
}

TEST(PageGroupLoadDeferrerTest, NestedDeferrersResumeOnlyWhatTheyListed) {
    ThreePages group("nested-group");
    Page* one = group.pages[0].get();
    Page* two = group.pages[1].get();
    // Defers pages two and three before recording starts, and lasts until the end of the test.
    PageGroupLoadDeferrer outer(one, false);
    {
        RecordingScope recording;
        {
            PageGroupLoadDeferrer inner(two, false);
            // The third page is suspended again but not listed: it already defers.
            EXPECT_EQ(RecordingScope::count(suspend), 3u + 1u);
            // Just page one is newly deferred, since the outer deferrer already holds page three.
            EXPECT_EQ(RecordingScope::count("Page::setDefersLoading"), 1u);
            EXPECT_TRUE(one->defersLoading());
            pageCallRecorder().clear();
        }
        // The inner deferrer releases page one and nothing else. Resuming page three here would
        // end the outer deferral too early.
        std::vector<Call> expected = {{"Page::setDefersLoading", one}};
        std::vector<Call> resumed = group.contexts(0, resume);
        expected.insert(expected.end(), resumed.begin(), resumed.end());
        EXPECT_EQ(recordedCalls(), expected);
    }
    EXPECT_FALSE(one->defersLoading());
    EXPECT_TRUE(two->defersLoading());
    EXPECT_TRUE(group.pages[2]->defersLoading());
}

TEST(PageGroupLoadDeferrerTest, LonePagesAndPagesThatGo) {
    RecordingScope recording;
    Page alone;
    buildFrames(alone, "alone(x)");
    furnish(alone);
    // Drops the calls made while building the page, so that the deferrer alone could add any.
    pageCallRecorder().clear();
    { PageGroupLoadDeferrer deferrer(&alone, false); }
    EXPECT_TRUE(pageCallRecorder().calls().isEmpty());

    // A page without frames is skipped; a page that goes during the modal section is not
    // resumed.
    Page own, frameless;
    own.setGroupName("going-group");
    frameless.setGroupName("going-group");
    auto going = std::make_unique<Page>();
    going->setGroupName("going-group");
    buildFrames(*going, "going");
    furnish(*going);
    {
        PageGroupLoadDeferrer deferrer(&own, false);
        EXPECT_FALSE(frameless.defersLoading());
        EXPECT_TRUE(going->defersLoading());
        // The page is destroyed while the deferrer still exists. Clearing the recorder afterwards
        // removes the calls of that destruction, so the final check sees the deferrer's end alone.
        going.reset();
        pageCallRecorder().clear();
    }
    EXPECT_TRUE(pageCallRecorder().calls().isEmpty());
}

} // namespace
