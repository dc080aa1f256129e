// Script timers on a pinned clock: identifiers, minimum intervals and nesting, suspension, the
// order of freeing and running, and the protection of the values an action holds.
#include "loader/page/DOMTimer.h"

#include "core/loader/page/ScheduledAction.h"
#include "core/platform/EventLoop.h"
#include "core/platform/ScriptExecutionContext.h"
#include "platform/ThreadGlobalData.h"
#include "platform/ThreadTimers.h"
#include "platform/text/CString.h"
#include "qvl/ArgList.h"
#include "qvl/Error.h"
#include "qvl/JSFunction.h"
#include "qvl/JSGlobalObject.h"
#include "qvl/JSString.h"
#include "zarn/CurrentTime.h"

#include "tests/support/SilentSharedTimer.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Tessaron;
using namespace Qvl;

namespace {

// Runs DOMTimer against a context that records evaluated code and reported exceptions as plain
// strings. The fixture pins the clock and swaps the thread's shared timer for a silent one, so its
// timers fire only when advanceTo or runUntil starts a pass by hand. Each fixture timer wraps a
// C++ closure, which runClosure unpacks from the script function's data pointer. Tests install
// timers, step the clock, then compare the recorded gaps, levels and identifiers. The last test
// does without the fixture and waits on the event loop instead.
class TestContext : public ScriptExecutionContext {
public:
    void evaluateScheduledCode(const String& code) override { codes.push_back(text(code)); }
    void reportException(const String& message) override { exceptions.push_back(text(message)); }

    // Passing the length keeps bytes that follow an embedded zero, which building from the pointer
    // alone would drop.
    static std::string text(const String& s) {
        CString bytes = s.utf8();
        return std::string(bytes.data(), bytes.length());
    }

    std::vector<std::string> codes;
    std::vector<std::string> exceptions;
};

ThreadTimers& threadTimers() {
    return threadGlobalData().threadTimers();
}

// The casts are unchecked: the callee must be a JSFunction whose data points to a live
// std::function<void()>, as action() arranges.
JSValue runClosure(ExecState*, JSObject* callee, JSValue, const ArgList&) {
    (*static_cast<std::function<void()>*>(static_cast<JSFunction*>(callee)->data()))();
    return jsUndefined();
}

class DOMTimerTest : public testing::Test {
protected:
    void SetUp() override {
        // The timer heap belongs to the thread, not the fixture, so an entry left by an earlier
        // test would fire in this one's passes.
        ASSERT_TRUE(threadTimers().timerHeap().isEmpty());
        m_previous = threadTimers().sharedTimer();
        threadTimers().setSharedTimer(&alarm);
        setCurrentTimeOverride(now);
        // Lets each test count on 1 as its first identifier.
        DOMTimer::setLastUsedTimeoutIdForTesting(0);
    }
    void TearDown() override {
        // Destroying the context deletes its timers, so this has to come before the check that the
        // heap is empty.
        context.reset();
        EXPECT_TRUE(threadTimers().timerHeap().isEmpty()) << "a timer outlived its context";
        // The alarm is a member of the fixture and is about to be destroyed, so the thread must
        // stop pointing at it.
        threadTimers().setSharedTimer(m_previous);
        clearCurrentTimeOverride();
        // This is a static that a test may raise; unless put back, it would change the clamping in
        // later tests.
        DOMTimer::s_minTimerInterval = 0.010;
    }

    // An action that runs the closure; the closure lives as long as the test.
    ScheduledAction* action(std::function<void()> work) {
        // Each closure is boxed on its own, so the address given to the JSFunction stays valid
        // when the vector grows.
        closures.push_back(std::make_unique<std::function<void()>>(std::move(work)));
        JSFunction* function = JSFunction::create(&exec, runClosure, closures.back().get());
        return new ScheduledAction(global, function, ArgList());
    }
    int setTimeout(int ms, std::function<void()> work) {
        return DOMTimer::install(context.get(), action(std::move(work)), ms, true);
    }
    int setInterval(int ms, std::function<void()> work) {
        return DOMTimer::install(context.get(), action(std::move(work)), ms, false);
    }
    // Moves the pinned clock on and runs a timer pass.
    void advanceTo(double time) {
        // The clock moves before the pass, so timers due at exactly this time count as due.
        now = time;
        setCurrentTimeOverride(now);
        ThreadTimers::sharedTimerFired();
    }
    // Runs passes at every due time until `until`, recording nothing itself.
    void runUntil(double until) {
        // The heap's top is read afresh on each turn because a closure may add or remove timers. A
        // timer due exactly at the limit still runs.
        while (!threadTimers().timerHeap().isEmpty() &&
               threadTimers().timerHeap().first()->nextFireTime() <= until)
            advanceTo(threadTimers().timerHeap().first()->nextFireTime());
        // The clock ends at the limit even if the last firing came earlier or nothing fired, so
        // successive calls add up: 0.029 and then 0.001 move it 0.030 in all.
        now = until;
        setCurrentTimeOverride(now);
    }
    DOMTimer* timer(int id) { return context->findTimeout(id); }

    // FastIntervalSlowsDownAfterItsFourthFiring subtracts this start as a literal 1000, so the two
    // must change together.
    double now = 1000;
    TimerFixture::SilentSharedTimer alarm;
    // Members initialize in declaration order: the global object needs this data, and exec needs
    // the global object.
    RefPtr<JSGlobalData> globalData = JSGlobalData::create();
    JSGlobalObject* global = JSGlobalObject::create(globalData.get());
    ExecState exec{global};
    std::unique_ptr<TestContext> context = std::make_unique<TestContext>();
    std::vector<std::unique_ptr<std::function<void()>>> closures;

private:
    SharedTimer* m_previous = nullptr;
};

TEST_F(DOMTimerTest, IdentifiersCountFromOneAndWrapPastTheLargestInt) {
    EXPECT_EQ(setTimeout(10, [] {}), 1);
    EXPECT_EQ(setTimeout(10, [] {}), 2);
    EXPECT_EQ(setInterval(10, [] {}), 3);
    DOMTimer::setLastUsedTimeoutIdForTesting(INT_MAX - 1);
    EXPECT_EQ(setTimeout(10, [] {}), INT_MAX);
    // 1, 2 and 3 are still held, so the wrap goes on to 4.
    EXPECT_EQ(setTimeout(10, [] {}), 4);
    DOMTimer::removeById(context.get(), 2);
    EXPECT_EQ(timer(2), nullptr);
    DOMTimer::setLastUsedTimeoutIdForTesting(INT_MAX);
    // The search wraps to 1, which is held, and takes 2, which was just freed.
    EXPECT_EQ(setTimeout(10, [] {}), 2);

    // Unknown, zero and negative identifiers remove nothing. The five timers left are 1, the new
    // 2, 3, 4 and INT_MAX.
    for (int id : {0, -1, INT_MIN, 99}) {
        DOMTimer::removeById(context.get(), id);
        EXPECT_EQ(context->activeDOMObjects().size(), 5u) << id;
    }
}

TEST_F(DOMTimerTest, IntervalsHaveAFloorOfOneMillisecond) {
    struct Case {
        int timeout;
        double interval;
    } cases[] = {{0, 0.001}, {-5, 0.001}, {1, 0.001}, {4, 0.004}, {1500, 1.5}};
    for (const Case& c : cases) {
        DOMTimer* t = timer(setTimeout(c.timeout, [] {}));
        EXPECT_NEAR(t->nextFireTime() - now, c.interval, 1e-9) << c.timeout;
        EXPECT_EQ(t->repeatInterval(), 0);
        // Made outside any timer action, so the level is 1 and the 10 ms minimum does not apply
        // yet, even to a timeout of 0.
        EXPECT_EQ(t->nestingLevel(), 1);
    }
}

TEST_F(DOMTimerTest, ChainedTimeoutsAreClampedFromTheFifthLevel) {
    // Each link sets the next with 4 ms; the gap before each firing is recorded.
    std::vector<double> gaps;
    std::vector<int> levels;
    double last = now;
    // Each setTimeout stores a copy of this function, but the copies refer to the same locals,
    // which must outlive the run.
    std::function<void()> link = [&] {
        gaps.push_back(now - last);
        last = now;
        levels.push_back(DOMTimer::timerNestingLevel());
        if (gaps.size() < 7)
            setTimeout(4, link);
    };
    setTimeout(4, link);
    runUntil(now + 1);
    ASSERT_EQ(gaps.size(), 7u);
    // Index 4 is the fifth link, the first to be clamped. The whole chain takes 4 x 4 ms + 3 x 10
    // ms = 46 ms, well inside the one second allowed.
    for (size_t i = 0; i < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], i < 4 ? 0.004 : 0.010, 1e-9) << "link " << i + 1;
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(DOMTimer::timerNestingLevel(), 0);

    // A raised minimum holds for timers made afterwards.
    DOMTimer::s_minTimerInterval = 0.050;
    // Emptying the gaps also restarts the link's own count, so the chain runs seven links again.
    gaps.clear();
    last = now;
    setTimeout(4, link);
    runUntil(now + 1);
    ASSERT_EQ(gaps.size(), 7u);
    EXPECT_NEAR(gaps[4], 0.050, 1e-9);
}

TEST_F(DOMTimerTest, FastIntervalSlowsDownAfterItsFourthFiring) {
    std::vector<double> times;
    int id = setInterval(2, [&] { times.push_back(now); });
    runUntil(now + 0.05);
    DOMTimer::removeById(context.get(), id);
    ASSERT_GE(times.size(), 6u);
    // Four firings 2 ms apart reach 8 ms; from then on the 10 ms minimum gives 18 and 28.
    double expected[] = {0.002, 0.004, 0.006, 0.008, 0.018, 0.028};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(times[i] - 1000, expected[i], 1e-9) << "firing " << i + 1;
    EXPECT_EQ(DOMTimer::timerNestingLevel(), 0) << "no level is left over after an interval";
    EXPECT_EQ(timer(setTimeout(2, [] {}))->nestingLevel(), 1);
}

TEST_F(DOMTimerTest, SuspendedTimerFiresWithTheTimeThatWasLeft) {
    int fired = 0;
    int id = setTimeout(50, [&] { ++fired; });
    advanceTo(now + 0.020);
    context->suspendActiveDOMObjects();
    EXPECT_FALSE(timer(id)->hasPendingActivity());
    advanceTo(now + 10);
    EXPECT_EQ(fired, 0);
    context->resumeActiveDOMObjects();
    // 20 of the 50 ms had passed before the suspension, so 30 remain; the 10 seconds spent
    // suspended do not count.
    EXPECT_NEAR(timer(id)->nextFireTime() - now, 0.030, 1e-9);
    runUntil(now + 0.029);
    EXPECT_EQ(fired, 0);
    runUntil(now + 0.001);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(context->canSuspendActiveDOMObjects());
}

TEST_F(DOMTimerTest, ActionsThatClearTheirOwnTimers) {
    // A one-shot timer is gone when its action runs.
    int oneShot = 0;
    bool foundDuringAction = true;
    // The closure captures the identifier by reference because install returns it only after the
    // action is built. It is set by the time a pass runs.
    oneShot = setTimeout(1, [&] {
        foundDuringAction = timer(oneShot) != nullptr;
        // The timer is already gone, so clearing it again must do no harm.
        DOMTimer::removeById(context.get(), oneShot);
    });
    runUntil(now + 0.001);
    EXPECT_FALSE(foundDuringAction);

    // An interval is active during its action, and its action survives clearing its timer.
    int interval = 0;
    int runs = 0;
    bool activeDuringAction = false;
    interval = setInterval(1, [&] {
        activeDuringAction = timer(interval)->hasPendingActivity();
        if (++runs == 2)
            DOMTimer::removeById(context.get(), interval);
    });
    runUntil(now + 0.01);
    EXPECT_TRUE(activeDuringAction);
    // Left alone, a 1 ms interval would fire four times within these 10 ms, so two runs show that
    // the removal took effect.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(timer(interval), nullptr);

    // Stopped during its own action: it keeps its identifier, runs nothing more.
    runs = 0;
    interval = setInterval(1, [&] {
        ++runs;
        context->stopActiveDOMObjects();
    });
    runUntil(now + 0.01);
    EXPECT_EQ(runs, 1);
    ASSERT_NE(timer(interval), nullptr);
    EXPECT_FALSE(timer(interval)->hasPendingActivity());
    // Resumed without an action, it fires and runs nothing.
    context->resumeActiveDOMObjects();
    runUntil(now + 0.01);
    EXPECT_EQ(runs, 1);
    // Destroys the context while the locals its closures refer to are still in scope; the reset in
    // TearDown then finds nothing to do.
    context.reset();
}

TEST_F(DOMTimerTest, ArgumentsStayProtectedUntilTheActionGoes) {
    JSValue seen;
    MarkedArgumentBuffer args;
    args.append(jsString(&exec, "first"));
    args.append(JSObject::create(&exec, jsNull()));
    JSFunction* function = JSFunction::create(
        &exec,
        [](ExecState* e, JSObject* callee, JSValue thisValue, const ArgList& a) {
            auto* out = static_cast<JSValue*>(static_cast<JSFunction*>(callee)->data());
            *out = a.at(0);
            EXPECT_EQ(thisValue, JSValue(e->dynamicGlobalObject()));
            return jsUndefined();
        },
        &seen);
    // The three objects subtracted are the string, the plain object and the function, so the
    // baseline is the count expected once the action has let them go.
    size_t baseline = globalData->heap().objectCount() - 3;
    DOMTimer::install(context.get(), new ScheduledAction(global, function, args), 5, true);
    // Drops the buffer's own protection, leaving the action to keep the arguments through the
    // collection.
    args.clear();
    globalData->heap().collect();
    EXPECT_EQ(globalData->heap().objectCount(), baseline + 3) << "function and arguments kept";
    runUntil(now + 0.005);
    // The action is gone by now, but nothing has been collected since, so the string can still be
    // read.
    EXPECT_EQ(seen.toString(&exec), UString("first"));
    // Cleared first, so no value is left referring to a string the next collection frees.
    seen = JSValue();
    globalData->heap().collect();
    EXPECT_EQ(globalData->heap().objectCount(), baseline);
}

TEST_F(DOMTimerTest, ExceptionsAreReportedAndCodeGoesToTheContext) {
    JSFunction* thrower =
        JSFunction::create(&exec, [](ExecState* e, JSObject*, JSValue, const ArgList&) {
            return throwError(e, TypeError, "from a timer");
        });
    DOMTimer::install(context.get(), new ScheduledAction(global, thrower, ArgList()), 1, true);
    DOMTimer::install(context.get(), new ScheduledAction(global, String("tick()")), 2, true);
    // Covers both due times, so it also shows that the exception at 1 ms does not keep the code at
    // 2 ms from running.
    runUntil(now + 0.002);
    EXPECT_EQ(context->exceptions, (std::vector<std::string>{"TypeError: from a timer"}));
    EXPECT_FALSE(exec.hadException());
    EXPECT_EQ(context->codes, (std::vector<std::string>{"tick()"}));
}

TEST_F(DOMTimerTest, ContextDestructionDeletesItsTimers) {
    setTimeout(10, [] {});
    setInterval(10, [] {});
    EXPECT_EQ(threadTimers().timerHeap().size(), 2u);
    context.reset();
    EXPECT_TRUE(threadTimers().timerHeap().isEmpty());
}

// The real alarm: a 1 ms timeout fires from the event loop.
TEST(DOMTimerEventLoop, FiresThroughTheEventLoop) {
    RefPtr<JSGlobalData> globalData = JSGlobalData::create();
    JSGlobalObject* global = JSGlobalObject::create(globalData.get());
    // Declared after the global data, so it is destroyed first and its timers go while that data
    // still exists.
    TestContext context;
    DOMTimer::install(&context, new ScheduledAction(global, String("loop")), 1, true);
    // There is no time limit: if the timer never fired, the test would hang rather than fail.
    while (context.codes.empty())
        EventLoop::cycle();
    EXPECT_EQ(context.codes, (std::vector<std::string>{"loop"}));
}

} // namespace
