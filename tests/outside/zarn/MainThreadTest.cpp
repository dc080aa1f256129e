#include "zarn/MainThread.h"
#include "zarn/CurrentTime.h"
#include "zarn/Threading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

class MainThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        initializeMainThread();
        drainUntil([] { return true; }); // nothing left over from an earlier test
    }

    // The event loop's part: drain until the condition holds. A drain may stop after its time
    // slice, so one call is not enough in general. The bound is time, not a number of turns:
    // under sanitizers on a busy machine the queueing threads may not even have started
    // after thousands of turns.
    template <typename Condition> static bool drainUntil(Condition done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (true) {
            dispatchFunctionsFromMainThread();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
    }
};

TEST_F(MainThreadTest, OnlyTheInitialisingThreadIsMain) {
    EXPECT_TRUE(isMainThread());
    initializeMainThread(); // again: changes nothing
    bool otherIsMain = true;
    std::thread([&] {
        otherIsMain = isMainThread();
        initializeMainThread(); // cannot move the main thread
    }).join();
    EXPECT_FALSE(otherIsMain);
    EXPECT_TRUE(isMainThread());
}

struct Record {
    int thread;
    int sequence;
    bool onMainThread;
};

struct Calls {
    Mutex mutex; // only to publish records to the checking code, never held across a call
    std::vector<Record> records;
};

struct Call {
    Calls* calls;
    int thread;
    int sequence;
};

void recordCall(void* context) {
    auto* call = static_cast<Call*>(context);
    MutexLocker locker(call->calls->mutex);
    call->calls->records.push_back({call->thread, call->sequence, isMainThread()});
}

TEST_F(MainThreadTest, CallsFromSeveralThreadsRunOnceInOrderOnTheMainThread) {
    constexpr int threadCount = 4;
    constexpr int callsPerThread = 500;
    Calls calls;
    std::vector<Call> contexts(threadCount * callsPerThread);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < callsPerThread; ++i) {
                Call& call = contexts[t * callsPerThread + i];
                call = {&calls, t, i};
                callOnMainThread(recordCall, &call);
            }
        });
    }
    // Drain while the threads are still queueing, as the event loop would.
    bool finished = drainUntil([&] {
        MutexLocker locker(calls.mutex);
        return calls.records.size() >= threadCount * callsPerThread;
    });
    for (auto& t : threads)
        t.join();
    dispatchFunctionsFromMainThread();
    ASSERT_TRUE(finished);

    ASSERT_EQ(calls.records.size(), static_cast<size_t>(threadCount * callsPerThread));
    std::vector<int> next(threadCount, 0);
    for (const Record& r : calls.records) {
        EXPECT_TRUE(r.onMainThread);
        // Each thread's calls arrive in the order it made them, each exactly once.
        EXPECT_EQ(r.sequence, next[r.thread]) << "thread " << r.thread;
        next[r.thread] = r.sequence + 1;
    }
}

void countCall(void* context) {
    ++*static_cast<int*>(context);
}

TEST_F(MainThreadTest, DrainingOffTheMainThreadRunsNothing) {
    int ran = 0;
    callOnMainThread(countCall, &ran);
#ifdef NDEBUG
    std::thread([] { dispatchFunctionsFromMainThread(); }).join();
#else
    // A programming error: debug builds stop at it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::thread([] { dispatchFunctionsFromMainThread(); }).join(), "ASSERTION FAILED");
#endif
    EXPECT_EQ(ran, 0);
    dispatchFunctionsFromMainThread();
    EXPECT_EQ(ran, 1);
}

struct Chain {
    std::vector<int> order;
    int remaining;
};

void chainLink(void* context);

void chainEnd(void* context) {
    static_cast<Chain*>(context)->order.push_back(-1);
}

// Queues further calls from inside a call; the queue's lock must not be held here.
void chainLink(void* context) {
    auto* chain = static_cast<Chain*>(context);
    chain->order.push_back(chain->remaining);
    if (chain->remaining-- > 0)
        callOnMainThread(chainLink, chain);
}

TEST_F(MainThreadTest, CallsQueuedDuringADrainRunInOrder) {
    Chain chain{{}, 3};
    callOnMainThread(chainLink, &chain);
    callOnMainThread(chainEnd, &chain);
    ASSERT_TRUE(drainUntil([&] { return chain.order.size() == 5; }));
    // The call queued first finishes before the ones its run queued behind it.
    EXPECT_EQ(chain.order, (std::vector<int>{3, -1, 2, 1, 0}));
}

struct CrossThread {
    Mutex mutex;
    ThreadCondition condition;
    bool queued = false;
    bool ranInner = false;
};

TEST_F(MainThreadTest, ACallMayWaitForAnotherThreadToQueue) {
    // While a call runs, another thread can queue: if the drain held the queue's lock the
    // helper would block and the wait below would run out.
    CrossThread state;
    bool helperQueued = false;
    callOnMainThread(
        [](void* context) {
            auto* s = static_cast<CrossThread*>(context);
            std::thread helper([s] {
                callOnMainThread([](void* c) { static_cast<CrossThread*>(c)->ranInner = true; }, s);
                MutexLocker locker(s->mutex);
                s->queued = true;
                s->condition.signal();
            });
            {
                MutexLocker locker(s->mutex);
                double deadline = currentTime() + 30;
                while (!s->queued && s->condition.timedWait(s->mutex, deadline)) {
                }
            }
            if (s->queued)
                helper.join();
            else
                helper.detach(); // blocked for good; the test fails below
        },
        &state);
    ASSERT_TRUE(drainUntil([&] { return state.ranInner || state.queued; }));
    {
        MutexLocker locker(state.mutex);
        helperQueued = state.queued;
    }
    ASSERT_TRUE(helperQueued) << "callOnMainThread blocked while a call was running";
    EXPECT_TRUE(drainUntil([&] { return state.ranInner; }));
}

} // namespace
