// The legacy pointer list: the edge cases of its positioning and removal rules, then random
// operations checked step by step against a std::list model with live iterators.

#include "platform/DeprecatedPtrListImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <random>
#include <vector>

using namespace Tessaron;

namespace {

// Items are addresses in this array; the delete function records what it was given.
char pool[4096];
std::vector<const void*>* deletedItems;

void recordDelete(void* item) {
    if (deletedItems)
        deletedItems->push_back(item);
}

const void* item(int i) {
    return &pool[i];
}

class DeprecatedPtrListTest : public ::testing::Test {
protected:
    DeprecatedPtrListTest() { deletedItems = &deleted; }
    ~DeprecatedPtrListTest() override { deletedItems = nullptr; }

    // A list holding items 0 .. n-1.
    static void fill(DeprecatedPtrListImpl& list, int n) {
        for (int i = 0; i < n; ++i)
            list.append(item(i));
    }
    static std::vector<const void*> items(const DeprecatedPtrListImpl& list) {
        std::vector<const void*> result;
        DeprecatedPtrListImplIterator it(list);
        for (const void* p = it.current(); p; p = ++it)
            result.push_back(p);
        return result;
    }

    std::vector<const void*> deleted;
};

TEST_F(DeprecatedPtrListTest, PositioningPastTheEndGivesTheTail) {
    DeprecatedPtrListImpl list(recordDelete);
    EXPECT_EQ(list.at(0), nullptr);
    EXPECT_EQ(list.at(5), nullptr);
    EXPECT_EQ(list.take(7), nullptr);
    fill(list, 3);
    list.first();
    EXPECT_EQ(list.at(5), item(2));
    EXPECT_EQ(list.current(), item(2));
    EXPECT_EQ(list.at(0xFFFFFFFFu), item(2));
    EXPECT_EQ(list.at(1), item(1));
    EXPECT_EQ(list.getNext(), item(2));
    EXPECT_EQ(list.getPrev(), item(0));
    EXPECT_EQ(list.current(), item(1));
}

TEST_F(DeprecatedPtrListTest, TakeClampsButRemoveRefusesAnIndexPastTheEnd) {
    DeprecatedPtrListImpl list(recordDelete);
    fill(list, 3);
    list.first();
    EXPECT_FALSE(list.remove(7u, true));
    EXPECT_EQ(list.count(), 3u);
    EXPECT_EQ(list.current(), item(0));
    EXPECT_EQ(list.take(7), item(2));
    EXPECT_EQ(items(list), (std::vector<const void*>{item(0), item(1)}));
    EXPECT_TRUE(deleted.empty());
}

TEST_F(DeprecatedPtrListTest, InsertStandsAtItsIndexAndRefusesPastTheCount) {
    DeprecatedPtrListImpl list(nullptr);
    EXPECT_FALSE(list.insert(1, item(9)));
    EXPECT_TRUE(list.insert(0, item(1)));
    EXPECT_TRUE(list.insert(1, item(3)));
    EXPECT_TRUE(list.insert(1, item(2)));
    EXPECT_TRUE(list.prepend(item(0)));
    EXPECT_EQ(list.current(), item(0));
    EXPECT_FALSE(list.insert(5, item(9)));
    EXPECT_TRUE(list.insert(4, item(4)));
    EXPECT_EQ(list.current(), item(4));
    EXPECT_EQ(items(list), (std::vector<const void*>{item(0), item(1), item(2), item(3), item(4)}));
    // No delete function: removing with the flag only frees the node.
    EXPECT_TRUE(list.removeFirst(true));
    EXPECT_EQ(list.count(), 4u);
}

TEST_F(DeprecatedPtrListTest, RemovalMovesTheCurrentNodeAndTheIteratorsOnIt) {
    DeprecatedPtrListImpl list(recordDelete);
    fill(list, 3);
    DeprecatedPtrListImplIterator onSecond(list);
    ++onSecond;
    DeprecatedPtrListImplIterator onFirst(list);
    EXPECT_TRUE(list.removeRef(item(1), true));
    EXPECT_EQ(onSecond.current(), item(2));
    EXPECT_EQ(onFirst.current(), item(0));
    EXPECT_EQ(list.current(), item(2));
    EXPECT_EQ(deleted, (std::vector<const void*>{item(1)}));

    // The tail goes: the current node and its iterators step back to the new tail.
    EXPECT_TRUE(list.removeLast(false));
    EXPECT_EQ(list.current(), item(0));
    EXPECT_EQ(onSecond.current(), item(0));

    // The only node goes: nothing is current, and the iterators stand on nothing.
    EXPECT_TRUE(list.remove(false));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.current(), nullptr);
    EXPECT_FALSE(list.remove(false));
    EXPECT_FALSE(list.removeLast(false));
    EXPECT_EQ(onSecond.current(), nullptr);
    EXPECT_EQ(++onFirst, nullptr);
    EXPECT_EQ(list.getFirst(), nullptr);
    EXPECT_EQ(list.getLast(), nullptr);
    EXPECT_EQ(deleted.size(), 1u);
}

TEST_F(DeprecatedPtrListTest, ReferencesCountDuplicatesAndFindTheFirst) {
    DeprecatedPtrListImpl list(recordDelete);
    fill(list, 2);
    list.append(item(0));
    EXPECT_EQ(list.containsRef(item(0)), 2u);
    EXPECT_EQ(list.containsRef(item(7)), 0u);
    EXPECT_EQ(list.findRef(item(0)), 0);
    EXPECT_EQ(list.getNext(), item(1));
    EXPECT_EQ(list.findRef(item(7)), -1);
    EXPECT_EQ(list.current(), nullptr);
    EXPECT_EQ(list.next(), nullptr);
    EXPECT_FALSE(list.removeRef(item(7), true));
    EXPECT_TRUE(list.removeRef(item(0), true));
    EXPECT_EQ(items(list), (std::vector<const void*>{item(1), item(0)}));
}

TEST_F(DeprecatedPtrListTest, ClearLeavesIteratorsRegisteredOnNoNode) {
    DeprecatedPtrListImpl list(recordDelete);
    fill(list, 3);
    DeprecatedPtrListImplIterator it(list);
    list.clear(true);
    EXPECT_EQ(deleted, (std::vector<const void*>{item(0), item(1), item(2)}));
    EXPECT_EQ(it.count(), 0u);
    EXPECT_EQ(it.current(), nullptr);
    list.append(item(5));
    EXPECT_EQ(it.count(), 1u);
    EXPECT_EQ(it.toFirst(), item(5));
}

TEST_F(DeprecatedPtrListTest, DestroyingTheListDetachesItsIterators) {
    auto list = std::make_unique<DeprecatedPtrListImpl>(recordDelete);
    fill(*list, 2);
    DeprecatedPtrListImplIterator it(*list);
    DeprecatedPtrListImplIterator copy(it);
    DeprecatedPtrListImplIterator assigned;
    assigned = it;
    list.reset();
    EXPECT_TRUE(deleted.empty());
    for (DeprecatedPtrListImplIterator* i : {&it, &copy, &assigned}) {
        EXPECT_EQ(i->count(), 0u);
        EXPECT_EQ(i->current(), nullptr);
        EXPECT_EQ(i->toFirst(), nullptr);
        EXPECT_EQ(i->toLast(), nullptr);
        EXPECT_EQ(++*i, nullptr);
        EXPECT_EQ(--*i, nullptr);
    }
}

TEST_F(DeprecatedPtrListTest, SwapKeepsIteratorsWithTheirListOnNoNode) {
    DeprecatedPtrListImpl a(recordDelete), b(nullptr);
    fill(a, 3);
    b.append(item(9));
    DeprecatedPtrListImplIterator onA(a), onB(b);
    ++onA;
    a.swap(b);
    EXPECT_EQ(items(a), (std::vector<const void*>{item(9)}));
    EXPECT_EQ(items(b), (std::vector<const void*>{item(0), item(1), item(2)}));
    EXPECT_EQ(onA.current(), nullptr);
    EXPECT_EQ(onB.current(), nullptr);
    EXPECT_EQ(onA.count(), 1u);
    EXPECT_EQ(onA.toFirst(), item(9));
    EXPECT_EQ(onB.toLast(), item(2));
    // The delete functions went along with the contents.
    b.clear(true);
    a.clear(true);
    EXPECT_EQ(deleted, (std::vector<const void*>{item(0), item(1), item(2)}));
}

TEST_F(DeprecatedPtrListTest, CopiesAndAssignmentTakeTheItemsNotThePosition) {
    DeprecatedPtrListImpl source(recordDelete);
    fill(source, 3);
    DeprecatedPtrListImpl copy(source);
    EXPECT_EQ(items(copy), items(source));
    EXPECT_EQ(copy.current(), nullptr);

    DeprecatedPtrListImpl target(nullptr);
    target.append(item(8));
    DeprecatedPtrListImplIterator onTarget(target);
    target.assign(source, false);
    EXPECT_EQ(items(target), items(source));
    EXPECT_EQ(target.current(), nullptr);
    EXPECT_EQ(onTarget.current(), nullptr);
    EXPECT_EQ(onTarget.count(), 3u);

    // Assigning a list to itself keeps its items (and deletes none).
    target.first();
    target.assign(target, true);
    EXPECT_EQ(items(target), items(source));
    EXPECT_EQ(target.current(), item(0));
    EXPECT_TRUE(deleted.empty());
    target.clear(true); // the delete function came along with the items
    EXPECT_EQ(deleted.size(), 3u);
}

// The model: each node is a distinct item, so an item names its node.
class ListModel {
public:
    using Node = std::list<const void*>::iterator;

    std::list<const void*> nodes;
    std::optional<Node> current;
    std::vector<std::optional<Node>> iterators;

    std::optional<Node> at(unsigned index) {
        if (nodes.empty())
            return std::nullopt;
        if (index >= nodes.size() - 1)
            return std::prev(nodes.end());
        return std::next(nodes.begin(), index);
    }
    std::optional<Node> step(Node node, bool forward) {
        if (forward) {
            ++node;
            return node == nodes.end() ? std::nullopt : std::optional<Node>(node);
        }
        return node == nodes.begin() ? std::nullopt : std::optional<Node>(std::prev(node));
    }
    const void* itemAt(const std::optional<Node>& node) const { return node ? **node : nullptr; }
    void removeCurrent() {
        Node gone = *current;
        std::optional<Node> after = step(gone, true);
        std::optional<Node> replacement = after ? after : step(gone, false);
        for (auto& it : iterators) {
            if (it && *it == gone)
                it = replacement;
        }
        current = replacement;
        nodes.erase(gone);
    }
    void clear() {
        nodes.clear();
        current.reset();
        for (auto& it : iterators)
            it.reset();
    }
};

TEST_F(DeprecatedPtrListTest, RandomOperationsMatchTheModel) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
        deleted.clear();
        std::vector<const void*> expectedDeleted;
        int nextItem = 0;

        DeprecatedPtrListImpl list(recordDelete);
        ListModel model;
        std::vector<std::unique_ptr<DeprecatedPtrListImplIterator>> iterators;

        for (int step = 0; step < 3000; ++step) {
            unsigned count = static_cast<unsigned>(model.nodes.size());
            bool flag = below(2);
            // Mostly items in the list; sometimes one that is not.
            const void* someItem = count && below(4) ? *std::next(model.nodes.begin(), below(count))
                                                     : item(4000 + below(10));
            unsigned op = below(22);
            switch (op) {
            case 0:
            case 1: {
                if (nextItem >= 4000)
                    break;
                unsigned index = below(count + 2);
                const void* p = item(nextItem++);
                bool inserted = list.insert(index, p);
                ASSERT_EQ(inserted, index <= count);
                if (inserted)
                    model.current = model.nodes.insert(std::next(model.nodes.begin(), index), p);
                break;
            }
            case 2: {
                unsigned index = below(count + 3);
                ASSERT_EQ(list.at(index), model.itemAt(model.current = model.at(index)));
                break;
            }
            case 3:
                ASSERT_EQ(list.next(),
                          model.itemAt(model.current = model.current
                                                           ? model.step(*model.current, true)
                                                           : std::nullopt));
                break;
            case 4:
                ASSERT_EQ(list.prev(),
                          model.itemAt(model.current = model.current
                                                           ? model.step(*model.current, false)
                                                           : std::nullopt));
                break;
            case 5:
                if (below(2))
                    ASSERT_EQ(list.first(), model.itemAt(model.current = model.at(0)));
                else
                    ASSERT_EQ(list.last(), model.itemAt(model.current = model.at(0xFFFFFFFFu)));
                break;
            case 6: {
                const void* expected = model.itemAt(model.current);
                if (model.current) {
                    if (flag)
                        expectedDeleted.push_back(expected);
                    model.removeCurrent();
                }
                ASSERT_EQ(list.remove(flag), expected != nullptr);
                break;
            }
            case 7: {
                unsigned index = below(count + 2);
                bool removed = list.remove(index, flag);
                ASSERT_EQ(removed, index < count);
                if (removed) {
                    model.current = model.at(index);
                    if (flag)
                        expectedDeleted.push_back(**model.current);
                    model.removeCurrent();
                }
                break;
            }
            case 8: {
                auto found = std::find(model.nodes.begin(), model.nodes.end(), someItem);
                bool removed = list.removeRef(someItem, flag);
                ASSERT_EQ(removed, found != model.nodes.end());
                model.current.reset();
                if (removed) {
                    model.current = found;
                    if (flag)
                        expectedDeleted.push_back(someItem);
                    model.removeCurrent();
                }
                break;
            }
            case 9: {
                if (below(2)) {
                    unsigned index = below(count + 2);
                    model.current = model.at(index);
                    const void* expected = model.itemAt(model.current);
                    if (model.current)
                        model.removeCurrent();
                    ASSERT_EQ(list.take(index), expected);
                } else {
                    const void* expected = model.itemAt(model.current);
                    if (model.current)
                        model.removeCurrent();
                    ASSERT_EQ(list.take(), expected);
                }
                break;
            }
            case 10:
                if (below(20))
                    break; // clearing is rare, or the list never grows
                if (flag)
                    expectedDeleted.insert(expectedDeleted.end(), model.nodes.begin(),
                                           model.nodes.end());
                list.clear(flag);
                model.clear();
                break;
            case 11: {
                auto found = std::find(model.nodes.begin(), model.nodes.end(), someItem);
                int expected = found == model.nodes.end()
                                   ? -1
                                   : static_cast<int>(std::distance(model.nodes.begin(), found));
                ASSERT_EQ(list.findRef(someItem), expected);
                model.current = found == model.nodes.end() ? std::nullopt
                                                           : std::optional<ListModel::Node>(found);
                ASSERT_EQ(list.containsRef(someItem), expected == -1 ? 0u : 1u);
                break;
            }
            case 12:
            case 13:
                if (iterators.size() < 8) {
                    if (below(3) || iterators.empty()) {
                        iterators.push_back(std::make_unique<DeprecatedPtrListImplIterator>(list));
                        model.iterators.push_back(model.at(0));
                    } else {
                        unsigned from = below(iterators.size());
                        iterators.push_back(
                            std::make_unique<DeprecatedPtrListImplIterator>(*iterators[from]));
                        model.iterators.push_back(model.iterators[from]);
                    }
                }
                break;
            case 14:
                if (!iterators.empty()) {
                    unsigned victim = below(iterators.size());
                    iterators.erase(iterators.begin() + victim);
                    model.iterators.erase(model.iterators.begin() + victim);
                }
                break;
            case 15:
            case 16:
            case 17:
                if (!iterators.empty()) {
                    unsigned i = below(iterators.size());
                    auto& modelIt = model.iterators[i];
                    bool forward = op != 15;
                    const void* got = forward ? ++*iterators[i] : --*iterators[i];
                    modelIt = modelIt ? model.step(*modelIt, forward) : std::nullopt;
                    ASSERT_EQ(got, model.itemAt(modelIt));
                }
                break;
            case 18:
                if (!iterators.empty()) {
                    unsigned i = below(iterators.size());
                    bool toFirst = below(2);
                    const void* got = toFirst ? iterators[i]->toFirst() : iterators[i]->toLast();
                    model.iterators[i] = model.at(toFirst ? 0 : 0xFFFFFFFFu);
                    ASSERT_EQ(got, model.itemAt(model.iterators[i]));
                }
                break;
            case 19:
                if (iterators.size() >= 2) {
                    unsigned to = below(iterators.size()), from = below(iterators.size());
                    *iterators[to] = *iterators[from];
                    model.iterators[to] = model.iterators[from];
                }
                break;
            case 20: {
                // A copy holds the same items and stands nowhere.
                DeprecatedPtrListImpl copy(list);
                ASSERT_EQ(items(copy),
                          std::vector<const void*>(model.nodes.begin(), model.nodes.end()));
                ASSERT_EQ(copy.current(), nullptr);
                break;
            }
            case 21:
                ASSERT_EQ(list.getFirst(), model.itemAt(model.at(0)));
                ASSERT_EQ(list.getLast(), model.itemAt(model.at(0xFFFFFFFFu)));
                ASSERT_EQ(list.getNext(),
                          model.current ? model.itemAt(model.step(*model.current, true)) : nullptr);
                ASSERT_EQ(list.getPrev(), model.current
                                              ? model.itemAt(model.step(*model.current, false))
                                              : nullptr);
                break;
            }

            // The whole state after every step.
            ASSERT_EQ(list.count(), model.nodes.size());
            ASSERT_EQ(list.current(), model.itemAt(model.current));
            for (size_t i = 0; i < iterators.size(); ++i) {
                ASSERT_EQ(iterators[i]->current(), model.itemAt(model.iterators[i]))
                    << "iterator " << i;
                ASSERT_EQ(iterators[i]->count(), model.nodes.size());
            }
            ASSERT_EQ(deleted, expectedDeleted);
            if (step % 50 == 0) {
                ASSERT_EQ(items(list),
                          std::vector<const void*>(model.nodes.begin(), model.nodes.end()));
                // Backwards too, which checks the previous links.
                std::vector<const void*> backwards;
                DeprecatedPtrListImplIterator it(list);
                for (const void* p = it.toLast(); p; p = --it)
                    backwards.push_back(p);
                ASSERT_TRUE(std::equal(backwards.begin(), backwards.end(), model.nodes.rbegin(),
                                       model.nodes.rend()));
            }
        }
    }
}

} // namespace
