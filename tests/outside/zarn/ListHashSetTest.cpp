// ListHashSet: insertion order, no duplicates, removal anywhere, and nodes past the inline pool
// taken from (and given back to) the heap.
#include "zarn/ListHashSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Zarn::ListHashSet;

template <size_t n> std::vector<intptr_t> contents(const ListHashSet<intptr_t, n>& set) {
    std::vector<intptr_t> values;
    for (intptr_t value : set)
        values.push_back(value);
    return values;
}

TEST(ListHashSet, KeepsInsertionOrderWithoutDuplicates) {
    ListHashSet<intptr_t, 4> set;
    EXPECT_TRUE(set.add(3));
    EXPECT_TRUE(set.add(1));
    EXPECT_FALSE(set.add(3));
    EXPECT_TRUE(set.add(2));
    EXPECT_EQ(contents(set), (std::vector<intptr_t>{3, 1, 2}));
    set.remove(1);
    set.remove(7);
    EXPECT_EQ(contents(set), (std::vector<intptr_t>{3, 2}));
    set.remove(3);
    set.remove(2);
    EXPECT_TRUE(set.isEmpty());
    EXPECT_TRUE(set.begin() == set.end());
}

TEST(ListHashSet, GrowsPastItsPoolAndReusesFreedNodes) {
    ListHashSet<intptr_t, 4> set;
    for (intptr_t i = 1; i <= 6; ++i)
        set.add(i);
    EXPECT_FALSE(set.allNodesInline());
    EXPECT_EQ(set.size(), 6u);
    set.remove(5);
    set.remove(6);
    EXPECT_TRUE(set.allNodesInline());
    // Freed pool nodes are used again before the heap.
    set.remove(2);
    set.add(10);
    EXPECT_TRUE(set.allNodesInline());
    EXPECT_EQ(contents(set), (std::vector<intptr_t>{1, 3, 4, 10}));
    set.clear();
    EXPECT_TRUE(set.isEmpty());
    set.add(8);
    EXPECT_EQ(set.first(), 8);
    EXPECT_EQ(set.last(), 8);
}

} // namespace
