// Marquees on a pinned clock: each step is a direct call of the timer's function, and the layer
// records every scroll request, so a run reads as the list of positions it visited.

#include "document/rendering/RenderMarquee.h"
#include "core/document/html/HTMLMarqueeElement.h"
#include "core/document/rendering/RenderLayer.h"
#include "core/document/style/RenderStyle.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "core/recorders/PageCallRecorder.h"
#include "graphics/fonts/FontDescription.h"
#include "platform/ThreadGlobalData.h"
#include "platform/ThreadTimers.h"
#include "zarn/CurrentTime.h"

#include "tests/support/RenderFixture.h"
#include "tests/support/SilentSharedTimer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Tessaron;

namespace {

// The pinned clock's reading, in seconds. Fire times are checked as offsets from it: a speed of 85
// milliseconds gives now + 0.085.
constexpr double now = 1000;

// Tests fill this with designated initializers, so a field left out keeps the value here. With the
// box from shapeBox, the defaults run from -100 to 304 in steps of 6.
struct MarqueeSpec {
    const char* tag = "marquee"; // null: an anonymous block
    int direction = MarqueeLeft;
    int behavior = MarqueeScroll;
    Length increment = Length(6, Fixed);
    // With -1 the loops do not run out, so a test that steps such a marquee has to bound the
    // number of firings itself.
    int loops = -1;
    // Milliseconds between steps; the timer's interval is the same figure in seconds.
    int speed = 85;
    bool leftToRight = true;
};

// A 100 × 50 client area (2-pixel borders) whose content reaches 304 pixels across and 205
// down: rightmost 302 + right padding 4 - left border 2, and lowest 202 - 2 + bottom padding 5.
// Right to left, the content is 104 + 150 + 3 - 2 = 255 across.
void shapeBox(RenderBlock* box) {
    box->setFrameRect(IntRect(0, 0, 104, 54));
    box->setBorders(2, 2, 2, 2);
    // The order is top, right, bottom, left: 4 goes into the left-to-right width, 5 into the
    // height and 3 into the right-to-left width.
    box->setPaddings(0, 4, 5, 3);
    // Lowest, rightmost and leftmost content edge. Left to right the rightmost edge sets the
    // width; right to left the leftmost one does, so -150 matters only there.
    box->setContentPositions(202, 302, -150);
}

class Marquee : public testing::Test {
protected:
    // The silent timer goes in before any marquee exists, so the timers a test starts are armed on
    // it and the steps happen only when the test asks for them.
    void SetUp() override {
        m_previous = threadGlobalData().threadTimers().sharedTimer();
        threadGlobalData().threadTimers().setSharedTimer(&m_alarm);
        setCurrentTimeOverride(now);
    }
    // Destroys the box still held in m_box. A test that destroys its box early must clear m_box or
    // make another one, or the same box would be destroyed twice here.
    void TearDown() override {
        if (m_box)
            m_box->destroy();
        // A running marquee keeps its timer in this heap, so the check makes sense only once the
        // box is gone: destroying the box has to take the timer out with it.
        EXPECT_TRUE(threadGlobalData().threadTimers().timerHeap().isEmpty());
        threadGlobalData().threadTimers().setSharedTimer(m_previous);
        clearCurrentTimeOverride();
    }

    // Builds the box, its style and its layer but does not tell the marquee about the style or a
    // layout. Tests that change the geometry, the minimum delay or the font first use this and
    // then make the remaining calls of run() themselves. The style stays reachable through
    // m_style, so later edits to its marquee data take effect at the next updateMarqueeStyle().
    RenderMarquee* make(const MarqueeSpec& spec) {
        m_box = spec.tag ? scene.forElement<RenderBlock>(spec.tag) : scene.anonymous<RenderBlock>();
        scene.view()->addChild(m_box);
        m_style = RenderStyle::create();
        m_style->setDirection(spec.leftToRight ? LTR : RTL);
        StyleMarqueeData* data = m_style->accessMarqueeData();
        data->direction = spec.direction;
        data->behavior = spec.behavior;
        data->increment = spec.increment;
        data->loops = spec.loops;
        data->speed = spec.speed;
        m_box->setStyle(m_style);
        shapeBox(m_box);
        m_box->createLayer();
        return m_box->layer()->ensureMarquee();
    }
    // As the layer drives a new marquee: the style, a layout, then the positions.
    RenderMarquee* run(const MarqueeSpec& spec) {
        RenderMarquee* marquee = make(spec);
        marquee->updateMarqueeStyle();
        layoutDone();
        marquee->updateMarqueePosition();
        return marquee;
    }
    // Clears the pending layout on both the box and the view. A firing while a layout is pending
    // scrolls nothing, so this has to come before any step.
    void layoutDone() {
        m_box->setLayoutDone();
        scene.view()->setLayoutDone();
    }
    RenderLayer* layer() const { return m_box->layer(); }
    // Only the marquee's own axis is read; the axis comes from the resolved direction, not from
    // the style's value.
    int scrolled(const RenderMarquee& marquee) const {
        return marquee.isHorizontal() ? layer()->scrollXOffset() : layer()->scrollYOffset();
    }
    // Fires the timer while it runs, at most `limit` times; the positions visited.
    std::vector<int> steps(RenderMarquee& marquee, int limit) {
        std::vector<int> visited;
        // Testing the timer before each firing ends the list at the step on which the marquee
        // stopped itself. The limit is what ends it for a marquee whose loops never run out.
        for (int i = 0; i < limit && marquee.timer().isActive(); ++i) {
            marquee.timerFired(nullptr);
            visited.push_back(scrolled(marquee));
        }
        return visited;
    }
    // Usable only when the spec kept the marquee tag: the cast is unchecked, and an anonymous
    // block has no element behind it.
    HTMLMarqueeElement* element() const { return static_cast<HTMLMarqueeElement*>(m_box->node()); }

    RenderFixture::Scene scene;
    // A raw pointer that must be null or point to a live box whenever TearDown runs.
    RenderBlock* m_box = nullptr;
    RefPtr<RenderStyle> m_style;

private:
    // TearDown puts the previous timer back before this member is destroyed, so the thread's
    // timers are not left pointing at it.
    TimerFixture::SilentSharedTimer m_alarm;
    SharedTimer* m_previous = nullptr;
};

// The direction is settled in two stages. Text direction first turns auto, backward and forward
// into left or right, while explicit directions ignore it; then a negative increment reverses the
// result. Auto in left-to-right text with -6 is first left, then right.
TEST_F(Marquee, DirectionFollowsTextDirectionAndIncrementSign) {
    struct Case {
        int style;
        bool leftToRight;
        int increment;
        EMarqueeDirection expected;
    } cases[] = {
        {MarqueeAuto, true, 6, MarqueeLeft},     {MarqueeAuto, false, 6, MarqueeRight},
        {MarqueeBackward, true, 6, MarqueeLeft}, {MarqueeBackward, false, 6, MarqueeRight},
        {MarqueeForward, true, 6, MarqueeRight}, {MarqueeForward, false, 6, MarqueeLeft},
        {MarqueeLeft, false, 6, MarqueeLeft},    {MarqueeRight, true, -6, MarqueeLeft},
        {MarqueeUp, true, 6, MarqueeUp},         {MarqueeUp, true, -6, MarqueeDown},
        {MarqueeDown, false, 6, MarqueeDown},    {MarqueeAuto, true, -6, MarqueeRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.style << (c.leftToRight ? " ltr " : " rtl ") << c.increment);
        // The direction can be asked for straight after make(), before any style update or layout.
        RenderMarquee* marquee = make({.direction = c.style,
                                       .increment = Length(c.increment, Fixed),
                                       .leftToRight = c.leftToRight});
        EXPECT_EQ(marquee->direction(), c.expected);
        EXPECT_EQ(marquee->isHorizontal(), c.expected == MarqueeLeft || c.expected == MarqueeRight);
        m_box->destroy();
        // Without this, TearDown would destroy the last round's box a second time.
        m_box = nullptr;
    }
}

// The result is a scroll offset. Left to right, going right ends at the content width, 304, or
// with the edge kept at 304 - 100 = 204; going left ends at minus the client width, -100, or 0.
// Right to left, offset 0 shows the right end of the content, so the values going left are
// negative: 100 - 255 = -155 with the edge kept, and -255 without.
TEST_F(Marquee, ComputePositionPerAxisTextDirectionAndEdge) {
    struct Case {
        int axis; // the style's direction, which picks the axis
        bool leftToRight;
        int rightmost;
        EMarqueeDirection towards;
        // True keeps the content's edge at the client's edge; false carries on until the content
        // is just out of sight. Content narrower than the client, 44 against 100, swaps the two
        // edge values: 0 going right and 44 - 100 = -56 going left.
        bool stopAtEdge;
        int expected;
    } cases[] = {
        // Content 304 across a 100-pixel client.
        {MarqueeLeft, true, 302, MarqueeRight, true, 204},
        {MarqueeLeft, true, 302, MarqueeRight, false, 304},
        {MarqueeLeft, true, 302, MarqueeLeft, true, 0},
        {MarqueeLeft, true, 302, MarqueeLeft, false, -100},
        // Content 44 across: narrower than the client.
        {MarqueeLeft, true, 42, MarqueeRight, true, 0},
        {MarqueeLeft, true, 42, MarqueeLeft, true, -56},
        // Right to left: content 255 across.
        {MarqueeLeft, false, 302, MarqueeRight, true, 0},
        {MarqueeLeft, false, 302, MarqueeRight, false, 100},
        {MarqueeLeft, false, 302, MarqueeLeft, true, -155},
        {MarqueeLeft, false, 302, MarqueeLeft, false, -255},
        // Content 205 down a 50-pixel client.
        {MarqueeUp, true, 302, MarqueeUp, true, 0},
        {MarqueeUp, true, 302, MarqueeUp, false, -50},
        {MarqueeUp, true, 302, MarqueeDown, true, 155},
        {MarqueeUp, true, 302, MarqueeDown, false, 205},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.axis << (c.leftToRight ? " ltr " : " rtl ") << c.rightmost << " towards "
                     << c.towards << (c.stopAtEdge ? " edge" : ""));
        RenderMarquee* marquee = make({.direction = c.axis, .leftToRight = c.leftToRight});
        // Replaces the rightmost edge set by make(): 42 gives a width of 42 + 4 - 2 = 44. The
        // right-to-left cases do not depend on it.
        m_box->setContentPositions(202, c.rightmost, -150);
        EXPECT_EQ(marquee->computePosition(c.towards, c.stopAtEdge), c.expected);
        m_box->destroy();
        m_box = nullptr;
    }
}

// These values agree with the computePosition table above. The start is the position towards the
// marquee's direction, kept at the edge only for alternate; the end is the position towards the
// opposite direction, kept at the edge for alternate and slide. Left with slide therefore goes
// from -100 to 204, where scroll goes on to 304.
TEST_F(Marquee, StartAndEndPerDirectionAndBehaviour) {
    struct Case {
        int direction;
        int behavior;
        int start;
        int end;
    } cases[] = {
        {MarqueeLeft, MarqueeScroll, -100, 304}, {MarqueeLeft, MarqueeSlide, -100, 204},
        {MarqueeLeft, MarqueeAlternate, 0, 204}, {MarqueeRight, MarqueeScroll, 304, -100},
        {MarqueeRight, MarqueeSlide, 304, 0},    {MarqueeRight, MarqueeAlternate, 204, 0},
        {MarqueeUp, MarqueeScroll, -50, 205},    {MarqueeUp, MarqueeSlide, -50, 155},
        {MarqueeUp, MarqueeAlternate, 0, 155},   {MarqueeDown, MarqueeScroll, 205, -50},
        {MarqueeDown, MarqueeSlide, 205, 0},     {MarqueeDown, MarqueeAlternate, 155, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " behaviour " << c.behavior);
        RenderMarquee* marquee =
            run({.tag = nullptr, .direction = c.direction, .behavior = c.behavior});
        EXPECT_EQ(marquee->startPosition(), c.start);
        EXPECT_EQ(marquee->endPosition(), c.end);
        // The start puts the content at the start position on its axis, quietly.
        bool horizontal = c.direction == MarqueeLeft || c.direction == MarqueeRight;
        RenderLayer::ScrollRequest first{horizontal ? c.start : 0, horizontal ? 0 : c.start, false,
                                         false};
        // Exactly one request shows that the style update scrolled nothing and that the start
        // scrolled once.
        ASSERT_EQ(layer()->scrollRequests().size(), 1u);
        EXPECT_EQ(layer()->scrollRequests()[0], first);
        EXPECT_TRUE(marquee->timer().isActive());
        m_box->destroy();
        m_box = nullptr;
    }
}

// A step that would pass the end lands on it: 300 + 50 gives 304, not 350. Going back to the start
// takes a firing of its own, so three loops of nine positions and two resets make 29 firings. The
// last arrival stops the timer instead of asking for another reset.
TEST_F(Marquee, ScrollRunsItsLoopsWithResetsBetween) {
    RenderMarquee* marquee = run({.increment = Length(50, Fixed), .loops = 3}); // from -100 to 304
    ASSERT_TRUE(marquee->timer().isActive());
    const std::vector<int> loop = {-50, 0, 50, 100, 150, 200, 250, 300, 304};
    std::vector<int> expected;
    for (int i = 0; i < 3; ++i) {
        if (i)
            expected.push_back(-100); // the reset step
        expected.insert(expected.end(), loop.begin(), loop.end());
    }
    // Taken after the start, so the difference below covers the timer's steps alone.
    int repaints = m_box->repaintCount();
    EXPECT_EQ(steps(*marquee, 100), expected);
    EXPECT_FALSE(marquee->timer().isActive());
    EXPECT_EQ(marquee->currentLoop(), 3);
    EXPECT_FALSE(marquee->isResetting());
    // Steps and resets update the scroll bars and repaint.
    EXPECT_EQ(m_box->repaintCount() - repaints, static_cast<int>(expected.size()));
    EXPECT_TRUE(layer()->scrollRequests().last().updateScrollbars);

    // Exhausted loops: a layout does not start it again.
    layer()->clearScrollRequests();
    marquee->updateMarqueePosition();
    EXPECT_FALSE(marquee->timer().isActive());
    EXPECT_TRUE(layer()->scrollRequests().isEmpty());
}

// Reaching either end counts as a loop, so 155, 0 and 155 make three loops in nine firings. The
// last stride of each pass is cut short, 140 + 70 to 155 and 15 - 70 to 0, and turning round costs
// no firing.
TEST_F(Marquee, AlternateRunsBackAndForthWithoutResets) {
    RenderMarquee* marquee =
        run({.direction = MarqueeUp, .behavior = MarqueeAlternate, .increment = Length(70, Fixed)});
    ASSERT_EQ(marquee->startPosition(), 0);
    ASSERT_EQ(marquee->endPosition(), 155);
    std::vector<int> visited;
    // Fired by hand instead of through steps(), so that the resetting flag can be checked after
    // every single firing.
    for (int i = 0; i < 9; ++i) {
        marquee->timerFired(nullptr);
        EXPECT_FALSE(marquee->isResetting());
        visited.push_back(layer()->scrollYOffset());
    }
    EXPECT_EQ(visited, (std::vector<int>{70, 140, 155, 85, 15, 0, 70, 140, 155}));
    EXPECT_EQ(marquee->currentLoop(), 3);
    EXPECT_TRUE(marquee->timer().isActive());
}

// A loop count of 0 means one pass for a sliding marquee element, but no limit for the same style
// on anonymous content.
TEST_F(Marquee, SlideElementRunsOneLoopWhereOthersRunForEver) {
    RenderMarquee* slide =
        run({.behavior = MarqueeSlide, .increment = Length(100, Fixed), .loops = 0});
    EXPECT_EQ(slide->totalLoops(), 1);
    EXPECT_EQ(steps(*slide, 100), (std::vector<int>{0, 100, 200, 204}));
    EXPECT_FALSE(slide->timer().isActive());
    m_box->destroy();

    RenderMarquee* anonymous = run(
        {.tag = nullptr, .behavior = MarqueeSlide, .increment = Length(100, Fixed), .loops = 0});
    EXPECT_EQ(anonymous->totalLoops(), 0);
    // From -100 the firings visit 0, 100, 200 and 204. The fourth one arrives, which leaves the
    // reset pending for a fifth and the timer running.
    steps(*anonymous, 4);
    EXPECT_TRUE(anonymous->isResetting());
    EXPECT_TRUE(anonymous->timer().isActive());
}

// A percentage is taken of the client size along the marquee's axis: 3% of 100 is 3, and 10% of
// the height 50 is 5. A step that comes out as 0 is raised to 1, so half a percent still moves.
// The offset grows as the content moves left or up, hence -7 for a plain rightward marquee and 7
// when a negative increment turns it leftwards.
TEST_F(Marquee, StepResolvesTheIncrementAgainstTheClientSize) {
    struct Case {
        Length increment;
        int direction;
        int step; // signed: the way the content moves
    } cases[] = {
        {Length(3 * Length::percentScale, Percent), MarqueeLeft, 3},
        {Length(Length::percentScale / 2, Percent), MarqueeLeft, 1}, // resolves to 0
        {Length(1, Fixed), MarqueeLeft, 1},
        {Length(10 * Length::percentScale, Percent), MarqueeUp, 5}, // of the 50-pixel height
        {Length(-7, Fixed), MarqueeRight, 7},                       // reversed: leftwards
        {Length(7, Fixed), MarqueeRight, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.increment.word());
        RenderMarquee* marquee =
            run({.tag = nullptr, .direction = c.direction, .increment = c.increment});
        // Start positions differ by direction, -100 for left, -50 for up and 304 for right, so the
        // step is read as a difference.
        int before = scrolled(*marquee);
        marquee->timerFired(nullptr);
        EXPECT_EQ(scrolled(*marquee) - before, c.step);
        m_box->destroy();
        m_box = nullptr;
    }
}

// Zero is judged on the increment itself, not on the resolved step. Half a percent also resolves
// to 0 pixels, yet it runs in steps of 1.
TEST_F(Marquee, ZeroIncrementNeverStarts) {
    RenderMarquee* marquee = run({.increment = Length(0, Percent)});
    EXPECT_FALSE(marquee->timer().isActive());
    EXPECT_TRUE(layer()->scrollRequests().isEmpty());
}

TEST_F(Marquee, SpeedIsRaisedToTheElementsMinimumDelay) {
    RenderMarquee* marquee = make({.speed = 60});
    element()->setMinimumDelay(85);
    // The larger of the style's 60 and the element's 85 wins, and marqueeSpeed() gives it before
    // updateMarqueeStyle() has run.
    EXPECT_EQ(marquee->marqueeSpeed(), 85);
    marquee->updateMarqueeStyle();
    layoutDone();
    marquee->updateMarqueePosition();
    EXPECT_DOUBLE_EQ(marquee->timer().repeatInterval(), 0.085);
    EXPECT_DOUBLE_EQ(marquee->timer().nextFireTime(), now + 0.085);
    m_box->destroy();

    // Anonymous content has no element to ask.
    RenderMarquee* anonymous = run({.tag = nullptr, .speed = 60});
    EXPECT_EQ(anonymous->speed(), 60);
    EXPECT_DOUBLE_EQ(anonymous->timer().repeatInterval(), 0.06);

    // A new speed restarts a running timer at once.
    setCurrentTimeOverride(now + 5);
    m_style->accessMarqueeData()->speed = 40;
    anonymous->updateMarqueeStyle();
    EXPECT_DOUBLE_EQ(anonymous->timer().repeatInterval(), 0.04);
    // The clock was moved on by 5 seconds before the change, so this tells a restart, now + 5 +
    // 0.04, from the old schedule, now + 0.06.
    EXPECT_DOUBLE_EQ(anonymous->timer().nextFireTime(), now + 5.04);
}

TEST_F(Marquee, SpeedZeroStillRepeats) {
    RenderMarquee* marquee = make({.speed = 0});
    // The minimum delay has to be 0 as well, or it would raise the speed and the zero case would
    // not be reached.
    element()->setMinimumDelay(0);
    marquee->updateMarqueeStyle();
    layoutDone();
    marquee->updateMarqueePosition();
    EXPECT_EQ(marquee->speed(), 0);
    // The speed stays 0, but the timer's interval is held at a millisecond so that it goes on
    // repeating.
    EXPECT_DOUBLE_EQ(marquee->timer().repeatInterval(), 0.001);
    // Through the timer pass: it fires and is scheduled again.
    setCurrentTimeOverride(marquee->timer().nextFireTime());
    // Runs the real timer pass instead of calling timerFired(), because only the pass shows
    // whether the timer is scheduled again. One default step of 6 takes -100 to -94.
    ThreadTimers::sharedTimerFired();
    EXPECT_EQ(layer()->scrollXOffset(), -94);
    EXPECT_TRUE(marquee->timer().isActive());
}

TEST_F(Marquee, SuspendStopAndStart) {
    // A start pauses and resumes the scheduled events of the frame's view, so this test has to
    // give the document a frame with a view.
    Page pageModel;
    RefPtr<Frame> frame = Frame::create(&pageModel);
    frame->setView(FrameView::create(frame.get()));
    scene.document()->setFrame(frame.get());
    pageCallRecorder().clear();
    // Recording begins before run(), because the first start happens inside its
    // updateMarqueePosition() and belongs in the counts.
    pageCallRecorder().setRecording(true);

    RenderMarquee* marquee = run({.increment = Length(10, Fixed)});
    steps(*marquee, 3);
    EXPECT_EQ(layer()->scrollXOffset(), -70);

    marquee->suspend();
    EXPECT_TRUE(marquee->isSuspended());
    EXPECT_FALSE(marquee->timer().isActive());
    marquee->timerFired(nullptr); // a stray firing still steps; nothing else changed
    layer()->clearScrollRequests();
    marquee->start();
    EXPECT_FALSE(marquee->isSuspended());
    EXPECT_TRUE(marquee->timer().isActive());
    EXPECT_TRUE(layer()->scrollRequests().isEmpty()); // resumes where it stood
    EXPECT_EQ(layer()->scrollXOffset(), -60);

    // A running marquee ignores start; a layout restarts nothing while it runs.
    marquee->start();
    marquee->updateMarqueePosition();
    EXPECT_TRUE(layer()->scrollRequests().isEmpty());

    // Stopping outlasts a layout: updateMarqueePosition() leaves a stopped marquee alone, and only
    // start() clears the state. As after a suspension, it goes on from where it stood, without a
    // new scroll request.
    marquee->stop();
    EXPECT_TRUE(marquee->isStopped());
    marquee->updateMarqueePosition(); // stopped: a layout does not start it
    EXPECT_FALSE(marquee->timer().isActive());
    marquee->start();
    EXPECT_FALSE(marquee->isStopped());
    EXPECT_TRUE(marquee->timer().isActive());
    EXPECT_TRUE(layer()->scrollRequests().isEmpty());

    // Each start that got going paused the view's scheduled events around it.
    int pauses = 0, resumes = 0;
    for (const PageCall& call : pageCallRecorder().calls()) {
        pauses += !strcmp(call.name, "FrameView::pauseScheduledEvents");
        resumes += !strcmp(call.name, "FrameView::resumeScheduledEvents");
    }
    // The three are the start in run(), the one after the suspension and the one after the stop.
    // The start() on a marquee already running returns without pausing anything.
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(resumes, 3);
    EXPECT_FALSE(frame->view()->scheduledEventsPaused());
    pageCallRecorder().setRecording(false);
    pageCallRecorder().clear();
    // The frame is a local and goes away before TearDown destroys the box, so the document must
    // let go of it here.
    scene.document()->setFrame(nullptr);
}

TEST_F(Marquee, FiringWaitsForLayout) {
    RenderMarquee* marquee = run({});
    m_box->setNeedsLayout(true);
    // Drops the request made by the start, so that an empty list afterwards shows the firing
    // scrolled nothing.
    layer()->clearScrollRequests();
    marquee->timerFired(nullptr);
    EXPECT_TRUE(layer()->scrollRequests().isEmpty());
}

// From -100 to 304 is a range of 404, so an increment of 500 crosses it in one firing and each
// firing is either an arrival or a reset.
TEST_F(Marquee, StyleChangesRestartOrStopTheLoops) {
    RenderMarquee* marquee = run({.increment = Length(500, Fixed), .loops = 3});
    steps(*marquee, 3); // arrive, reset, arrive
    ASSERT_EQ(marquee->currentLoop(), 2);

    // Fewer loops than already run: the timer stops and the count stays.
    m_style->accessMarqueeData()->loops = 2;
    // Two loops have been run, which already meets the new limit of 2, so the timer stops here
    // without waiting for another firing.
    marquee->updateMarqueeStyle();
    EXPECT_FALSE(marquee->timer().isActive());
    EXPECT_EQ(marquee->currentLoop(), 2);

    // More loops once they ran out: counting starts over, and a layout is asked for.
    m_style->accessMarqueeData()->loops = 5;
    // The update does not start the marquee itself. It sets the count back and asks for a layout,
    // and the updateMarqueePosition() that follows the layout starts the timer.
    marquee->updateMarqueeStyle();
    EXPECT_EQ(marquee->currentLoop(), 0);
    EXPECT_TRUE(m_box->needsLayout());
    layoutDone();
    marquee->updateMarqueePosition();
    EXPECT_TRUE(marquee->timer().isActive());

    // A new direction starts the count over too.
    steps(*marquee, 2); // the reset left from the last run, then an arrival
    ASSERT_EQ(marquee->currentLoop(), 1);
    m_style->accessMarqueeData()->direction = MarqueeRight;
    marquee->updateMarqueeStyle();
    EXPECT_EQ(marquee->currentLoop(), 0);
    EXPECT_EQ(marquee->totalLoops(), 5);
}

TEST_F(Marquee, StyleFixesTheHeightAndLineOfAMarquee) {
    struct Case {
        int direction;
        Length height;
        float fontSize;
        Length expected;
    } cases[] = {
        {MarqueeLeft, Length(10, Fixed), 16, Length(16, Fixed)},
        {MarqueeLeft, Length(10, Fixed), 15.5f, Length(16, Fixed)},
        {MarqueeLeft, Length(20, Fixed), 16, Length(20, Fixed)},
        {MarqueeLeft, Length(), 16, Length()},
        {MarqueeLeft, Length(10, Fixed), NAN, Length(10, Fixed)},
        {MarqueeLeft, Length(10, Fixed), 1e30f, Length(Length::maxValue, Fixed)},
        {MarqueeUp, Length(), 16, Length::fromWord(3203)},
        {MarqueeUp, Length(10, Fixed), 16, Length(10, Fixed)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.direction << " height " << c.height.word() << " font " << c.fontSize);
        RenderMarquee* marquee = make({.direction = c.direction});
        FontDescription description;
        description.setComputedSize(c.fontSize);
        m_style->setFont(Font(description, 0, 0));
        m_style->setHeight(c.height);
        // A value other than 0, so the checks below can tell an alignment that was reset from one
        // left alone.
        m_style->setTextAlign(2);
        m_box->setStyle(m_style);
        // The white space and alignment checks below are about inline content, so the box has to
        // be marked as holding some.
        m_box->setChildrenInline(true);
        marquee->updateMarqueeStyle();
        EXPECT_EQ(m_style->height(), c.expected);
        EXPECT_EQ(m_box->styleHeight(), c.expected);
        // Inline content of a horizontal marquee stays on one line.
        bool horizontal = c.direction == MarqueeLeft;
        EXPECT_EQ(m_style->whiteSpace(), horizontal ? 4 : 0);
        EXPECT_EQ(m_style->textAlign(), horizontal ? 0 : 2);
        m_box->destroy();
        m_box = nullptr;
    }
}

// Every case must reach its end and stop within its loops, however extreme the increment or the
// measures are.
TEST_F(Marquee, HostileSizesNeitherOverflowNorStall) {
    // A huge step crosses the whole range at once.
    RenderMarquee* marquee = run({.increment = Length(Length::maxValue, Fixed), .loops = 2});
    EXPECT_EQ(steps(*marquee, 10), (std::vector<int>{304, -100, 304}));
    m_box->destroy();

    // Measures at the ends of the int range clamp instead of wrapping.
    marquee = make({.increment = Length(Length::maxValue, Fixed), .loops = 1});
    m_box->setFrameRect(IntRect(0, 0, INT_MAX, INT_MAX));
    m_box->setBorders(INT_MIN, INT_MIN, INT_MIN, INT_MIN);
    m_box->setPaddings(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    m_box->setContentPositions(INT_MAX, INT_MAX, INT_MIN);
    marquee->updateMarqueeStyle();
    layoutDone();
    marquee->updateMarqueePosition();
    // The client width is INT_MAX less two borders of INT_MIN, which clamps to INT_MAX; its
    // negation is -INT_MAX, one above INT_MIN.
    EXPECT_EQ(marquee->startPosition(), -INT_MAX);
    EXPECT_EQ(marquee->endPosition(), INT_MAX);
    // The number of steps depends on Length::maxValue, so only the last position and the stop are
    // checked, with 100 firings as the bound.
    std::vector<int> visited = steps(*marquee, 100);
    ASSERT_FALSE(visited.empty());
    EXPECT_EQ(visited.back(), INT_MAX);
    EXPECT_FALSE(marquee->timer().isActive());
    m_box->destroy();

    // Content reaching nowhere (negative positions) still runs towards its end.
    marquee = make({.increment = Length(30, Fixed), .loops = 1});
    // The width would come to -500 + 4 - 2 = -498, yet the end is 0, not a negative position. The
    // run from -100 in steps of 30 is cut short on its last stride, -10 + 30 to 0.
    m_box->setContentPositions(-500, -500, 500);
    marquee->updateMarqueeStyle();
    layoutDone();
    marquee->updateMarqueePosition();
    EXPECT_EQ(steps(*marquee, 100), (std::vector<int>{-70, -40, -10, 0}));
    m_box->destroy();

    // A box of no size: every step arrives at once.
    marquee = make({.loops = 3});
    m_box->setFrameRect(IntRect());
    m_box->setBorders(0, 0, 0, 0);
    m_box->setPaddings(0, 0, 0, 0);
    m_box->setContentPositions(0, 0, 0);
    marquee->updateMarqueeStyle();
    layoutDone();
    marquee->updateMarqueePosition();
    // Start and end are both 0, so the five zeros are three arrivals with two resets between them.
    // The loops are still counted, which is what lets the marquee stop.
    EXPECT_EQ(steps(*marquee, 100), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(marquee->currentLoop(), 3);
}

} // namespace
