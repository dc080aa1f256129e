/*
 * Checks the locking, atomic counter and timed wait primitives by running them on real threads and
 * comparing the outcome after every thread is joined. The joins matter: they order the workers'
 * writes before the final reads of plain variables such as the counters. Timed waits return false
 * once the deadline has passed and true when woken, so callers loop on a predicate or on that
 * result. Deadlines are absolute times on the clock that currentTime() reads.
 */
#include "zarn/Threading.h"
#include "zarn/CurrentTime.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

namespace {

TEST(ThreadingTest, MutexSerialisesPlainIncrements) {
    Mutex mutex;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                MutexLocker locker(mutex);
                ++counter;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 80000);
}

TEST(ThreadingTest, TryLockFailsWhileAnotherThreadHoldsTheLock) {
    Mutex mutex;
    mutex.lock();
    // Starts as true so that the first false can only come from tryLock() itself.
    bool tookIt = true;
    std::thread([&] { tookIt = mutex.tryLock(); }).join();
    EXPECT_FALSE(tookIt);
    mutex.unlock();
    std::thread([&] {
        tookIt = mutex.tryLock();
        // The thread that took the lock has to release it, since ownership belongs to the thread.
        if (tookIt)
            mutex.unlock();
    }).join();
    EXPECT_TRUE(tookIt);
}

TEST(ThreadingTest, AtomicIncrementAndDecrementReturnTheNewValue) {
    int volatile value = 5;
    EXPECT_EQ(atomicIncrement(&value), 6);
    EXPECT_EQ(atomicDecrement(&value), 5);

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Threads 0 and 2 add while 1 and 3 subtract, 100000 steps each way, so the total returns
        // to 5 unless an update is lost. The direction is captured by value because t changes
        // while the threads run.
        threads.emplace_back([&value, up = t % 2 == 0] {
            for (int i = 0; i < 50000; ++i)
                up ? atomicIncrement(&value) : atomicDecrement(&value);
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(value, 5);
}

TEST(ThreadingTest, TimedWaitTimesOut) {
    Mutex mutex;
    ThreadCondition condition;
    MutexLocker locker(mutex);
    // A deadline in the past, now, or not a number gives up at once.
    EXPECT_FALSE(condition.timedWait(mutex, currentTime() - 10));
    EXPECT_FALSE(condition.timedWait(mutex, 0));
    EXPECT_FALSE(condition.timedWait(mutex, std::numeric_limits<double>::quiet_NaN()));
    // A near deadline with nobody signalling expires; spurious wake-ups are allowed, so retry
    // until the deadline reports itself.
    double deadline = currentTime() + 0.02;
    bool woke = true;
    for (int i = 0; i < 100 && woke; ++i)
        woke = condition.timedWait(mutex, deadline);
    EXPECT_FALSE(woke);
}

TEST(ThreadingTest, TimedWaitDeadlineIsOnThePinnedClock) {
    // A test that pins the clock far from the wall clock still gets its short timeout.
    setCurrentTimeOverride(1000.0);
    Mutex mutex;
    ThreadCondition condition;
    {
        MutexLocker locker(mutex);
        EXPECT_FALSE(condition.timedWait(mutex, 999.0));
        bool woke = true;
        for (int i = 0; i < 100 && woke; ++i)
            woke = condition.timedWait(mutex, 1000.02);
        EXPECT_FALSE(woke);
    }
    clearCurrentTimeOverride();
}

// A waiter with a deadline too far to represent (or infinity) waits until signalled.
TEST(ThreadingTest, SignalWakesTimedAndUntimedWaiters) {
    for (double deadline : {std::numeric_limits<double>::infinity(), 1e300, currentTime() + 3600}) {
        Mutex mutex;
        ThreadCondition condition;
        bool ready = false;
        std::thread signaller([&] {
            MutexLocker locker(mutex);
            ready = true;
            condition.signal();
        });
        {
            MutexLocker locker(mutex);
            // If the signaller ran first, ready is already true and no wait happens. Otherwise the
            // wait releases the mutex so that the signaller can set it.
            while (!ready)
                EXPECT_TRUE(condition.timedWait(mutex, deadline)) << deadline;
        }
        signaller.join();
    }

    Mutex mutex;
    ThreadCondition condition;
    int woken = 0;
    bool go = false;
    std::vector<std::thread> waiters;
    for (int t = 0; t < 3; ++t) {
        waiters.emplace_back([&] {
            MutexLocker locker(mutex);
            while (!go)
                condition.wait(mutex);
            ++woken;
        });
    }
    {
        // This lock must be released before the joins, because each waiter needs the mutex to
        // leave its wait. Late starters find go already set.
        MutexLocker locker(mutex);
        go = true;
        condition.broadcast();
    }
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(woken, 3);
}

} // namespace
