#include "platform/SharedTimer.h"

#include "core/platform/EventLoop.h"
#include "platform/ThreadGlobalData.h"
#include "platform/ThreadTimers.h"
#include "platform/Timer.h"
#include "zarn/CurrentTime.h"
#include "zarn/MainThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <ctime>
#include <limits>
#include <pthread.h>
#include <sys/time.h>
#include <thread>

using namespace Tessaron;

namespace {

itimerval armedAlarm() {
    itimerval value;
    EXPECT_EQ(getitimer(ITIMER_REAL, &value), 0);
    return value;
}

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

sigset_t alarmSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGALRM);
    return set;
}

// Holds SIGALRM pending on this thread, so a test can take it with sigtimedwait and the
// handler never sees it.
class AlarmHeld {
public:
    AlarmHeld() {
        sigset_t set = alarmSet();
        pthread_sigmask(SIG_BLOCK, &set, &m_previous);
    }
    ~AlarmHeld() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }

    // The limit only keeps a broken alarm from hanging the run.
    static bool arrives() {
        sigset_t set = alarmSet();
        timespec limit{30, 0};
        return sigtimedwait(&set, nullptr, &limit) == SIGALRM;
    }

private:
    sigset_t m_previous;
};

struct Counter {
    void fire(Timer<Counter>*) { ++count; }
    int count = 0;
};

// The real alarm of the main thread, on a pinned clock. Delays are real time from the pinned
// instant, and no test waits on a real clock for its result.
class SharedTimerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(threadTimers().timerHeap().isEmpty());
        setCurrentTimeOverride(now);
    }

    void TearDown() override {
        stopSharedTimer();
        while (sharedTimerAlarmPending())
            fireTimerIfNeeded();
        clearCurrentTimeOverride();
    }

    static ThreadTimers& threadTimers() { return threadGlobalData().threadTimers(); }

    double now = 5000;
};

} // namespace

TEST_F(SharedTimerTest, ArmsAOneShotAlarmForTheDelay) {
    setSharedTimerFireTime(now + 2.5);
    itimerval value = armedAlarm();
    EXPECT_EQ(seconds(value.it_interval), 0);
    EXPECT_LE(seconds(value.it_value), 2.5);
    EXPECT_GT(seconds(value.it_value), 1.5);

    stopSharedTimer();
    value = armedAlarm();
    EXPECT_EQ(seconds(value.it_value), 0);
    EXPECT_EQ(seconds(value.it_interval), 0);
}

TEST_F(SharedTimerTest, PastAndTinyDelaysArmTheShortestAlarm) {
    for (double fireTime : {now - 10, now, now + 0.3e-6}) {
        AlarmHeld held;
        setSharedTimerFireTime(fireTime);
        // 1 µs, or already gone off: never disarmed by a zero value.
        EXPECT_LE(seconds(armedAlarm().it_value), 1e-6) << fireTime - now;
        EXPECT_TRUE(AlarmHeld::arrives()) << fireTime - now;
    }
}

TEST_F(SharedTimerTest, HugeInfiniteAndUndefinedDelaysAreClamped) {
    const double infinity = std::numeric_limits<double>::infinity();
    for (double fireTime : {now + 1e12, infinity, std::nan("")}) {
        setSharedTimerFireTime(fireTime);
        itimerval value = armedAlarm();
        EXPECT_GE(value.it_value.tv_sec, 2147483000) << fireTime;
        EXPECT_EQ(seconds(value.it_interval), 0);
    }
}

TEST_F(SharedTimerTest, StoppingTheLastTimerDisarmsAndTheHandlerStays) {
    struct sigaction before;
    ASSERT_EQ(sigaction(SIGALRM, nullptr, &before), 0);
    EXPECT_NE(before.sa_handler, SIG_DFL);
    EXPECT_NE(before.sa_handler, SIG_IGN);
    EXPECT_TRUE(before.sa_flags & SA_RESTART);
    EXPECT_FALSE(before.sa_flags & SA_SIGINFO);

    Counter counter;
    Timer<Counter> timer(&counter, &Counter::fire);
    timer.startOneShot(100);
    EXPECT_GT(seconds(armedAlarm().it_value), 99);
    timer.stop();
    EXPECT_EQ(seconds(armedAlarm().it_value), 0);
    timer.startOneShot(50);
    double armed = seconds(armedAlarm().it_value);
    EXPECT_GT(armed, 49);
    EXPECT_LE(armed, 50);
    timer.stop();

    struct sigaction after;
    ASSERT_EQ(sigaction(SIGALRM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(SharedTimerTest, EventLoopRunsDueTimersAndQueuedCalls) {
    Counter counter;
    Timer<Counter> timer(&counter, &Counter::fire);
    timer.startOneShot(0);
    bool called = false;
    callOnMainThread([](void* flag) { *static_cast<bool*>(flag) = true; }, &called);
    while (!counter.count)
        EventLoop::cycle();
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(called);

    // A repeating timer, with the pinned clock moved on before each wait.
    timer.startRepeating(0.01);
    for (int fired = 1; fired <= 3; ++fired) {
        setCurrentTimeOverride(now += 0.01);
        while (counter.count == fired)
            EventLoop::cycle();
        EXPECT_EQ(counter.count, fired + 1);
    }
    timer.stop();
}

TEST_F(SharedTimerTest, EventLoopTakesAnAlarmAlreadyCountedWithoutWaiting) {
    Counter counter;
    Timer<Counter> timer(&counter, &Counter::fire);
    {
        // The real alarm the timer arms is taken here and never counted.
        AlarmHeld held;
        timer.startOneShot(0);
        EXPECT_TRUE(AlarmHeld::arrives());
    }
    // Counted before the loop runs: its turn must not wait for another one.
    raise(SIGALRM);
    ASSERT_TRUE(sharedTimerAlarmPending());
    EventLoop::cycle();
    EXPECT_EQ(counter.count, 1);
    timer.stop();
}

TEST_F(SharedTimerTest, AlarmsTakenOnAnotherThreadAreCountedForTheMainThread) {
    std::thread other([] { pthread_kill(pthread_self(), SIGALRM); });
    other.join();
    EXPECT_TRUE(sharedTimerAlarmPending());
    fireTimerIfNeeded();
    EXPECT_FALSE(sharedTimerAlarmPending());
}

TEST_F(SharedTimerTest, EngineThreadsBlockTheAlarm) {
    bool blocked = false;
    std::thread engineThread([&blocked] {
        blockSharedTimerSignal();
        sigset_t mask;
        pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        blocked = sigismember(&mask, SIGALRM);
    });
    engineThread.join();
    EXPECT_TRUE(blocked);
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    EXPECT_FALSE(sigismember(&mask, SIGALRM)) << "the main thread keeps taking the alarm";
}
