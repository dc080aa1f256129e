// Interning: AtomicString::add on texts already registered (hits) and on new texts that are
// released again (misses, so each add is paired with the removal its last release makes),
// beside the same find-or-insert on std::unordered_set<std::u16string>.
// Timers: 10^5 timers started, all rescheduled, half stopped, then one firing pass of the
// rest, beside a std::priority_queue of (time, order) entries with lazy deletion.
#include "platform/SharedTimer.h"
#include "platform/ThreadGlobalData.h"
#include "platform/ThreadTimers.h"
#include "platform/Timer.h"
#include "platform/text/AtomicString.h"
#include "zarn/CurrentTime.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

using namespace Tessaron;

namespace {

// Each add walks the texts by i++ % textCount. 4096 is a power of two, so the cycle stays even if
// the size_t counter wraps.
constexpr size_t textCount = 4096;

// Identifier-like texts: a serial number, then 4 to 20 letters.
std::vector<std::u16string> makeTexts(unsigned seed) {
    // A fixed seed gives the same texts on each call, so the AtomicString row and the std row with
    // the same seed see identical input. No two texts of one call are equal: the digits of the
    // serial end at the first letter, so serial 1 and serial 12 cannot produce the same string.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> length(4, 20);
    std::vector<std::u16string> texts(textCount);
    for (size_t i = 0; i < textCount; ++i) {
        std::string serial = std::to_string(i);
        texts[i].assign(1, u't');
        texts[i].append(serial.begin(), serial.end());
        for (int n = length(random); n > 0; --n)
            texts[i] += static_cast<char16_t>(letter(random));
    }
    return texts;
}

const UChar* units(const std::u16string& text) {
    return reinterpret_cast<const UChar*>(text.data());
}

// The is_transparent tag here and the one in std::equal_to<> together let find() take a
// u16string_view directly. Without both, a lookup would first have to build a std::u16string and
// the hit row would measure that allocation too.
struct U16Hash {
    using is_transparent = void;
    size_t operator()(std::u16string_view text) const {
        return std::hash<std::u16string_view>()(text);
    }
};
using U16Set = std::unordered_set<std::u16string, U16Hash, std::equal_to<>>;

void AtomAddHit(benchmark::State& state) {
    const auto texts = makeTexts(1);
    // Holds a reference to each text for the whole run. Without it the entries could be released
    // before the loop, and the adds would no longer be hits.
    std::vector<AtomicString> kept;
    for (const auto& text : texts)
        kept.push_back(AtomicString(units(text), static_cast<int>(text.size())));
    size_t i = 0;
    for (auto _ : state) {
        const auto& text = texts[i++ % textCount];
        benchmark::DoNotOptimize(AtomicString::add(units(text), static_cast<int>(text.size())));
    }
}

void StdSetInternHit(benchmark::State& state) {
    const auto texts = makeTexts(1);
    U16Set set(texts.begin(), texts.end());
    size_t i = 0;
    for (auto _ : state) {
        std::u16string_view text = texts[i++ % textCount];
        auto it = set.find(text);
        // Not taken here, since the set was filled from the same texts; it stays so that the timed
        // code is the full find-or-insert.
        if (it == set.end())
            it = set.emplace(text).first;
        benchmark::DoNotOptimize(&*it);
    }
}

void AtomAddMissAndRelease(benchmark::State& state) {
    const auto texts = makeTexts(2);
    std::vector<AtomicString> atoms;
    // Reserved up front so that growth of the vector is not charged to interning.
    atoms.reserve(textCount);
    for (auto _ : state) {
        for (const auto& text : texts)
            atoms.push_back(AtomicString(units(text), static_cast<int>(text.size())));
        // Drops the 4096 references together, so the next pass finds none of the texts registered
        // and misses again.
        atoms.clear();
    }
    // One iteration handles 4096 texts, so the rate is per text and compares with the
    // std::unordered_set row.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(textCount));
}

void StdSetInternMissAndErase(benchmark::State& state) {
    const auto texts = makeTexts(2);
    U16Set set;
    std::vector<U16Set::iterator> interned;
    interned.reserve(textCount);
    for (auto _ : state) {
        for (const auto& text : texts) {
            std::u16string_view view = text;
            auto it = set.find(view);
            if (it == set.end())
                it = set.emplace(view).first;
            interned.push_back(it);
        }
        for (auto it : interned)
            set.erase(it);
        interned.clear();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(textCount));
}

constexpr int timerCount = 100000;

// Measures the heap alone: the real alarm would add a system call whenever the first timer
// changes.
class QuietSharedTimer : public SharedTimer {
public:
    void setFiredFunction(void (*)()) override {}
    void setFireTime(double) override {}
    void stop() override {}
};

// The counter must be set before the timer can fire, because fired() dereferences it unchecked.
class CountingTimer : public TimerBase {
public:
    int64_t* counter = nullptr;

private:
    void fired() override { ++*counter; }
};

std::vector<double> makeDelays(unsigned seed) {
    // 401 possible delays for 100000 timers put about 250 on each value, so the tie-break between
    // equal times gets real work. Seeds 3 and 4 are used by both schedulers, which gives them the
    // same schedule.
    std::mt19937 random(seed);
    // Quarter seconds up to 100 s, so equal fire times are common.
    std::uniform_int_distribution<int> quarters(0, 400);
    std::vector<double> delays(timerCount);
    for (double& delay : delays)
        delay = quarters(random) / 4.0;
    return delays;
}

void TimerHeapSchedule(benchmark::State& state) {
    const auto first = makeDelays(3);
    const auto second = makeDelays(4);
    QuietSharedTimer quiet;
    ThreadTimers& timers = threadGlobalData().threadTimers();
    // The previous shared timer is remembered because quiet lives on this stack frame and must be
    // replaced before the function returns.
    SharedTimer* previous = timers.sharedTimer();
    timers.setSharedTimer(&quiet);
    auto pool = std::make_unique<CountingTimer[]>(timerCount);
    int64_t fired = 0;
    for (int i = 0; i < timerCount; ++i)
        pool[i].counter = &fired;

    for (auto _ : state) {
        // Puts the clock back to 1000 for each iteration; the firing step below leaves it at 1101.
        setCurrentTimeOverride(1000);
        for (int i = 0; i < timerCount; ++i)
            pool[i].start(first[i], 0);
        for (int i = 0; i < timerCount; ++i)
            pool[i].start(second[i], 0);
        for (int i = 0; i < timerCount; i += 2)
            pool[i].stop();
        // The longest delay is 100 s, so the latest fire time is 1100 and at 1101 the 50000 timers
        // that were not stopped are due. QuietSharedTimer never calls back, so the firing pass has
        // to be started by hand.
        setCurrentTimeOverride(1000 + 101);
        ThreadTimers::sharedTimerFired();
    }
    benchmark::DoNotOptimize(fired);
    // The timers are destroyed while the quiet shared timer is still installed and the clock still
    // overridden; both are put back afterwards.
    pool.reset();
    timers.setSharedTimer(previous);
    clearCurrentTimeOverride();
    // Items are timers, not operations: one item covers two starts and either a stop or a firing.
    state.SetItemsProcessed(int64_t(state.iterations()) * timerCount);
}

void PriorityQueueSchedule(benchmark::State& state) {
    const auto first = makeDelays(3);
    const auto second = makeDelays(4);
    struct Entry {
        double time;
        uint32_t order;
        int id;
        // std::priority_queue puts the greatest entry on top, so the later time counts as less and
        // the earliest comes out first. Equal times go by order, compared by unsigned difference:
        // order 7 against 3 gives 4, so 7 is less and 3 comes out first. The difference also
        // survives wrapping, as 2 - 0xFFFFFFFF is 3. Orders within one queue are distinct.
        bool operator<(const Entry& other) const {
            if (time != other.time)
                return time > other.time;
            return order - other.order <= 0x7FFFFFFEU;
        }
    };
    // The current (time, order) of each timer; an entry that does not match is stale.
    std::vector<Entry> current(timerCount);
    int64_t fired = 0;

    for (auto _ : state) {
        std::priority_queue<Entry> queue;
        uint32_t order = 0;
        double now = 1000;
        // Nothing is removed from the queue on a reschedule or stop. Overwriting current[id] with
        // a new order makes the older entry stale. Time 0 means stopped and pushes nothing; real
        // times start at 1000, so they cannot be mistaken for it.
        auto schedule = [&](int id, double time) {
            current[id] = {time, order++, id};
            if (time)
                queue.push(current[id]);
        };
        for (int i = 0; i < timerCount; ++i)
            schedule(i, now + first[i]);
        for (int i = 0; i < timerCount; ++i)
            schedule(i, now + second[i]);
        for (int i = 0; i < timerCount; i += 2)
            schedule(i, 0);
        now += 101;
        std::vector<int> due;
        // The queue holds 200000 entries here, of which 50000 are live. Timer 1, for example, has
        // entries with orders 1 and 100001; the first fails the order check and is skipped, even
        // if both delays happen to be equal.
        while (!queue.empty() && queue.top().time <= now) {
            Entry e = queue.top();
            queue.pop();
            const Entry& c = current[e.id];
            if (c.time != e.time || c.order != e.order)
                continue;
            current[e.id].time = 0;
            due.push_back(e.id);
        }
        fired += static_cast<int64_t>(due.size());
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(int64_t(state.iterations()) * timerCount);
}

} // namespace

BENCHMARK(AtomAddHit);
BENCHMARK(StdSetInternHit);
BENCHMARK(AtomAddMissAndRelease);
BENCHMARK(StdSetInternMissAndErase);
BENCHMARK(TimerHeapSchedule)->Unit(benchmark::kMillisecond);
BENCHMARK(PriorityQueueSchedule)->Unit(benchmark::kMillisecond);
