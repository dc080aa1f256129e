/*
 * Exercises the vector's growth, aliasing, editing, storage changes and buffer transfer through
 * its public calls, comparing contents and capacities with exact values. Elements live in inline
 * storage while they fit and on the heap afterwards, so many cases pick sizes on both sides of
 * that boundary. The tests that use TrackedValue also end by expecting zero live objects, which
 * requires every construction, including temporaries and moved-from values, to be matched by a
 * destruction.
 */
#include "zarn/Vector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts live objects so that leaks and double destruction show up as a wrong total.
struct TrackedValue {
    static int live;
    explicit TrackedValue(int v = 0) : value(std::make_unique<int>(v)) { ++live; }
    TrackedValue(const TrackedValue& o) : value(std::make_unique<int>(*o.value)) { ++live; }
    // A moved-from object still counts as live because its destructor will run too. Its pointer is
    // null, so get(), comparing or copying it would dereference null.
    TrackedValue(TrackedValue&& o) noexcept : value(std::move(o.value)) { ++live; }
    // Assignment leaves the count alone, as no object begins or ends. With no move assignment
    // declared, assigning from a temporary also lands here and copies.
    TrackedValue& operator=(const TrackedValue& o) {
        value = std::make_unique<int>(*o.value);
        return *this;
    }
    ~TrackedValue() { --live; }
    int get() const { return *value; }
    bool operator==(const TrackedValue& o) const { return get() == o.get(); }
    std::unique_ptr<int> value;
};
int TrackedValue::live = 0;

template <typename V> std::vector<int> contents(const V& v) {
    std::vector<int> out;
    for (const auto& e : v) {
        // The branch has to be chosen at compile time: an int has no get(), and a TrackedValue
        // does not convert to int.
        if constexpr (std::is_same_v<std::decay_t<decltype(e)>, TrackedValue>)
            out.push_back(e.get());
        else
            out.push_back(e);
    }
    return out;
}

// The capacities fit old + old / 4 + 1 in integer division, with a floor of 16: 16 + 4 + 1 = 21,
// then 21 + 5 + 1 = 27. The last step, 268 to 336, comes at the 269th append.
TEST(Vector, GrowthFollowsTheSizeTable) {
    // Each row: the capacity after the append that first needed more room.
    const size_t expected[] = {16, 21, 27, 34, 43, 54, 68, 86, 108, 136, 171, 214, 268, 336};
    Vector<int> v;
    EXPECT_EQ(v.capacity(), 0u);
    std::vector<size_t> seen;
    size_t last = 0;
    for (int i = 0; i < 300; ++i) {
        v.append(i);
        if (v.capacity() != last) {
            last = v.capacity();
            seen.push_back(last);
        }
    }
    EXPECT_EQ(seen, std::vector<size_t>(std::begin(expected), std::end(expected)));

    // A range larger than the growth step gets exactly what it needs.
    Vector<char> c;
    c.append("0123456789", 10);
    EXPECT_EQ(c.capacity(), 16u);
    std::string big(100, 'x');
    // 10 + 100 = 110 elements are needed, well above the 21 that one growth step from 16 would
    // give.
    c.append(big.data(), big.size());
    EXPECT_EQ(c.capacity(), 110u);

    // Inline storage counts as the old capacity.
    Vector<int, 4> small;
    EXPECT_EQ(small.capacity(), 4u);
    for (int i = 0; i < 5; ++i)
        small.append(i);
    // One step from 4 would give only 6, so the floor of 16 applies. The wider vector below is
    // past the floor and gets 40 + 10 + 1 = 51.
    EXPECT_EQ(small.capacity(), 16u);
    Vector<int, 40> wide;
    for (int i = 0; i < 41; ++i)
        wide.append(i);
    EXPECT_EQ(wide.capacity(), 51u);
}

// Sized so that the smallest heap capacity, 16 elements, already reaches the byte limit. Growing
// by a single element is then enough to trigger the stop.
struct alignas(16) Huge {
    unsigned char bytes[1u << 28];
};

TEST(VectorDeathTest, StopsPastFourGigabytes) {
    // 16 elements of 2^28 bytes make 2^32 bytes: one past the limit, stopped before allocating.
    EXPECT_DEATH(
        {
            Vector<Huge> v;
            v.grow(1);
        },
        "Vector: capacity would pass 4294967295 bytes");
    EXPECT_DEATH(
        {
            Vector<char> v;
            v.reserveCapacity(0x100000000ull);
        },
        "capacity would pass");
    // The limit is on bytes, not elements: 0x40000000 elements of 4 bytes make 2^32.
    EXPECT_DEATH(
        {
            Vector<uint32_t> v;
            v.reserveCapacity(0x40000000ull);
        },
        "capacity would pass");
    // A count that overflows the size itself.
    EXPECT_DEATH(
        {
            Vector<char> v;
            v.append('a');
            v.append("b", SIZE_MAX);
        },
        "capacity would pass");
}

TEST(Vector, AppendOfOwnElementSurvivesGrowth) {
    Vector<TrackedValue> v;
    for (int i = 0; i < 16; ++i)
        v.append(TrackedValue(i));
    // The vector must be exactly full here, otherwise the next append would not reallocate and the
    // aliasing case would go untested.
    ASSERT_EQ(v.size(), v.capacity());
    v.append(v[3]);
    EXPECT_EQ(v.last().get(), 3);
    while (v.size() < v.capacity())
        v.append(TrackedValue(-1));
    // Full again, so this insert reallocates as well as shifting. The source element 15 ends up at
    // index 16, and its copy at index 0.
    v.insert(0, v[15]);
    EXPECT_EQ(v.first().get(), 15);
    EXPECT_EQ(v[16].get(), 15);

    Vector<std::string, 2> s;
    s.append(std::string(40, 'a'));
    s.append(std::string(40, 'b'));
    s.append(s[0]); // leaves inline storage while reading from it
    EXPECT_EQ(s[2], std::string(40, 'a'));

    Vector<char> bytes;
    bytes.append("abcdefghijklmnop", 16);
    bytes.append(bytes.data() + 2, 10);
    EXPECT_EQ(std::string(bytes.data(), bytes.size()), "abcdefghijklmnopcdefghijkl");
    // The source "de" lies behind the insertion point, so opening the gap would move it. The
    // result must hold the characters as they were before the call.
    bytes.insert(1, bytes.data() + 3, 2);
    EXPECT_EQ(std::string(bytes.data(), 6), "adebcd");
    v.clear();
    EXPECT_EQ(TrackedValue::live, 0);
}

TEST(Vector, InsertRemoveAndRanges) {
    Vector<int> v;
    const int a[] = {1, 2, 3, 4, 5};
    v.append(a, 5);
    v.insert(2, 9);
    EXPECT_EQ(contents(v), (std::vector<int>{1, 2, 9, 3, 4, 5}));
    v.remove(0);
    v.remove(1, 2);
    EXPECT_EQ(contents(v), (std::vector<int>{2, 4, 5}));
    v.prepend(a, 2);
    v.insert(v.size(), a + 4, 1);
    EXPECT_EQ(contents(v), (std::vector<int>{1, 2, 2, 4, 5, 5}));
    Vector<int, 8> other;
    other.append(v);
    other.prepend(7);
    EXPECT_EQ(contents(other), (std::vector<int>{7, 1, 2, 2, 4, 5, 5}));
    EXPECT_EQ(other.find(4), 4u);
    EXPECT_EQ(other.find(42), notFound);
    EXPECT_TRUE(other.contains(7));
    other.removeLast();
    EXPECT_EQ(other.takeLast(), 5);
    EXPECT_EQ(other.size(), 5u);

    Vector<TrackedValue> t;
    for (int i = 0; i < 30; ++i)
        t.append(TrackedValue(i));
    // Removes the values 5 to 24, leaving ten elements whose tail has moved down by 20 places.
    t.remove(5, 20);
    t.insert(1, TrackedValue(100));
    EXPECT_EQ(contents(t), (std::vector<int>{0, 100, 1, 2, 3, 4, 25, 26, 27, 28, 29}));
    t.clear();
    EXPECT_EQ(TrackedValue::live, 0);
}

TEST(Vector, ResizeFillAndCapacity) {
    Vector<int> v;
    v.grow(3);
    EXPECT_EQ(contents(v), (std::vector<int>{0, 0, 0}));
    v.fill(7, 5);
    EXPECT_EQ(contents(v), (std::vector<int>{7, 7, 7, 7, 7}));
    v.resize(2);
    EXPECT_EQ(v.size(), 2u);
    v.reserveCapacity(100);
    EXPECT_EQ(v.capacity(), 100u);
    v.shrinkCapacity(10);
    EXPECT_EQ(v.capacity(), 10u);
    EXPECT_EQ(contents(v), (std::vector<int>{7, 7}));
    // A capacity below the size cuts the elements too: of the two sevens only the first stays.
    v.shrinkCapacity(1);
    EXPECT_EQ(contents(v), (std::vector<int>{7}));
    v.clear();
    EXPECT_EQ(v.capacity(), 0u);
    EXPECT_EQ(v.data(), nullptr);

    // Shrinking back below the inline capacity returns to inline storage.
    Vector<TrackedValue, 4> t;
    for (int i = 0; i < 10; ++i)
        t.append(TrackedValue(i));
    // Seven of the ten elements are destroyed and three move back inline. The capacity reads 4,
    // not 3, because inline storage has a fixed size.
    t.shrinkCapacity(3);
    EXPECT_EQ(t.capacity(), 4u);
    EXPECT_EQ(contents(t), (std::vector<int>{0, 1, 2}));
    t.fill(t[1], 20); // the value lives in the storage being replaced
    EXPECT_EQ(t.size(), 20u);
    EXPECT_EQ(t[19].get(), 1);
    t.clear();
    EXPECT_EQ(TrackedValue::live, 0);
}

TEST(Vector, CopyMoveAndSwapAcrossStorageKinds) {
    // With an inline capacity of 4, sizes 2, 0 and 3 stay inline while 9 and 12 go to the heap, so
    // the six pairs cover every mix of the two kinds in swap.
    for (int heapSize : {2, 9}) {
        for (int otherSize : {0, 3, 12}) {
            Vector<TrackedValue, 4> a, b;
            for (int i = 0; i < heapSize; ++i)
                a.append(TrackedValue(i));
            for (int i = 0; i < otherSize; ++i)
                b.append(TrackedValue(100 + i));
            auto before_a = contents(a), before_b = contents(b);
            a.swap(b);
            EXPECT_EQ(contents(a), before_b);
            EXPECT_EQ(contents(b), before_a);
            Vector<TrackedValue, 4> c(a);
            EXPECT_EQ(contents(c), before_b);
            Vector<TrackedValue, 4> d(std::move(c));
            EXPECT_EQ(contents(d), before_b);
            EXPECT_TRUE(c.isEmpty());
            d = b;
            EXPECT_EQ(contents(d), before_a);
            // Assigns into a vector that was emptied by an earlier move, which must remain usable
            // as a target.
            c = std::move(d);
            EXPECT_EQ(contents(c), before_a);
            EXPECT_TRUE(c == b);
        }
    }
    EXPECT_EQ(TrackedValue::live, 0);
}

TEST(Vector, ReleaseBufferHandsOverStorage) {
    Vector<char, 8> inlineOnly;
    EXPECT_EQ(inlineOnly.releaseBuffer(), nullptr);
    inlineOnly.append("abc", 3);
    // Inline storage is part of the vector and cannot be given away, so the caller gets a heap
    // copy that it must release with fastFree().
    char* copied = inlineOnly.releaseBuffer();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(std::string(copied, 3), "abc");
    EXPECT_TRUE(inlineOnly.isEmpty());
    EXPECT_EQ(inlineOnly.capacity(), 8u);
    fastFree(copied);

    Vector<char> heap;
    heap.append("hello", 5);
    const char* storage = heap.data();
    char* taken = heap.releaseBuffer();
    EXPECT_EQ(taken, storage);
    EXPECT_EQ(heap.capacity(), 0u);

    Vector<char> adopter;
    // Size and capacity must describe the block truthfully: 5 characters in the 16 that the first
    // append allocated. The adopter now owns the block, so taken must not be freed here.
    adopter.adopt(taken, 5, 16);
    EXPECT_EQ(std::string(adopter.data(), adopter.size()), "hello");
    adopter.append('!');
    EXPECT_EQ(adopter.size(), 6u);
}

} // namespace
