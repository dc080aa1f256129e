/*
 * Runs timer passes by hand on a pinned clock and checks which timers fire, in what order, and
 * what the alarm is set to. The fixture swaps the thread's shared timer for a recording one, so
 * scheduling leaves its trace in armedTime and armCount while runPass() calls the function the
 * alarm would call. A typical test starts timers, moves the clock with setCurrentTimeOverride(),
 * runs a pass and compares. The tests share the heap of the thread's timers, so each must leave it
 * empty.
 */
#include "platform/Timer.h"

#include "platform/SharedTimer.h"
#include "platform/ThreadGlobalData.h"
#include "platform/ThreadTimers.h"
#include "zarn/CurrentTime.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <random>
#include <vector>

using namespace Tessaron;

namespace {

// Stands in for the alarm: records what the thread timers ask of it.
class RecordingSharedTimer : public SharedTimer {
public:
    void setFiredFunction(void (*function)()) override { firedFunction = function; }
    void setFireTime(double fireTime) override {
        armedTime = fireTime;
        // Counts each arming, even one for the same time, so a test can tell an untouched alarm
        // from one set again to an equal value. stop() is not counted.
        ++armCount;
    }
    void stop() override { armedTime = 0; }

    void (*firedFunction)() = nullptr;
    double armedTime = 0; // 0 while stopped
    int armCount = 0;
};

// A timer whose behaviour on firing is given as a callback. The callback must not destroy its own
// TestTimer, because the function being run is stored in it; SelfDeletingTimer covers that case.
class TestTimer : public TimerBase {
public:
    explicit TestTimer(std::function<void(TestTimer&)> onFire = {}) : m_onFire(std::move(onFire)) {}
    ~TestTimer() override = default;

    using TimerBase::setNextFireTime;

    int fireCount = 0;

private:
    void fired() override {
        // Counted before the callback runs, so the callback already sees its own firing.
        ++fireCount;
        if (m_onFire)
            m_onFire(*this);
    }

    std::function<void(TestTimer&)> m_onFire;
};

ThreadTimers& threadTimers() {
    return threadGlobalData().threadTimers();
}

// Runs timer passes on a pinned clock, with the recording alarm in place of the real one so
// that no real alarm goes off during the test.
class TimerTest : public testing::Test {
protected:
    void SetUp() override {
        // A timer left over from elsewhere would fire in this test's passes and shift the armed
        // time.
        ASSERT_TRUE(threadTimers().timerHeap().isEmpty());
        m_previous = threadTimers().sharedTimer();
        threadTimers().setSharedTimer(&alarm);
        // Expected times count from this instant: start(5, 0) has to arm the alarm for 1005. It is
        // far from 0, which stands for "not scheduled".
        setCurrentTimeOverride(1000);
    }

    void TearDown() override {
        // EXPECT and not ASSERT, since a failed ASSERT would return before the real timer and
        // clock are restored.
        EXPECT_TRUE(threadTimers().timerHeap().isEmpty()) << "a test left a timer scheduled";
        // The recording alarm is a member of the fixture and dies with it, so the thread timers
        // must let go of it here.
        threadTimers().setSharedTimer(m_previous);
        clearCurrentTimeOverride();
    }

    static void runPass() { ThreadTimers::sharedTimerFired(); }

    RecordingSharedTimer alarm;

private:
    SharedTimer* m_previous = nullptr;
};

} // namespace

TEST_F(TimerTest, TheAttachedAlarmGetsThePassFunction) {
    EXPECT_EQ(alarm.firedFunction, &ThreadTimers::sharedTimerFired);
    // With no timer scheduled, attaching an alarm leaves it stopped.
    EXPECT_EQ(alarm.armedTime, 0);
}

// Every operation against a model: a priority queue ordered by fire time and then by the
// order of scheduling (64-bit here, so it never wraps, while the real counter wraps midway).
TEST_F(TimerTest, MatchesAPriorityQueueModelUnderRandomOperations) {
    constexpr int timerCount = 40;
    constexpr int steps = 6000;
    // 2001 increments bring the counter round to 0.
    TimerBase::setHeapInsertionOrderForTesting(0xFFFFFFFFU - 2000);

    // A fireTime of 0 means not scheduled, as it does for nextFireTime() outside a pass.
    struct ModelTimer {
        double fireTime = 0;
        double repeat = 0;
        uint64_t order = 0;
    };
    struct Entry {
        double fireTime;
        uint64_t order;
        int id;
        // std::priority_queue puts the largest entry on top, so the comparison is reversed: of two
        // entries at 1001 with orders 3 and 5, the one with 5 is the lesser and 3 comes out first.
        bool operator<(const Entry& other) const { // later entries rank lower
            if (fireTime != other.fireTime)
                return fireTime > other.fireTime;
            return order > other.order;
        }
    };
    std::vector<ModelTimer> model(timerCount);
    std::priority_queue<Entry> queue;
    uint64_t nextOrder = 0;
    // Follows the rule that setting an equal fire time changes nothing, not even the order. The
    // old entry stays in the queue and is recognised as stale later, because a priority_queue
    // can't remove from the middle.
    auto schedule = [&](int id, double time) {
        if (model[id].fireTime == time)
            return;
        model[id].fireTime = time;
        model[id].order = nextOrder++;
        if (time)
            queue.push({time, model[id].order, id});
    };
    // Time alone is not enough: a timer moved from 1001 to 1002 and back to 1001 has two entries
    // for 1001, and only the later order number is live.
    auto isCurrent = [&](const Entry& e) {
        return model[e.id].fireTime == e.fireTime && model[e.id].order == e.order;
    };
    // Drops stale entries until the top is live, so queue.top() may be used right after a nonzero
    // result. The 0 for an empty queue matches armedTime while stopped.
    auto modelFirst = [&]() -> double {
        while (!queue.empty() && !isCurrent(queue.top()))
            queue.pop();
        return queue.empty() ? 0 : queue.top().fireTime;
    };

    std::vector<int> fired;
    std::vector<std::unique_ptr<TestTimer>> timers;
    for (int id = 0; id < timerCount; ++id)
        timers.push_back(
            std::make_unique<TestTimer>([&fired, id](TestTimer&) { fired.push_back(id); }));

    std::mt19937 random(20261216);
    double now = 1000;
    // Multiples of 0.25 are exact in binary, so the sums can be compared with ==. Repeat intervals
    // are drawn from index 1 on and so are never 0; the clock steps use the first four, 0 to 1.
    const double intervals[] = {0, 0.25, 0.5, 1, 1.5, 4};
    for (int step = 0; step < steps; ++step) {
        int id = static_cast<int>(random() % timerCount);
        switch (random() % 8) {
        case 0:
        case 1:
        case 2: { // start or reschedule
            double interval = intervals[random() % std::size(intervals)];
            // About one start in three repeats.
            double repeat = random() % 3 ? 0 : intervals[1 + random() % (std::size(intervals) - 1)];
            timers[id]->start(interval, repeat);
            model[id].repeat = repeat;
            schedule(id, now + interval);
            break;
        }
        case 3:
            timers[id]->stop();
            model[id].repeat = 0;
            schedule(id, 0);
            break;
        case 4:
        case 5:
            now += intervals[random() % 4];
            setCurrentTimeOverride(now);
            break;
        default: {
            runPass();
            std::vector<int> due;
            // Takes out the due timers before any is rescheduled, as a pass collects first and
            // fires afterwards. A repeat interval is above 0, so a timer set again from now can't
            // be due twice in one pass.
            while (modelFirst() && queue.top().fireTime <= now) {
                int dueId = queue.top().id;
                queue.pop();
                model[dueId].fireTime = 0;
                due.push_back(dueId);
            }
            std::vector<int> expected;
            for (int dueId : due) {
                // Repeating timers get their new order number in firing order, which decides later
                // ties between them.
                schedule(dueId, model[dueId].repeat ? now + model[dueId].repeat : 0);
                expected.push_back(dueId);
            }
            ASSERT_EQ(fired, expected) << "pass at step " << step;
            fired.clear();
            break;
        }
        }
        // Checked after each step, so a failure names the operation that first parted from the
        // model.
        ASSERT_EQ(alarm.armedTime, modelFirst()) << "step " << step;
        for (int t = 0; t < timerCount; ++t) {
            ASSERT_EQ(timers[t]->nextFireTime(), model[t].fireTime) << "timer " << t;
            ASSERT_EQ(timers[t]->isActive(), model[t].fireTime != 0) << "timer " << t;
        }
    }
    // Each timer leaves the heap on destruction.
    timers.clear();
    EXPECT_EQ(alarm.armedTime, 0);
}

TEST_F(TimerTest, EqualFireTimesFireInSchedulingOrderAcrossTheCounterWrap) {
    // The five starts straddle the wrap to 0, so comparing the numbers with a plain less-than
    // would fire the later timers first.
    TimerBase::setHeapInsertionOrderForTesting(0xFFFFFFFEU);
    std::vector<int> order;
    std::vector<std::unique_ptr<TestTimer>> timers;
    for (int i = 0; i < 5; ++i)
        timers.push_back(
            std::make_unique<TestTimer>([&order, i](TestTimer&) { order.push_back(i); }));
    // Scheduled out of position order, so the heap has to do the ordering.
    for (int i : {0, 1, 2, 3, 4})
        timers[i]->start(1, 0);
    setCurrentTimeOverride(1001);
    runPass();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(TimerTest, RestartingAtTheSameFireTimeKeepsTheOrder) {
    std::vector<char> order;
    TestTimer a([&](TestTimer&) { order.push_back('a'); });
    TestTimer b([&](TestTimer&) { order.push_back('b'); });
    a.start(1, 0);
    b.start(1, 0);
    int arms = alarm.armCount;
    a.start(1, 0); // same fire time: nothing changes, not even the order
    EXPECT_EQ(alarm.armCount, arms);
    setCurrentTimeOverride(1001);
    runPass();
    EXPECT_EQ(order, (std::vector<char>{'a', 'b'}));
}

TEST_F(TimerTest, SettingTheStoredTimeTakesACollectedTimerOutOfThePass) {
    TestTimer b;
    TestTimer a([&](TestTimer&) {
        EXPECT_TRUE(b.isActive()); // collected, its turn not yet come
        EXPECT_EQ(b.nextFireTime(), 0);
        // The stored time is 0 already, yet setting it must still take the timer out of the
        // running pass instead of returning early as for an unchanged time.
        b.setNextFireTime(0);
        EXPECT_FALSE(b.isActive());
    });
    a.start(0, 0);
    b.start(0, 0);
    runPass();
    EXPECT_EQ(a.fireCount, 1);
    EXPECT_EQ(b.fireCount, 0);
}

TEST_F(TimerTest, ATimerStoppedOrDeletedByAnEarlierOneDoesNotFire) {
    auto deleted =
        std::make_unique<TestTimer>([](TestTimer&) { ADD_FAILURE() << "deleted timer fired"; });
    TestTimer stopped;
    TestTimer survivor;
    TestTimer first([&](TestTimer&) {
        stopped.stop();
        deleted.reset(); // memory checkers catch any later touch
    });
    // All four are due at 1000, so the scheduling order puts this one ahead of the two it removes.
    // The survivor, last in line, shows that the pass carries on past them.
    first.start(0, 0);
    stopped.start(0, 0);
    deleted->start(0, 0);
    survivor.start(0, 0);
    runPass();
    EXPECT_EQ(first.fireCount, 1);
    EXPECT_EQ(stopped.fireCount, 0);
    EXPECT_FALSE(stopped.isActive());
    EXPECT_EQ(survivor.fireCount, 1);
}

namespace {

// Must be created with new, since firing deletes it. The flag is a reference and has to outlive
// the timer.
class SelfDeletingTimer : public TimerBase {
public:
    explicit SelfDeletingTimer(bool& deleted) : m_deleted(deleted) {}
    ~SelfDeletingTimer() override { m_deleted = true; }

private:
    void fired() override { delete this; }
    bool& m_deleted;
};

} // namespace

TEST_F(TimerTest, ATimerMayStopOrDeleteItselfWhileFiring) {
    // With an interval of 1 the timer would be scheduled again by the pass; stop() from inside its
    // callback has to win over that.
    TestTimer repeating([](TestTimer& self) { self.stop(); });
    repeating.start(0, 1);
    bool deleted = false;
    (new SelfDeletingTimer(deleted))->start(0, 1);
    TestTimer after;
    after.start(0, 0);
    runPass();
    EXPECT_EQ(repeating.fireCount, 1);
    EXPECT_FALSE(repeating.isActive());
    EXPECT_TRUE(deleted);
    EXPECT_EQ(after.fireCount, 1);
}

TEST_F(TimerTest, RepeatingTimersRescheduleFromThePassTime) {
    setCurrentTimeOverride(9.0);
    TestTimer timer;
    timer.startRepeating(0.5);
    EXPECT_DOUBLE_EQ(timer.nextFireTime(), 9.5);
    // A late pass fires it once, not once per missed interval.
    setCurrentTimeOverride(10.2);
    // At 10.2 the times 9.5 and 10.0 have both gone by. The timer fires once and its next time is
    // 10.2 + 0.5 = 10.7, not 10.5.
    runPass();
    EXPECT_EQ(timer.fireCount, 1);
    EXPECT_DOUBLE_EQ(timer.nextFireTime(), 10.7);
    EXPECT_DOUBLE_EQ(timer.repeatInterval(), 0.5);
    EXPECT_DOUBLE_EQ(alarm.armedTime, 10.7);
    // The clock has not moved, so this pass finds nothing due.
    runPass();
    EXPECT_EQ(timer.fireCount, 1);
    timer.stop();
}

TEST_F(TimerTest, NextFireIntervalNeverGoesNegative) {
    TestTimer timer;
    timer.startOneShot(2);
    EXPECT_DOUBLE_EQ(timer.nextFireInterval(), 2);
    setCurrentTimeOverride(1001.5);
    EXPECT_DOUBLE_EQ(timer.nextFireInterval(), 0.5);
    setCurrentTimeOverride(1005);
    // The fire time 1002 lies 3 seconds back; the interval is reported as 0 and not as -3.
    EXPECT_EQ(timer.nextFireInterval(), 0);
    timer.stop();
}

TEST_F(TimerTest, TheAlarmFollowsTheFirstTimer) {
    TestTimer late;
    TestTimer early;
    late.start(5, 0);
    EXPECT_EQ(alarm.armedTime, 1005);
    early.start(2, 0);
    EXPECT_EQ(alarm.armedTime, 1002);
    int arms = alarm.armCount;
    late.start(7, 0); // not first before or after: the alarm is left alone
    EXPECT_EQ(alarm.armCount, arms);
    early.start(9, 0); // the first moves behind: the alarm follows the new first
    EXPECT_EQ(alarm.armedTime, 1007);
    late.stop();
    EXPECT_EQ(alarm.armedTime, 1009);
    early.stop();
    EXPECT_EQ(alarm.armedTime, 0);
}

TEST_F(TimerTest, APassThatFindsNothingDueStillRearms) {
    TestTimer timer;
    timer.start(3, 0);
    // Imitates an alarm that went off early, at 1000 for a timer due at 1003. Unless the pass arms
    // it again, nothing would wake the timer.
    alarm.armedTime = 0;
    runPass();
    EXPECT_EQ(timer.fireCount, 0);
    EXPECT_EQ(alarm.armedTime, 1003);
    timer.stop();
}

TEST_F(TimerTest, APassDoesNotReenterAndKeepsTheAlarmStopped) {
    std::vector<char> order;
    TestTimer later;
    TestTimer earlier;
    TestTimer second([&](TestTimer&) { order.push_back('b'); });
    TestTimer first([&](TestTimer&) {
        order.push_back('a');
        runPass();           // a nested pass returns at once
        earlier.start(5, 0); // a new first timer while firing: the alarm is stopped, not armed
        EXPECT_EQ(alarm.armedTime, 0);
    });
    first.start(0, 0);
    second.start(0, 0);
    later.start(10, 0);
    runPass();
    EXPECT_EQ(order, (std::vector<char>{'a', 'b'}));
    // The end of the pass arms the alarm for the first timer left: the one started during firing,
    // at 1005, ahead of 1010.
    EXPECT_EQ(alarm.armedTime, 1005);
    earlier.stop();
    later.stop();
}

TEST_F(TimerTest, ANestedEventLoopCutsThePassShort) {
    TestTimer second;
    TestTimer first([](TestTimer&) { TimerBase::fireTimersInNestedEventLoop(); });
    first.start(0, 0);
    // Due along with the first, so it is already collected when the nested loop is announced.
    second.start(0, 0);
    runPass();
    EXPECT_EQ(first.fireCount, 1);
    // Collected but cut off: unscheduled, out of the heap.
    EXPECT_EQ(second.fireCount, 0);
    EXPECT_FALSE(second.isActive());
    // A later pass doesn't bring it back; it would have to be started again.
    runPass();
    EXPECT_EQ(second.fireCount, 0);
}

namespace {

struct TimerOwner {
    void timerFired(Timer<TimerOwner>* timer) {
        ++fired;
        seen = timer;
    }
    int fired = 0;
    Timer<TimerOwner>* seen = nullptr;
};

} // namespace

TEST_F(TimerTest, TimerCallsItsOwnersMemberFunction) {
    TimerOwner owner;
    Timer<TimerOwner> timer(&owner, &TimerOwner::timerFired);
    timer.startOneShot(0);
    runPass();
    EXPECT_EQ(owner.fired, 1);
    // The timer passes itself to the member function, so one function can serve several timers and
    // tell them apart.
    EXPECT_EQ(owner.seen, &timer);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(TimerTest, EachPendingAlarmRunsOnePass) {
    // Built on this (main) thread, the holder registered the pass function and the handler.
    while (sharedTimerAlarmPending())
        fireTimerIfNeeded();
    // Starts itself again with no delay, so there is a due timer for each pass and fireCount
    // equals the number of passes run.
    TestTimer timer([](TestTimer& self) { self.startOneShot(0); });
    timer.startOneShot(0);
    // raise() returns only after the handler has run, so the three signals are counted one by one
    // and don't merge into one.
    for (int i = 0; i < 3; ++i)
        raise(SIGALRM);
    for (int call = 1; call <= 3; ++call) {
        fireTimerIfNeeded();
        EXPECT_EQ(timer.fireCount, call);
    }
    // The timer is due again, but with no alarm pending the call runs no pass.
    fireTimerIfNeeded();
    EXPECT_EQ(timer.fireCount, 3);
    EXPECT_FALSE(sharedTimerAlarmPending());
    timer.stop();
}
