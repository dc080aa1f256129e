// The plugin call scheduler: one main-thread request per batch, order per instance, dropped
// calls of unknown and unregistered instances, calls scheduled during a dispatch, and several
// threads scheduling while the main thread dispatches (also run under ThreadSanitizer).
#include "loader/plugins/PluginMainThreadScheduler.h"

#include "zarn/MainThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace Tessaron;

namespace {

PluginMainThreadScheduler& scheduler() {
    return PluginMainThreadScheduler::scheduler();
}

// A call that runs a test's closure; the closure outlives the dispatch.
void runClosure(void* closure) {
    (*static_cast<std::function<void()>*>(closure))();
}

class PluginSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        initializeMainThread();
        drain();
    }

    // Everything queued for the main thread so far, and what those calls queue in turn. A
    // drain may stop after its time slice, so it is repeated until a marker of ours has run.
    static void drain() {
        bool done = false;
        callOnMainThread([](void* flag) { *static_cast<bool*>(flag) = true; }, &done);
        while (!done)
            dispatchFunctionsFromMainThread();
    }

    NPP_t instanceA{}, instanceB{};
    NPP a = &instanceA;
    NPP b = &instanceB;
    std::vector<int> ran;
};

TEST_F(PluginSchedulerTest, CallsFromAWorkerMakeOneRequestAndRunInOrder) {
    scheduler().registerPlugin(a);
    std::vector<std::string> order;
    std::function<void()> late = [&] { order.push_back("late"); };
    std::function<void()> calls[3] = {
        [&] {
            order.push_back("1");
            // Queued behind a second request of its own. Were there a second request for the
            // first three calls, it would run this one before the marker below.
            scheduler().scheduleCall(a, runClosure, &late);
        },
        [&] { order.push_back("2"); },
        [&] { order.push_back("3"); },
    };
    std::thread worker([&] {
        for (auto& call : calls)
            scheduler().scheduleCall(a, runClosure, &call);
    });
    worker.join();
    callOnMainThread(
        [](void* list) { static_cast<std::vector<std::string>*>(list)->push_back("marker"); },
        &order);
    drain();
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3", "marker", "late"}));
    scheduler().unregisterPlugin(a);
}

TEST_F(PluginSchedulerTest, UnknownAndReregisteredInstancesLoseTheirCalls) {
    std::function<void()> call = [&] { ran.push_back(1); };
    scheduler().scheduleCall(a, runClosure, &call); // never registered
    drain();
    EXPECT_TRUE(ran.empty());

    scheduler().registerPlugin(a);
    scheduler().scheduleCall(a, runClosure, &call);
    scheduler().registerPlugin(a); // again: the queued call goes
    drain();
    EXPECT_TRUE(ran.empty());

    scheduler().scheduleCall(a, runClosure, &call);
    scheduler().unregisterPlugin(a);
    drain();
    EXPECT_TRUE(ran.empty());
}

TEST_F(PluginSchedulerTest, AnInstanceUnregisteredByItsOwnCallLosesTheRest) {
    scheduler().registerPlugin(a);
    scheduler().registerPlugin(b);
    std::function<void()> first = [&] {
        ran.push_back(1);
        scheduler().unregisterPlugin(a);
    };
    std::function<void()> second = [&] { ran.push_back(2); };
    std::function<void()> other = [&] { ran.push_back(3); };
    scheduler().scheduleCall(a, runClosure, &first);
    scheduler().scheduleCall(b, runClosure, &other);
    scheduler().scheduleCall(a, runClosure, &second);
    scheduler().scheduleCall(b, runClosure, &other);
    drain();
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 3}));
    scheduler().unregisterPlugin(b);
}

// Each of two instances has one call that unregisters the other, both in one batch: whichever
// the table puts first runs, and the other's call, whose instance is gone by then, does not.
// Pairs of several instances give both table orders.
TEST_F(PluginSchedulerTest, AnInstanceUnregisteredByAnotherInstancesCallLosesItsCalls) {
    NPP_t instances[6] = {};
    struct Context {
        NPP self;
        NPP other;
        std::vector<NPP>* ran;
    };
    auto call = [](void* data) {
        auto* context = static_cast<Context*>(data);
        context->ran->push_back(context->self);
        scheduler().unregisterPlugin(context->other);
    };
    std::vector<NPP> firsts;
    for (NPP_t& x : instances) {
        for (NPP_t& y : instances) {
            if (&x == &y)
                continue;
            std::vector<NPP> ranHere;
            Context contexts[2] = {{&x, &y, &ranHere}, {&y, &x, &ranHere}};
            scheduler().registerPlugin(&x);
            scheduler().registerPlugin(&y);
            scheduler().scheduleCall(&x, call, &contexts[0]);
            scheduler().scheduleCall(&y, call, &contexts[1]);
            drain();
            ASSERT_EQ(ranHere.size(), 1u) << "pair " << &x - instances << ", " << &y - instances;
            firsts.push_back(ranHere[0] == &x ? &x : nullptr);
            scheduler().unregisterPlugin(&x);
            scheduler().unregisterPlugin(&y);
        }
    }
    // Both orders occurred: in some pairs the first scheduled ran, in others the second.
    EXPECT_NE(std::count(firsts.begin(), firsts.end(), nullptr), 0);
    EXPECT_NE(std::count(firsts.begin(), firsts.end(), nullptr),
              static_cast<std::ptrdiff_t>(firsts.size()));
}

TEST_F(PluginSchedulerTest, ACallScheduledByACallWaitsForTheNextDispatch) {
    scheduler().registerPlugin(a);
    std::function<void()> inner = [&] { ran.push_back(2); };
    std::function<void()> outer = [&] {
        ran.push_back(1);
        scheduler().scheduleCall(a, runClosure, &inner);
    };
    scheduler().scheduleCall(a, runClosure, &outer);
    scheduler().dispatchCalls();
    EXPECT_EQ(ran, std::vector<int>{1});
    scheduler().dispatchCalls();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    drain(); // the requests still queued find nothing to run
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    scheduler().unregisterPlugin(a);
}

// Four threads schedule numbered calls for three instances while the main thread dispatches and
// unregisters one of them. Each instance's calls of one thread run in the order
// they were scheduled, and no call runs for an instance while it is unregistered.
TEST_F(PluginSchedulerTest, ThreadsScheduleWhileTheMainThreadDispatches) {
    constexpr int threads = 4;
    constexpr int callsPerThread = 3000;
    NPP_t instances[3] = {};
    struct Record {
        NPP npp;
        int thread;
        int sequence;
    };
    struct Context {
        std::vector<Record>* records;
        Record record;
    };
    std::vector<Record> records;
    bool middleUnregistered = false;
    for (auto& instance : instances)
        scheduler().registerPlugin(&instance);

    std::vector<std::vector<Context>> contexts(threads);
    for (int t = 0; t < threads; ++t) {
        contexts[t].reserve(callsPerThread);
        for (int i = 0; i < callsPerThread; ++i)
            contexts[t].push_back({&records, {&instances[i % 3], t, i}});
    }
    auto record = [](void* data) {
        auto* context = static_cast<Context*>(data);
        EXPECT_TRUE(isMainThread());
        context->records->push_back(context->record);
    };

    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (auto& context : contexts[t])
                scheduler().scheduleCall(context.record.npp, record, &context);
            ++finished;
        });
    }
    size_t recordsBeforeUnregistering = 0;
    int turns = 0;
    while (finished.load() < threads) {
        dispatchFunctionsFromMainThread();
        if (++turns == 50) {
            scheduler().unregisterPlugin(&instances[1]);
            recordsBeforeUnregistering = records.size();
            middleUnregistered = true;
        }
        std::this_thread::yield();
    }
    for (auto& worker : workers)
        worker.join();
    drain();
    if (!middleUnregistered) {
        scheduler().unregisterPlugin(&instances[1]);
        recordsBeforeUnregistering = records.size();
    }

    int last[3][threads];
    for (auto& row : last)
        std::fill(std::begin(row), std::end(row), -1);
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        int instance = static_cast<int>(r.npp - instances);
        ASSERT_GT(r.sequence, last[instance][r.thread]);
        last[instance][r.thread] = r.sequence;
        if (instance == 1) {
            EXPECT_LT(i, recordsBeforeUnregistering);
        }
    }
    // The instances that stayed registered got every call.
    for (int t = 0; t < threads; ++t) {
        EXPECT_EQ(last[0][t], callsPerThread - 3);
        EXPECT_EQ(last[2][t], callsPerThread - 1);
    }
    scheduler().unregisterPlugin(&instances[0]);
    scheduler().unregisterPlugin(&instances[2]);
}

} // namespace
