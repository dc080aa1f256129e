// Hash sets and maps of the template library beside std::unordered_set/map and absl's flat
// tables, on the same keys in the same run: insert into an empty table, look up present keys
// (hit), look up absent keys (miss), remove every key. Vector append beside std::vector.
// Compare items_per_second of the rows that share a benchmark name and size.

#include "zarn/HashMap.h"
#include "zarn/HashSet.h"
#include "zarn/Vector.h"

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Keys never 0 or -1 (the template library's markers); pointer keys are the addresses of
// 16-byte objects, as a table of heap objects sees them.
template <typename Key> std::vector<Key> makeKeys(size_t count, uint32_t seed) {
    // The arena is a static local that is not resized, so the addresses handed out as pointer keys
    // stay valid between benchmarks. Each Key type has its own arena. The n drawn below stays
    // under 1 << 20, half the arena's length, so indexing with it is in range.
    static std::vector<std::max_align_t> arena(1 << 21);
    // The same seed gives the same sequence, so tables compared at one operation, key type and
    // size get identical keys in identical order.
    std::mt19937 random(seed);
    std::vector<Key> keys;
    std::unordered_set<uint32_t> seen;
    // Runs until count distinct values are found. There are 1048575 non-zero values below 1 << 20,
    // so a larger count would loop forever; the largest request here is 200000, from Lookup at
    // size 100000.
    while (keys.size() < count) {
        uint32_t n = random() % (1u << 20);
        if (!n || !seen.insert(n).second)
            continue;
        if constexpr (std::is_pointer_v<Key>)
            keys.push_back(reinterpret_cast<Key>(&arena[n]));
        else
            keys.push_back(static_cast<Key>(n));
    }
    return keys;
}

// The benchmarks reach a table through Ops, which hides the differences in method names. This
// general form serves the std and absl sets, whose insert takes a bare key; the other tables have
// a specialization below.
template <typename Table> struct Ops {
    template <typename K> static void insert(Table& t, K k) { t.insert(k); }
    template <typename K> static bool contains(const Table& t, K k) { return t.contains(k); }
    template <typename K> static void remove(Table& t, K k) { t.erase(k); }
};

template <typename K> struct Ops<HashSet<K>> {
    static void insert(HashSet<K>& t, K k) { t.add(k); }
    static bool contains(const HashSet<K>& t, K k) { return t.contains(k); }
    static void remove(HashSet<K>& t, K k) { t.remove(k); }
};

// The mapped value is built from the key, so V must be constructible from K: key 7 is stored with
// value 7.
template <typename K, typename V> struct Ops<HashMap<K, V>> {
    static void insert(HashMap<K, V>& t, K k) { t.add(k, V(k)); }
    static bool contains(const HashMap<K, V>& t, K k) { return t.contains(k); }
    static void remove(HashMap<K, V>& t, K k) { t.remove(k); }
};

// Matches maps with the default hash, equality and allocator. A map with its own hash would fall
// to the general form, whose insert passes a bare key where a map needs a pair.
template <typename K, typename V> struct Ops<std::unordered_map<K, V>> {
    static void insert(std::unordered_map<K, V>& t, K k) { t.emplace(k, V(k)); }
    static bool contains(const std::unordered_map<K, V>& t, K k) { return t.count(k); }
    static void remove(std::unordered_map<K, V>& t, K k) { t.erase(k); }
};

template <typename K, typename V> struct Ops<absl::flat_hash_map<K, V>> {
    static void insert(absl::flat_hash_map<K, V>& t, K k) { t.emplace(k, V(k)); }
    static bool contains(const absl::flat_hash_map<K, V>& t, K k) { return t.contains(k); }
    static void remove(absl::flat_hash_map<K, V>& t, K k) { t.erase(k); }
};

template <typename Table, typename Key> void fill(Table& table, const std::vector<Key>& keys) {
    for (Key k : keys)
        Ops<Table>::insert(table, k);
}

// The table is default-constructed in each iteration and no capacity is reserved, so the time
// covers growth, construction and destruction as well as the insertions.
template <typename Table, typename Key> void Insert(benchmark::State& state) {
    auto keys = makeKeys<Key>(state.range(0), 1);
    for (auto _ : state) {
        Table table;
        fill(table, keys);
        benchmark::DoNotOptimize(table);
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

// Draws twice the size in distinct keys and splits them. At size 1000, keys 0 to 999 fill the
// table and keys 1000 to 1999 are the absent ones, so a hit run finds 1000 and a miss run finds 0.
template <typename Table, typename Key, bool hit> void Lookup(benchmark::State& state) {
    auto keys = makeKeys<Key>(state.range(0) * 2, 2);
    std::vector<Key> present(keys.begin(), keys.begin() + state.range(0));
    std::vector<Key> absent(keys.begin() + state.range(0), keys.end());
    Table table;
    fill(table, present);
    const auto& probes = hit ? present : absent;
    for (auto _ : state) {
        // The count gives the lookups a used result; without it the compiler could drop them.
        size_t found = 0;
        for (Key k : probes)
            found += Ops<Table>::contains(table, k);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * probes.size());
}

// Filling is kept out of the time by the pause, since removal needs a full table in each
// iteration. The table's destructor runs at the end of the loop body, after timing has resumed, so
// freeing the emptied table is counted.
template <typename Table, typename Key> void Remove(benchmark::State& state) {
    auto keys = makeKeys<Key>(state.range(0), 3);
    for (auto _ : state) {
        state.PauseTiming();
        Table table;
        fill(table, keys);
        state.ResumeTiming();
        for (Key k : keys)
            Ops<Table>::remove(table, k);
        benchmark::DoNotOptimize(table);
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

// Adjacent string literals join, so "set<int>/zarn" registers "set<int>/zarn/insert" and its three
// siblings. The last line has no semicolon because the place of use supplies it.
#define HASH_BENCHMARKS(name, Key, Table)                                                          \
    BENCHMARK(Insert<Table, Key>)->Name(name "/insert")->Arg(1000)->Arg(100000);                   \
    BENCHMARK(Lookup<Table, Key, true>)->Name(name "/hit")->Arg(1000)->Arg(100000);                \
    BENCHMARK(Lookup<Table, Key, false>)->Name(name "/miss")->Arg(1000)->Arg(100000);              \
    BENCHMARK(Remove<Table, Key>)->Name(name "/remove")->Arg(1000)->Arg(100000)

using IntMap = HashMap<int, int>;
using StdIntMap = std::unordered_map<int, int>;
using AbslIntMap = absl::flat_hash_map<int, int>;

HASH_BENCHMARKS("set<int>/zarn", int, HashSet<int>);
HASH_BENCHMARKS("set<int>/std", int, std::unordered_set<int>);
HASH_BENCHMARKS("set<int>/absl", int, absl::flat_hash_set<int>);
HASH_BENCHMARKS("set<void*>/zarn", void*, HashSet<void*>);
HASH_BENCHMARKS("set<void*>/std", void*, std::unordered_set<void*>);
HASH_BENCHMARKS("set<void*>/absl", void*, absl::flat_hash_set<void*>);
// The map types go in through aliases because the preprocessor would split HashMap<int, int> at
// its comma into two macro arguments.
HASH_BENCHMARKS("map<int,int>/zarn", int, IntMap);
HASH_BENCHMARKS("map<int,int>/std", int, StdIntMap);
HASH_BENCHMARKS("map<int,int>/absl", int, AbslIntMap);

// No capacity is reserved, so reallocation during growth is part of the time. The loop matches
// VectorAppendStd step for step; change both together or the rows stop being comparable.
void VectorAppendZarn(benchmark::State& state) {
    for (auto _ : state) {
        Vector<int> v;
        for (int i = 0; i < state.range(0); ++i)
            v.append(i);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void VectorAppendStd(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int> v;
        for (int i = 0; i < state.range(0); ++i)
            v.push_back(i);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(VectorAppendZarn)->Name("vector<int>/zarn/append")->Arg(100)->Arg(100000);
BENCHMARK(VectorAppendStd)->Name("vector<int>/std/append")->Arg(100)->Arg(100000);

} // namespace
