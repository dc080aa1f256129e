// Plugin calls queued by four threads while the main thread runs them: the engine's scheduler
// (per-instance queues, one main-thread request per batch, the instance looked up before each
// call) beside a std::mutex-guarded std::deque that the main thread swaps out and runs.

#include "loader/plugins/PluginMainThreadScheduler.h"
#include "zarn/MainThread.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using namespace Tessaron;

namespace {

constexpr int producers = 4;
constexpr int callsPerProducer = 20000;
constexpr int64_t callsPerRound = int64_t(producers) * callsPerProducer;

std::atomic<int64_t> s_ran{0};

void countCall(void*) {
    s_ran.fetch_add(1, std::memory_order_relaxed);
}

// Starts the producers, lets the main thread drain until every call ran, joins them.
template <typename Schedule, typename Drain>
void runRound(NPP_t* instances, Schedule schedule, Drain drain) {
    s_ran.store(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < producers; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < callsPerProducer; ++i)
                schedule(&instances[t], countCall, nullptr);
        });
    }
    while (s_ran.load(std::memory_order_relaxed) < callsPerRound)
        drain();
    for (auto& thread : threads)
        thread.join();
}

void Scheduler(benchmark::State& state) {
    initializeMainThread();
    PluginMainThreadScheduler& scheduler = PluginMainThreadScheduler::scheduler();
    NPP_t instances[producers] = {};
    for (auto& instance : instances)
        scheduler.registerPlugin(&instance);
    for (auto _ : state) {
        runRound(
            instances,
            [&](NPP npp, void (*function)(void*), void* data) {
                scheduler.scheduleCall(npp, function, data);
            },
            [] { dispatchFunctionsFromMainThread(); });
    }
    for (auto& instance : instances)
        scheduler.unregisterPlugin(&instance);
    state.SetItemsProcessed(state.iterations() * callsPerRound);
}

// The plain queue a port could write: one lock over one queue of calls.
class MutexDequeScheduler {
public:
    void scheduleCall(NPP npp, void (*function)(void*), void* data) {
        std::lock_guard<std::mutex> locker(m_mutex);
        m_calls.push_back({npp, function, data});
    }
    void dispatchCalls() {
        std::deque<Call> calls;
        {
            std::lock_guard<std::mutex> locker(m_mutex);
            calls.swap(m_calls);
        }
        for (const Call& call : calls)
            call.function(call.data);
    }

private:
    struct Call {
        NPP npp;
        void (*function)(void*);
        void* data;
    };
    std::mutex m_mutex;
    std::deque<Call> m_calls;
};

void MutexDeque(benchmark::State& state) {
    MutexDequeScheduler scheduler;
    NPP_t instances[producers] = {};
    for (auto _ : state) {
        runRound(
            instances,
            [&](NPP npp, void (*function)(void*), void* data) {
                scheduler.scheduleCall(npp, function, data);
            },
            [&] { scheduler.dispatchCalls(); });
    }
    state.SetItemsProcessed(state.iterations() * callsPerRound);
}

BENCHMARK(Scheduler)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MutexDeque)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
