#include "zarn/HashCountedSet.h"
#include "zarn/HashMap.h"
#include "zarn/HashSet.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

template <typename Table> void expectLoadInvariants(const Table& table) {
    ASSERT_LT(table.keyCount() + table.deletedCount(),
              table.tableSize() + (table.tableSize() == 0));
    ASSERT_LT(2u * (table.keyCount() + table.deletedCount()), table.tableSize() + 1);
    ASSERT_EQ(table.tableSize() & (table.tableSize() - 1), 0u);
}

TEST(HashTable, SlotCountsFollowInsertionsAndRemovals) {
    HashSet<int> set;
    EXPECT_EQ(set.tableSize(), 0u);
    struct Row {
        int keys;
        unsigned slots;
    };
    // Rebuilt when (keys + deleted) * 2 reaches the slot count; doubled as keys fill a third.
    const Row growth[] = {{1, 64}, {31, 64}, {32, 128}, {63, 128}, {64, 256}, {128, 512}};
    int added = 0;
    for (const Row& row : growth) {
        while (added < row.keys)
            set.add(++added);
        EXPECT_EQ(set.tableSize(), row.slots) << row.keys << " keys";
        EXPECT_EQ(set.deletedCount(), 0u);
    }

    // Removing from 128 keys: halved whenever keys * 6 < slots, never below 64.
    const Row shrink[] = {{86, 512}, {85, 256}, {43, 256}, {42, 128},
                          {22, 128}, {21, 64},  {1, 64},   {0, 64}};
    int left = 128;
    for (const Row& row : shrink) {
        while (left > row.keys)
            set.remove(left--);
        EXPECT_EQ(set.tableSize(), row.slots) << row.keys << " keys";
        EXPECT_EQ(set.keyCount(), unsigned(row.keys));
    }
    // The last halving (at 21 keys) swept the deleted slots out; the 21 removals since stay.
    EXPECT_EQ(set.deletedCount(), 21u);
}

TEST(HashTable, BalancedInsertsAndRemovalsInASmallTableEnd) {
    // Keys never return, so the table fills with deleted slots; a rebuild at the same size must
    // sweep them out or a probe for an absent key would circle for ever.
    HashSet<unsigned> set;
    HashMap<void*, int> map;
    unsigned next = 1;
    for (int round = 0; round < 200000; ++round) {
        set.add(next);
        map.add(reinterpret_cast<void*>(uintptr_t(next) * 16), round);
        if (set.size() > 12) {
            set.remove(next - 12);
            map.remove(reinterpret_cast<void*>(uintptr_t(next - 12) * 16));
        }
        ++next;
        expectLoadInvariants(set);
        expectLoadInvariants(map);
        ASSERT_FALSE(set.contains(next + 1000));
    }
    EXPECT_EQ(set.tableSize(), 64u);
    EXPECT_EQ(map.tableSize(), 64u);
}

// An independent model of the probing rules over a plain slot array, built from the rules
// alone: the start slot, the step taken on the first collision, the reuse of the last deleted
// slot passed, the rebuild sizes. Iterating the real set walks its slots in order, so equal
// orders mean equal layouts.
struct ModelTable {
    static unsigned mix(unsigned k) {
        k += ~(k << 15);
        k ^= k >> 10;
        k += k << 3;
        k ^= k >> 6;
        k += ~(k << 11);
        k ^= k >> 16;
        return k;
    }
    static unsigned step(unsigned h) {
        unsigned d = ~h + (h >> 23);
        d ^= d << 12;
        d ^= d >> 7;
        d ^= d << 2;
        d ^= d >> 20;
        return d | 1;
    }
    static constexpr unsigned deleted = ~0u;

    std::vector<unsigned> slots;
    unsigned keys = 0, deletedSlots = 0;

    // Returns the slot holding key, or where an insertion would go, and whether it was found.
    std::pair<size_t, bool> probe(unsigned key) const {
        unsigned h = mix(key), mask = unsigned(slots.size()) - 1, i = h & mask, s = 0;
        long lastDeleted = -1;
        while (slots[i]) {
            if (slots[i] == deleted)
                lastDeleted = i;
            else if (slots[i] == key)
                return {i, true};
            if (!s)
                s = step(h);
            i = (i + s) & mask;
        }
        return {lastDeleted >= 0 ? size_t(lastDeleted) : size_t(i), false};
    }
    void rebuild(size_t size) {
        std::vector<unsigned> old = std::move(slots);
        slots.assign(size, 0);
        deletedSlots = 0;
        for (unsigned k : old) {
            if (k && k != deleted)
                slots[probe(k).first] = k;
        }
    }
    void add(unsigned key) {
        if (slots.empty())
            rebuild(64);
        auto [i, found] = probe(key);
        if (found)
            return;
        if (slots[i] == deleted)
            --deletedSlots;
        slots[i] = key;
        ++keys;
        if ((keys + deletedSlots) * 2 >= slots.size())
            rebuild(keys * 6 >= slots.size() * 2 ? slots.size() * 2 : slots.size());
    }
    void remove(unsigned key) {
        if (slots.empty())
            return;
        auto [i, found] = probe(key);
        if (!found)
            return;
        slots[i] = deleted;
        --keys;
        ++deletedSlots;
        if (keys * 6 < slots.size() && slots.size() > 64)
            rebuild(slots.size() / 2);
    }
    std::vector<unsigned> order() const {
        std::vector<unsigned> out;
        for (unsigned k : slots) {
            if (k && k != deleted)
                out.push_back(k);
        }
        return out;
    }
};

TEST(HashTable, SlotLayoutMatchesTheProbingRules) {
    std::mt19937 random(7);
    HashSet<unsigned> set;
    ModelTable model;
    for (int i = 0; i < 20000; ++i) {
        // A small key range makes collisions, deleted-slot reuse and every rebuild kind common.
        unsigned key = 1 + random() % 300;
        if (random() % 3) {
            set.add(key);
            model.add(key);
        } else {
            set.remove(key);
            model.remove(key);
        }
        ASSERT_EQ(set.tableSize(), model.slots.size());
        ASSERT_EQ(set.deletedCount(), model.deletedSlots);
        ASSERT_EQ(std::vector<unsigned>(set.begin(), set.end()), model.order()) << "step " << i;
    }
}

TEST(HashTable, MarkerKeysAreRefused) {
    HashSet<int> set;
    set.add(5);
    for (int marker : {0, -1}) {
        auto result = set.add(marker);
        EXPECT_FALSE(result.second);
        EXPECT_TRUE(result.first == set.end());
        EXPECT_FALSE(set.contains(marker));
        set.remove(marker);
    }
    EXPECT_EQ(set.size(), 1u);
    EXPECT_EQ(set.deletedCount(), 0u);
    // A marker refused in a deleted slot leaves the slot deleted.
    set.remove(5);
    set.add(0);
    EXPECT_EQ(set.deletedCount(), 1u);
    EXPECT_TRUE(set.isEmpty());

    HashMap<void*, int> map;
    EXPECT_FALSE(map.set(nullptr, 1).second);
    EXPECT_EQ(map.size(), 0u);
}

template <typename Key> Key makeKey(unsigned n) {
    if constexpr (std::is_pointer_v<Key>)
        return reinterpret_cast<Key>(uintptr_t(n) * 8);
    else
        return static_cast<Key>(n);
}

template <typename Key> void differentialSet(unsigned seed) {
    std::mt19937 random(seed);
    HashSet<Key> set;
    std::unordered_set<Key> oracle;
    for (int i = 0; i < 60000; ++i) {
        Key key = makeKey<Key>(1 + random() % (i < 30000 ? 5000 : 300));
        switch (random() % 4) {
        case 0:
        case 1: {
            auto result = set.add(key);
            ASSERT_EQ(result.second, oracle.insert(key).second);
            ASSERT_EQ(*result.first, key);
            break;
        }
        case 2:
            set.remove(key);
            oracle.erase(key);
            break;
        case 3:
            ASSERT_EQ(set.contains(key), oracle.count(key) == 1);
            break;
        }
        ASSERT_EQ(set.size(), oracle.size());
    }
    std::vector<Key> ours(set.begin(), set.end()), theirs(oracle.begin(), oracle.end());
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    EXPECT_EQ(ours, theirs);
}

TEST(HashTable, SetsAgreeWithTheStandardSet) {
    differentialSet<int>(1);
    differentialSet<uint64_t>(2);
    differentialSet<void*>(3);
    differentialSet<uint16_t>(4);
}

TEST(HashTable, MapsAgreeWithTheStandardMap) {
    std::mt19937 random(11);
    HashMap<int, std::string> map;
    std::unordered_map<int, std::string> oracle;
    for (int i = 0; i < 60000; ++i) {
        int key = 1 + random() % 2000;
        std::string value = std::to_string(random()) + std::string(random() % 40, 'x');
        switch (random() % 6) {
        case 0: {
            auto result = map.add(key, value);
            ASSERT_EQ(result.second, oracle.emplace(key, value).second);
            ASSERT_EQ(result.first->second, oracle[key]);
            break;
        }
        case 1:
            map.set(key, value);
            oracle[key] = value;
            break;
        case 2:
            map.remove(key);
            oracle.erase(key);
            break;
        case 3: {
            auto it = oracle.find(key);
            ASSERT_EQ(map.take(key), it == oracle.end() ? std::string() : it->second);
            if (it != oracle.end())
                oracle.erase(it);
            break;
        }
        case 4: {
            auto it = map.find(key);
            if (it != map.end()) {
                map.remove(it);
                oracle.erase(key);
            }
            break;
        }
        case 5: {
            auto it = oracle.find(key);
            ASSERT_EQ(map.get(key), it == oracle.end() ? std::string() : it->second);
            ASSERT_EQ(map.contains(key), it != oracle.end());
            break;
        }
        }
        ASSERT_EQ(map.size(), oracle.size());
    }
    std::unordered_map<int, std::string> collected;
    for (const auto& entry : map)
        collected.emplace(entry.first, entry.second);
    EXPECT_EQ(collected, oracle);

    HashMap<int, std::string> copy(map);
    HashMap<int, std::string> moved(std::move(map));
    EXPECT_TRUE(map.isEmpty());
    EXPECT_EQ(copy.size(), oracle.size());
    for (const auto& [key, value] : oracle) {
        ASSERT_EQ(copy.get(key), value);
        ASSERT_EQ(moved.get(key), value);
    }
}

TEST(HashMap, AccessorsAndHelpers) {
    HashMap<int, int> map;
    EXPECT_EQ(map.get(3), 0);
    EXPECT_EQ(map.take(3), 0);
    EXPECT_TRUE(map.add(3, 30).second);
    EXPECT_FALSE(map.add(3, 31).second);
    EXPECT_EQ(map.get(3), 30);
    EXPECT_FALSE(map.set(3, 32).second);
    EXPECT_EQ(map.get(3), 32);

    // The insertion that rebuilds the table still returns its own entry.
    for (int i = 4; i < 34; ++i)
        map.add(i, i * 10);
    EXPECT_EQ(map.tableSize(), 64u);
    auto result = map.add(34, 340);
    EXPECT_EQ(map.tableSize(), 128u);
    EXPECT_EQ(result.first->first, 34);
    EXPECT_EQ(result.first->second, 340);

    int keySum = 0;
    for (int key : map.keys())
        keySum += key;
    EXPECT_EQ(keySum, (3 + 34) * 32 / 2);
    for (int& value : map.values())
        ++value;
    EXPECT_EQ(map.get(34), 341);
    EXPECT_EQ(map.get(3), 33);
    Vector<int> keys, values;
    copyKeysToVector(map, keys);
    copyValuesToVector(map, values);
    EXPECT_EQ(keys.size(), 32u);
    EXPECT_EQ(values.size(), 32u);
    EXPECT_EQ(values[keys.find(34)], 341);

    HashCountedSet<int> counted;
    EXPECT_TRUE(counted.add(7).second);
    EXPECT_FALSE(counted.add(7).second);
    counted.add(8);
    EXPECT_EQ(counted.count(7), 2u);
    EXPECT_FALSE(counted.remove(7));
    EXPECT_TRUE(counted.remove(7));
    EXPECT_FALSE(counted.contains(7));
    EXPECT_FALSE(counted.remove(7));
    counted.add(8);
    counted.removeAll(8);
    EXPECT_TRUE(counted.isEmpty());
}

// Strings owned by the set, looked up by a view: the translator must let a present text be
// found and added without building a string.
struct OwnedStringHash {
    static unsigned hash(const std::string* s) { return hashText(*s); }
    static bool equal(const std::string* a, const std::string* b) { return *a == *b; }
    static unsigned hashText(std::string_view text) {
        unsigned h = 2166136261u;
        for (unsigned char c : text)
            h = (h ^ c) * 16777619u;
        return h;
    }
};

struct ViewTranslator {
    static int built;
    static unsigned hash(std::string_view text) { return OwnedStringHash::hashText(text); }
    static bool equal(const std::string* stored, std::string_view text) { return *stored == text; }
    static void translate(const std::string*& slot, std::string_view text, unsigned hash) {
        EXPECT_EQ(hash, OwnedStringHash::hashText(text));
        ++built;
        slot = new std::string(text);
    }
};
int ViewTranslator::built = 0;

TEST(HashSet, TranslatorsBuildOnlyAbsentKeys) {
    using Set = HashSet<const std::string*, OwnedStringHash>;
    Set set;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 100; ++i)
            set.add<std::string_view, ViewTranslator>("text " + std::to_string(i));
    }
    EXPECT_EQ(ViewTranslator::built, 100);
    EXPECT_EQ(set.size(), 100u);
    EXPECT_TRUE((set.contains<std::string_view, ViewTranslator>("text 42")));
    EXPECT_FALSE((set.contains<std::string_view, ViewTranslator>("text 100")));
    auto it = set.find<std::string_view, ViewTranslator>("text 7");
    ASSERT_TRUE(it != set.end());
    EXPECT_EQ(**it, "text 7");
    for (const std::string* s : set)
        delete s;
}

struct Counted : RefCounted<Counted> {
    static int live;
    Counted() { ++live; }
    ~Counted() { --live; }
};
int Counted::live = 0;

TEST(HashSet, CountedPointerKeys) {
    {
        HashSet<RefPtr<Counted>> set;
        Vector<Counted*> raw;
        for (int i = 0; i < 100; ++i) {
            RefPtr<Counted> object = adoptRef(new Counted);
            raw.append(object.get());
            set.add(object);
        }
        EXPECT_EQ(Counted::live, 100);
        EXPECT_EQ(raw[0]->refCount(), 1);
        for (int i = 0; i < 90; ++i)
            set.remove(raw[i]);
        EXPECT_EQ(Counted::live, 10);
        EXPECT_EQ(set.tableSize(), 64u);
        EXPECT_TRUE((set.contains<Counted*, PtrHash<RefPtr<Counted>>>(raw[95])));
        RefPtr<Counted> taken = set.take(raw[99]);
        EXPECT_EQ(taken->refCount(), 1);
        EXPECT_EQ(set.size(), 9u);
    }
    EXPECT_EQ(Counted::live, 0);
}

} // namespace
