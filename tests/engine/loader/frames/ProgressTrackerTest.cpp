/*
 * Checks how the progress of a load is estimated from bytes expected and received, when clients
 * hear of it, and how a navigation's type is chosen. The fixture makes a main frame with one
 * child, each with its own ProgressClient, and holds the clock still. The tracker is driven in
 * order: progressStarted, a response that announces a length, receive for the data, then
 * completion. The clients record their calls and also note the estimate at each notice.
 */
#include "loader/frames/ProgressTracker.h"
#include "loader/frames/NavigationAction.h"

#include "core/network/ResourceResponse.h"
#include "tests/engine/loader/PageFixture.h"
#include "zarn/CurrentTime.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Tessaron;
using PageFixture::RecordingScope;

// Records like the default client, answers the layout question as told and notes the estimate
// each estimate notice reports.
class ProgressClient : public FrameLoaderClient {
public:
    explicit ProgressClient(const ProgressTracker& tracker) : m_tracker(tracker) {}

    bool progressWaitsForLayout() override { return waitsForLayout; }
    // Reads the estimate during the notice itself. At the end of a load this is the only way to
    // see 1.0, since the tracker is back at 0 once progressCompleted returns. The base call is
    // what gets the notice recorded.
    void progressEstimateNotice() override {
        notices.push_back(m_tracker.estimatedProgress());
        FrameLoaderClient::progressEstimateNotice();
    }

    bool waitsForLayout = false;
    std::vector<double> notices;

private:
    const ProgressTracker& m_tracker;
};

// The calls recorded on one client, in order.
std::vector<std::string> callsOn(const FrameLoaderClient& client) {
    std::vector<std::string> out;
    for (const PageCall& call : pageCallRecorder().calls()) {
        if (call.object == &client)
            out.push_back(call.name);
    }
    return out;
}

ResourceResponse responseWithLength(long long length) {
    return ResourceResponse(KURL(String("http://example.com/r")), String("text/html"), length,
                            String(), String());
}

class ProgressTrackerTest : public ::testing::Test {
protected:
    ProgressTrackerTest() {
        main = Frame::create(&page, &mainClient);
        page.setMainFrame(main);
        child = Frame::create(&page, &childClient);
        main->tree()->appendChild(child);
        // Time stands still at 1000 seconds unless a test moves it, so the spacing of notices
        // doesn't depend on how fast the test runs.
        setCurrentTimeOverride(1000);
    }
    ~ProgressTrackerTest() override { clearCurrentTimeOverride(); }

    void receive(unsigned long identifier, int length) {
        tracker.incrementProgress(identifier, nullptr, length);
    }

    // Must come before the clients, which bind a reference to it as they are initialised.
    // Destruction runs the other way, so the frames and the page go before the clients they were
    // given.
    ProgressTracker tracker;
    ProgressClient mainClient{tracker};
    ProgressClient childClient{tracker};
    Page page;
    RefPtr<Frame> main;
    RefPtr<Frame> child;
};

TEST_F(ProgressTrackerTest, IdentifiersCountFromOne) {
    EXPECT_EQ(1u, tracker.createUniqueIdentifier());
    EXPECT_EQ(2u, tracker.createUniqueIdentifier());
    EXPECT_EQ(3u, tracker.createUniqueIdentifier());
}

TEST_F(ProgressTrackerTest, StartTellsTheClientInOrder) {
    RecordingScope recording;
    tracker.progressStarted(main.get());
    EXPECT_DOUBLE_EQ(0.1, tracker.estimatedProgress());
    EXPECT_EQ((std::vector<std::string>{"progressEstimateWillChange", "progressStartedNotice",
                                        "progressEstimateDidChange"}),
              callsOn(mainClient));
}

// Each step's estimate follows from the bytes expected: an unknown length counts 16384, data
// past the expected length doubles it, and a completed request counts what really came.
TEST_F(ProgressTrackerTest, EstimateFollowsExpectedBytes) {
    tracker.progressStarted(main.get());
    tracker.incrementProgress(1, responseWithLength(-1));
    // 20000 of an expected 16384: the item expects 40000, so half the remainder is done.
    receive(1, 20000);
    // A step covers the distance still left to 0.9, in proportion to the bytes still expected.
    // From 0.1 that distance is 0.8, and 20000 of 40000 gives half of it, so 0.5; the next step
    // starts from there with 0.4 left.
    EXPECT_DOUBLE_EQ(0.1 + 0.8 * 0.5, tracker.estimatedProgress());
    receive(1, 10000); // 10000 of the remaining 20000
    EXPECT_DOUBLE_EQ(0.5 + 0.4 * 0.5, tracker.estimatedProgress());

    // 30000 arrived of 40000 expected: the total drops to 30000, so with a new request of
    // 10000 the 5000 received are half of what remains.
    tracker.completeProgress(1);
    tracker.incrementProgress(2, responseWithLength(10000));
    receive(2, 5000);
    EXPECT_DOUBLE_EQ(0.7 + 0.2 * 0.5, tracker.estimatedProgress());

    // Each request still pending counts 16384 more: 2000 of (5000 + 16384 + 2000) remaining.
    main->loader()->setNumPendingOrLoadingRequests(1);
    tracker.incrementProgress(3, responseWithLength(2000));
    receive(3, 2000);
    // That is 2000 of 23384 bytes, about 0.086 of the 0.1 still left, so the estimate ends near
    // 0.8086.
    double estimate = 0.8 + (0.9 - 0.8) * 2000.0 / (5000 + 16384 + 2000);
    EXPECT_DOUBLE_EQ(estimate, tracker.estimatedProgress());

    // Unknown identifiers and a zero length response change nothing.
    receive(99, 5000);
    tracker.completeProgress(99);
    tracker.incrementProgress(0, responseWithLength(0));
    receive(0, 10);
    EXPECT_DOUBLE_EQ(estimate, tracker.estimatedProgress());
}

TEST_F(ProgressTrackerTest, CapsBeforeAndAfterFirstLayout) {
    mainClient.waitsForLayout = true;
    tracker.progressStarted(main.get());
    tracker.incrementProgress(1, responseWithLength(1000));
    // Fifty steps far beyond the announced 1000 bytes push the estimate to its ceiling, so the
    // check reads the ceiling and not a point on the way. It is 0.5 while the client waits for
    // layout and 0.9 after the first layout; 1.0 comes only with completion.
    for (int i = 0; i < 50; ++i)
        receive(1, 100000);
    EXPECT_DOUBLE_EQ(0.5, tracker.estimatedProgress());

    main->loader()->setFirstLayoutDone(true);
    for (int i = 0; i < 50; ++i)
        receive(1, 100000);
    EXPECT_DOUBLE_EQ(0.9, tracker.estimatedProgress());

    mainClient.notices.clear();
    tracker.progressCompleted(main.get());
    EXPECT_EQ(std::vector<double>{1.0}, mainClient.notices);
    // Finishing resets the tracker.
    EXPECT_DOUBLE_EQ(0, tracker.estimatedProgress());
}

TEST_F(ProgressTrackerTest, SmallQuickStepsAreNotReported) {
    tracker.progressStarted(main.get());
    tracker.incrementProgress(1, responseWithLength(1000000));
    receive(1, 1000); // the first step: more than 0.1 s since the last notice
    ASSERT_EQ(1u, mainClient.notices.size());

    RecordingScope recording;
    // Each step is 1000 of 1000000 bytes, about 0.0008 of the estimate, and the clock has not
    // moved. The notice is held back, but the calls before and after the change are still made for
    // each step.
    for (int i = 0; i < 5; ++i)
        receive(1, 1000);
    EXPECT_EQ(1u, mainClient.notices.size());
    EXPECT_EQ(5u, RecordingScope::count("progressEstimateWillChange"));
    EXPECT_EQ(5u, RecordingScope::count("progressEstimateDidChange"));

    // The step after this comes 0.1 s after the last notice, which is enough to report it however
    // small it is. The one after that finds the clock unmoved again and stays unreported.
    setCurrentTimeOverride(1000.1);
    receive(1, 1000);
    EXPECT_EQ(2u, mainClient.notices.size());
    receive(1, 1000);
    EXPECT_EQ(2u, mainClient.notices.size());
    // A big step is reported at once.
    receive(1, 500000);
    EXPECT_EQ(3u, mainClient.notices.size());
}

TEST_F(ProgressTrackerTest, LoadFinishesWithTheStartingFrame) {
    tracker.progressStarted(main.get());
    tracker.progressStarted(child.get());
    RecordingScope recording;
    // Two frames are being tracked, and the child did not start the load, so its completion only
    // takes it off the count. Its own client gets the surrounding calls, without a final notice,
    // and the estimate stays at 0.1.
    tracker.progressCompleted(child.get());
    EXPECT_EQ((std::vector<std::string>{"progressEstimateWillChange", "progressEstimateDidChange"}),
              callsOn(childClient));
    EXPECT_TRUE(callsOn(mainClient).empty());
    EXPECT_DOUBLE_EQ(0.1, tracker.estimatedProgress());

    tracker.progressCompleted(main.get());
    EXPECT_EQ((std::vector<std::string>{"progressEstimateWillChange", "progressEstimateNotice",
                                        "noteFinalProgress", "progressFinishedNotice",
                                        "progressEstimateDidChange"}),
              callsOn(mainClient));
    EXPECT_EQ(std::vector<double>{1.0}, mainClient.notices);
    for (const PageCall& call : pageCallRecorder().calls()) {
        if (std::string(call.name) == "noteFinalProgress") {
            EXPECT_EQ(1u, call.value); // always true
        }
    }

    // Nothing is tracked any more.
    pageCallRecorder().clear();
    // The load is over, so a further completion, response or data must pass without a single
    // recorded call.
    tracker.progressCompleted(main.get());
    tracker.incrementProgress(1, responseWithLength(10));
    receive(1, 10);
    EXPECT_TRUE(pageCallRecorder().calls().isEmpty());
}

TEST_F(ProgressTrackerTest, StartingFrameCompletingEndsTheLoadEarly) {
    tracker.progressStarted(main.get());
    tracker.progressStarted(child.get());
    RecordingScope recording;
    tracker.progressCompleted(main.get());
    // The child has not completed, yet the load ends, because the frame that started it is done.
    EXPECT_EQ(1u, RecordingScope::count("progressFinishedNotice"));
    // A restart by the starting frame begins again from 0.1 with one frame tracked.
    tracker.progressStarted(main.get());
    // The second start replaces the first instead of adding to it. Were both counted, the single
    // completion below would have to leave one frame open; it must finish the load and bring the
    // count to 2.
    tracker.progressStarted(main.get());
    EXPECT_DOUBLE_EQ(0.1, tracker.estimatedProgress());
    tracker.progressCompleted(main.get());
    EXPECT_EQ(2u, RecordingScope::count("progressFinishedNotice"));
}

TEST(NavigationActionTest, TypeRule) {
    KURL url(String("http://example.com/"));
    RefPtr<Event> event = Event::create(AtomicString("click"), true, true);
    struct Case {
        FrameLoadType loadType;
        bool byForm;
        bool withEvent;
        NavigationType expected;
    };
    // The rows fix an order of precedence. A form submission wins even over a reload with an
    // event; an event turns a reload into a clicked link; only without either does the load type
    // decide. Standard and replace loads then have no type of their own and give
    // NavigationTypeOther.
    const Case cases[] = {
        {FrameLoadTypeReload, false, false, NavigationTypeReload},
        {FrameLoadTypeReloadFromOrigin, false, false, NavigationTypeReload},
        {FrameLoadTypeReload, false, true, NavigationTypeLinkClicked},
        {FrameLoadTypeReload, true, true, NavigationTypeFormSubmitted},
        {FrameLoadTypeStandard, true, false, NavigationTypeFormSubmitted},
        {FrameLoadTypeBack, false, false, NavigationTypeBackForward},
        {FrameLoadTypeForward, false, false, NavigationTypeBackForward},
        {FrameLoadTypeIndexedBackForward, false, false, NavigationTypeBackForward},
        {FrameLoadTypeStandard, false, false, NavigationTypeOther},
        {FrameLoadTypeReplace, false, false, NavigationTypeOther},
    };
    for (const Case& c : cases) {
        NavigationAction action(url, c.loadType, c.byForm, c.withEvent ? event : nullptr);
        EXPECT_EQ(c.expected, action.type()) << "load type " << c.loadType;
        EXPECT_EQ(c.withEvent ? event.get() : nullptr, action.event());
        EXPECT_EQ(url.string(), action.url().string());
    }
    // A default action has to be told apart from a real one of type other, which isEmpty does.
    NavigationAction empty;
    EXPECT_EQ(NavigationTypeOther, empty.type());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(nullptr, empty.event());
}

} // namespace
