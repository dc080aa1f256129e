/*
 * Checks the session history list both against a plain vector model and with small hand-written
 * cases. The random test applies each step to the list and to the model, then compares entries,
 * current item, counts, relative lookups and limited lists. Page cache removals travel another
 * way: the list's calls land in the shared page call recorder, and their order is matched with the
 * order the model notes. That recorder outlives a single list, so a test clears it before a new
 * list whose removals it compares from the start.
 */
#include "tests/engine/loader/PageFixture.h"

#include "core/loader/frames/HistoryItem.h"
#include "loader/frames/BackForwardList.h"

#include <climits>
#include <random>

using namespace Tessaron;
using namespace PageFixture;

namespace {

// The list as plain vector code: entries oldest first, -1 for no current item.
struct ListModel {
    std::vector<HistoryItem*> entries;
    // Index into entries. It is -1 exactly when the list is empty, since add, remove and
    // setCapacity all restore that.
    int64_t current = -1;
    int64_t capacity = 100;
    bool enabled = true;
    // Dropped entries in the order they went, to be compared with the recorded PageCache::remove
    // calls.
    std::vector<HistoryItem*> cacheRemovals;

    // Notes the item before erasing it, because the index names another entry, or none,
    // afterwards.
    void drop(size_t index) {
        cacheRemovals.push_back(entries[index]);
        entries.erase(entries.begin() + static_cast<ptrdiff_t>(index));
    }
    // Cuts off everything after the current item, newest first, then makes room at the old end.
    // With three entries and current 0, entry 2 is dropped before entry 1, and the new item lands
    // at index 1.
    void add(HistoryItem* item) {
        if (!capacity || !enabled)
            return;
        if (current >= 0) {
            while (static_cast<int64_t>(entries.size()) > current + 1)
                drop(entries.size() - 1);
        }
        if (static_cast<int64_t>(entries.size()) == capacity && (current != 0 || capacity == 1)) {
            // Dropping the oldest shifts the rest down, so current moves with them. At capacity 3
            // with current 2 it becomes 1, and the increment after the push brings it back to 2,
            // the new item.
            drop(0);
            --current;
        }
        entries.push_back(item);
        ++current;
    }
    // Erases directly and not through drop, because a removal by item must not show up among the
    // page cache removals.
    void remove(HistoryItem* item) {
        auto it = std::find(entries.begin(), entries.end(), item);
        if (it == entries.end())
            return;
        int64_t index = it - entries.begin();
        entries.erase(it);
        // Keeps current on the same item when an earlier one goes. If the current item itself
        // goes, the same index now names its successor; if it was the last, current steps back, to
        // -1 when nothing is left.
        if (current > index)
            --current;
        else if (current == index && current >= static_cast<int64_t>(entries.size()))
            current = static_cast<int64_t>(entries.size()) - 1;
    }
    // Shrinks from the newest end, even past the current item. Five entries with current 4 cut to
    // 2 lose 4, 3 and 2 in that order, and current becomes 1. Negative sizes count as 0.
    void setCapacity(int64_t size) {
        size = std::max<int64_t>(size, 0);
        while (size < static_cast<int64_t>(entries.size()))
            drop(entries.size() - 1);
        if (!size || current > static_cast<int64_t>(entries.size()) - 1)
            current = static_cast<int64_t>(entries.size()) - 1;
        capacity = size;
    }
    // Gives null outside the entries, so callers can pass current - 1 or current + 1 without
    // checking the ends.
    HistoryItem* at(int64_t index) const {
        return index >= 0 && index < static_cast<int64_t>(entries.size())
                   ? entries[static_cast<size_t>(index)]
                   : nullptr;
    }
};

std::vector<HistoryItem*> raw(const HistoryItemVector& items) {
    std::vector<HistoryItem*> out;
    for (const auto& item : items)
        out.push_back(item.get());
    return out;
}

// Filters the recorder down to page cache removals and keeps their order. The recorder stores
// plain const addresses, hence the casts back to the item type.
std::vector<HistoryItem*> cacheRemovals() {
    std::vector<HistoryItem*> out;
    for (const PageCall& call : pageCallRecorder().calls()) {
        if (std::string(call.name) == "PageCache::remove")
            out.push_back(static_cast<HistoryItem*>(const_cast<void*>(call.object)));
    }
    return out;
}

// Compares all that the list reports with the model. The ASSERT leaves just this function, so the
// caller has to look for failures itself.
void expectSameAsModel(const BackForwardList& list, const ListModel& model) {
    ASSERT_EQ(raw(list.entries()), model.entries);
    bool none = model.current < 0;
    EXPECT_EQ(list.currentItem(), none ? nullptr : model.at(model.current));
    EXPECT_EQ(list.backItem(), none ? nullptr : model.at(model.current - 1));
    EXPECT_EQ(list.forwardItem(), none ? nullptr : model.at(model.current + 1));
    int64_t back = none ? 0 : model.current;
    int64_t forward = none ? 0 : static_cast<int64_t>(model.entries.size()) - model.current - 1;
    EXPECT_EQ(list.backListCount(), back);
    EXPECT_EQ(list.forwardListCount(), forward);
    // Goes one step past each end, where the lookup must give null. With no current item this
    // still tries -1, 0 and 1.
    for (int64_t i = -back - 1; i <= forward + 1; ++i)
        EXPECT_EQ(list.itemAtIndex(static_cast<int>(i)),
                  none ? nullptr : model.at(model.current + i));
    // Lists here hold at most 8 entries, so at most 7 lie on one side and the limit 7 takes them
    // all.
    for (int limit : {0, 1, 2, 7}) {
        HistoryItemVector items;
        list.backListWithLimit(limit, items);
        std::vector<HistoryItem*> expected;
        // The limit keeps the items nearest to the current one, still oldest first: with 4 items
        // behind and limit 2, these are indexes 2 and 3.
        for (int64_t i = std::max<int64_t>(back - limit, 0); !none && i < back; ++i)
            expected.push_back(model.at(i));
        EXPECT_EQ(raw(items), expected) << "back limit " << limit;
        // The vector still holds the back items here, so the comparison also requires the call to
        // replace the old contents.
        list.forwardListWithLimit(limit, items);
        expected.clear();
        for (int64_t i = 1; !none && i <= std::min<int64_t>(limit, forward); ++i)
            expected.push_back(model.at(model.current + i));
        EXPECT_EQ(raw(items), expected) << "forward limit " << limit;
    }
    EXPECT_EQ(list.capacity(), model.capacity);
    EXPECT_EQ(list.enabled(), model.enabled);
    for (HistoryItem* item : model.entries)
        EXPECT_TRUE(list.containsItem(item));
    EXPECT_EQ(cacheRemovals(), model.cacheRemovals);
}

// The seeds are fixed, so a failure repeats, and the traces name the seed and step that led to it.
TEST(BackForwardListTest, RandomStepsAgainstAVectorModel) {
    RecordingScope recording;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // The model starts with no removals, so those of the previous seed must go first.
        pageCallRecorder().clear();
        RefPtr<BackForwardList> list = BackForwardList::create(nullptr);
        ListModel model;
        list->setCapacity(6);
        model.setCapacity(6);
        // Owns each item for the whole seed. The raw pointers in the model stay valid, and items
        // already dropped from the list can still be picked to test absent ones.
        std::vector<RefPtr<HistoryItem>> made;
        // Gives null until the first item is made, which also puts null into goToItem and
        // removeItem.
        auto pick = [&]() -> HistoryItem* {
            return made.empty()
                       ? nullptr
                       : made[std::uniform_int_distribution<size_t>(0, made.size() - 1)(random)]
                             .get();
        };
        for (int step = 0; step < 300; ++step) {
            int kind = std::uniform_int_distribution<int>(0, 99)(random);
            std::string what;
            if (kind < 35) {
                made.push_back(HistoryItem::create(KURL(String("http://h.example/"))));
                list->addItem(made.back());
                model.add(made.back().get());
                what = "add";
            } else if (kind < 50) {
                list->goBack();
                if (model.current > 0)
                    --model.current;
                what = "back";
            } else if (kind < 62) {
                list->goForward();
                if (model.current >= 0 &&
                    model.current + 1 < static_cast<int64_t>(model.entries.size()))
                    ++model.current;
                what = "forward";
            } else if (kind < 72) {
                HistoryItem* item = pick();
                list->goToItem(item);
                // An absent or null item leaves the current index alone.
                auto it = std::find(model.entries.begin(), model.entries.end(), item);
                if (item && it != model.entries.end())
                    model.current = it - model.entries.begin();
                what = "go to";
            } else if (kind < 84) {
                HistoryItem* item = pick();
                list->removeItem(item);
                if (item)
                    model.remove(item);
                what = "remove";
            } else if (kind < 94) {
                // The range reaches below zero for clamping, includes zero for an empty list, and
                // exceeds the starting capacity of 6.
                int size = std::uniform_int_distribution<int>(-2, 8)(random);
                list->setCapacity(size);
                model.setCapacity(size);
                what = "capacity " + std::to_string(size);
            } else {
                // Kinds 94 to 99 arrive here: the odd ones enable, the even ones disable.
                bool enabled = kind % 2;
                list->setEnabled(enabled);
                model.enabled = enabled;
                // Disabling empties the list but keeps its capacity. Going through capacity 0 also
                // notes the removals, newest first.
                if (!enabled) {
                    int64_t capacity = model.capacity;
                    model.setCapacity(0);
                    model.setCapacity(capacity);
                }
                what = enabled ? "enable" : "disable";
            }
            SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
            expectSameAsModel(*list, model);
            // Stops at the first difference, as later steps would only repeat it.
            if (HasFatalFailure() || HasNonfatalFailure())
                return;
        }
        list->close();
        // Closing removes the entries from the page cache oldest first, the reverse of shrinking
        // to 0.
        for (HistoryItem* item : model.entries)
            model.cacheRemovals.push_back(item);
        EXPECT_EQ(cacheRemovals(), model.cacheRemovals);
        EXPECT_TRUE(list->entries().isEmpty());
        EXPECT_EQ(list->currentItem(), nullptr);
        EXPECT_TRUE(list->closed());
        EXPECT_EQ(list->page(), nullptr);
    }
}

// Owns a fixed set of items, so expectations can name them by index even after a list has let them
// go.
struct Items {
    explicit Items(size_t count) {
        for (size_t i = 0; i < count; ++i)
            items.push_back(HistoryItem::create(KURL(String("http://i.example/"))));
    }
    HistoryItem* operator[](size_t i) const { return items[i].get(); }
    std::vector<HistoryItem*> pick(std::initializer_list<size_t> indexes) const {
        std::vector<HistoryItem*> out;
        for (size_t i : indexes)
            out.push_back(items[i].get());
        return out;
    }
    std::vector<RefPtr<HistoryItem>> items;
};

// Adds the first count items in order, which leaves the last one current; count must not exceed
// the number of items.
RefPtr<BackForwardList> listOf(const Items& items, size_t count) {
    RefPtr<BackForwardList> list = BackForwardList::create(nullptr);
    for (size_t i = 0; i < count; ++i)
        list->addItem(items[i]);
    return list;
}

TEST(BackForwardListTest, AddingDropsTheForwardPartAndTheOldest) {
    RecordingScope recording;
    Items items(6);
    RefPtr<BackForwardList> fresh = BackForwardList::create(nullptr);
    EXPECT_EQ(fresh->capacity(), 100);
    EXPECT_TRUE(fresh->enabled());
    EXPECT_EQ(fresh->currentItem(), nullptr);
    fresh->goBack(); // no current item: nothing moves
    fresh->goForward();
    EXPECT_EQ(fresh->currentItem(), nullptr);
    fresh->addItem(nullptr);
    EXPECT_TRUE(fresh->entries().isEmpty());

    RefPtr<BackForwardList> small = BackForwardList::create(nullptr);
    small->setCapacity(3);
    for (size_t i = 0; i < 5; ++i)
        small->addItem(items[i]);
    EXPECT_EQ(raw(small->entries()), items.pick({2, 3, 4}));
    EXPECT_EQ(small->currentItem(), items[4]);
    EXPECT_EQ(cacheRemovals(), items.pick({0, 1}));

    // The small list's removals would otherwise precede those checked next.
    pageCallRecorder().clear();
    RefPtr<BackForwardList> list = listOf(items, 3);
    // Two steps back reach item 0, so the add drops items 2 and 1 before item 5 follows item 0.
    list->goBack();
    list->goBack();
    list->addItem(items[5]);
    EXPECT_EQ(raw(list->entries()), items.pick({0, 5}));
    EXPECT_EQ(list->currentItem(), items[5]);
    EXPECT_EQ(cacheRemovals(), items.pick({2, 1}));
    EXPECT_FALSE(list->containsItem(items[1]));

    RefPtr<BackForwardList> single = BackForwardList::create(nullptr);
    // At capacity 1 each add replaces the sole entry, which must become current.
    single->setCapacity(1);
    for (size_t i = 0; i < 3; ++i) {
        single->addItem(items[i]);
        EXPECT_EQ(raw(single->entries()), items.pick({i}));
        EXPECT_EQ(single->currentItem(), items[i]);
    }
}

TEST(BackForwardListTest, CapacityAndEnabling) {
    Items items(5);
    RefPtr<BackForwardList> list = listOf(items, 5);
    // Shrinking keeps the oldest entries, so the current item 4 is lost and item 1 takes its
    // place.
    list->setCapacity(2);
    EXPECT_EQ(raw(list->entries()), items.pick({0, 1}));
    EXPECT_EQ(list->currentItem(), items[1]);
    list->setCapacity(0);
    EXPECT_TRUE(list->entries().isEmpty());
    EXPECT_EQ(list->currentItem(), nullptr);
    list->addItem(items[0]);
    EXPECT_TRUE(list->entries().isEmpty());

    list->setCapacity(-1);
    EXPECT_EQ(list->capacity(), 0);
    list->setCapacity(INT_MIN);
    EXPECT_EQ(list->capacity(), 0);

    RefPtr<BackForwardList> disabled = listOf(items, 3);
    disabled->setCapacity(10);
    disabled->setEnabled(false);
    EXPECT_TRUE(disabled->entries().isEmpty());
    EXPECT_EQ(disabled->capacity(), 10);
    // Adds are ignored while the list is disabled, although the capacity is still 10.
    disabled->addItem(items[4]);
    EXPECT_TRUE(disabled->entries().isEmpty());
    disabled->setEnabled(true);
    disabled->addItem(items[4]);
    EXPECT_EQ(disabled->currentItem(), items[4]);
}

TEST(BackForwardListTest, RemovingMovesTheCurrentIndex) {
    RecordingScope recording;
    Items items(4);
    RefPtr<BackForwardList> list = listOf(items, 4);
    list->removeItem(items[3]); // the current last entry
    EXPECT_EQ(list->currentItem(), items[2]);
    list->removeItem(items[0]); // before the current one
    EXPECT_EQ(list->currentItem(), items[2]);
    EXPECT_EQ(list->backListCount(), 1);
    list->removeItem(items[0]); // absent
    list->removeItem(nullptr);
    EXPECT_EQ(list->entries().size(), 2u);
    // Leaves item 2 alone at index 0, so the next removal takes the current index to -1.
    list->removeItem(items[1]);
    list->removeItem(items[2]); // the only entry
    EXPECT_EQ(list->currentItem(), nullptr);
    EXPECT_EQ(list->backListCount(), 0);
    // removeItem leaves the page cache to its caller.
    EXPECT_TRUE(cacheRemovals().empty());
}

TEST(BackForwardListTest, RelativeIndexesAndLimitedLists) {
    Items items(5);
    RefPtr<BackForwardList> list = listOf(items, 5);
    HistoryItemVector out;
    list->backListWithLimit(2, out);
    EXPECT_EQ(raw(out), items.pick({2, 3}));
    list->goToItem(items[0]);
    list->forwardListWithLimit(2, out);
    EXPECT_EQ(raw(out), items.pick({1, 2}));
    // Nothing lies before item 0, and the two forward items left in the vector must be gone.
    list->backListWithLimit(2, out);
    EXPECT_TRUE(out.isEmpty());

    list->goToItem(items[2]);
    struct Case {
        int index;
        HistoryItem* expected;
    };
    // Indexes count from item 2, so -3 would be position -1 and 3 would be position 5, both
    // outside. INT_MAX must give null although adding 2 to it does not fit an int.
    const Case cases[] = {
        {0, items[2]}, {-2, items[0]},     {2, items[4]},      {-3, nullptr},
        {3, nullptr},  {INT_MAX, nullptr}, {INT_MIN, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list->itemAtIndex(c.index), c.expected) << c.index;
    // Limits near the int range cannot wrap the arithmetic.
    list->backListWithLimit(INT_MAX, out);
    EXPECT_EQ(raw(out), items.pick({0, 1}));
    list->forwardListWithLimit(INT_MAX, out);
    EXPECT_EQ(raw(out), items.pick({3, 4}));
    // A negative limit gives an empty result and also clears the two items still in the vector.
    list->backListWithLimit(INT_MIN, out);
    EXPECT_TRUE(out.isEmpty());
    list->forwardListWithLimit(INT_MIN, out);
    EXPECT_TRUE(out.isEmpty());
}

TEST(BackForwardListTest, APageClosesItsListWhenItGoes) {
    RecordingScope recording;
    Items items(2);
    RefPtr<BackForwardList> list;
    {
        Page page;
        // The extra reference keeps the list alive past the page, so its closed state can be
        // inspected after the block.
        list = page.backForwardList();
        EXPECT_EQ(list->page(), &page);
        list->addItem(items[0]);
        list->addItem(items[1]);
    }
    EXPECT_EQ(list->page(), nullptr);
    EXPECT_TRUE(list->entries().isEmpty());
    EXPECT_EQ(cacheRemovals(), items.pick({0, 1}));
}

} // namespace
