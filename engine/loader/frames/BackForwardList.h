#pragma once
// A page's history: its items oldest first, the current position, a capacity, and the rule
// that an item leaving the list also leaves the page cache (except through removeItem, whose
// caller owns that decision).

#include "core/loader/frames/HistoryItem.h"
#include "zarn/FastMalloc.h"
#include "zarn/HashSet.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class Page;

using HistoryItemVector = Zarn::Vector<RefPtr<HistoryItem>>;

class BackForwardList : public Zarn::RefCounted<BackForwardList>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<BackForwardList> create(Page* page) {
        return adoptRef(new BackForwardList(page));
    }

    Page* page() const { return m_page; }

    // Drops the items ahead of the current one, makes room by dropping the oldest, and makes
    // the item current. Ignored with capacity 0, while disabled and for a null item.
    void addItem(PassRefPtr<HistoryItem>);
    void goBack();
    void goForward();
    void goToItem(HistoryItem*);

    HistoryItem* backItem() const;
    HistoryItem* currentItem() const;
    HistoryItem* forwardItem() const;
    // Relative to the current item; null outside the list or when nothing is current.
    HistoryItem* itemAtIndex(int) const;

    int backListCount() const;
    int forwardListCount() const;
    // Up to limit items before the current one, oldest first.
    void backListWithLimit(int limit, HistoryItemVector&) const;
    // Up to limit items after the current one, nearest first.
    void forwardListWithLimit(int limit, HistoryItemVector&) const;

    bool containsItem(HistoryItem* item) const { return item && m_entrySet.contains(item); }
    // Takes the item out of the list; its cached page is left alone.
    void removeItem(HistoryItem*);

    int capacity() const { return static_cast<int>(m_capacity); }
    // Shrinking keeps the oldest items. A negative size counts as 0.
    void setCapacity(int size);
    bool enabled() const { return m_enabled; }
    // Disabling empties the list and keeps its capacity.
    void setEnabled(bool);
    bool closed() const { return m_closed; }
    // The page is done with the list: every item leaves the page cache and the list.
    void close();

    const HistoryItemVector& entries() const { return m_entries; }

private:
    explicit BackForwardList(Page* page) : m_page(page) {}

    static constexpr unsigned noCurrentItem = 0xFFFFFFFFU;

    bool hasCurrentItem() const { return m_current != noCurrentItem; }
    // The index of the last item, all ones for an empty list.
    unsigned lastIndex() const { return static_cast<unsigned>(m_entries.size() - 1); }
    void dropItemAt(size_t index);

    Page* m_page;
    HistoryItemVector m_entries;
    Zarn::HashSet<RefPtr<HistoryItem>> m_entrySet;
    unsigned m_current = noCurrentItem;
    unsigned m_capacity = 100;
    bool m_closed = true;
    bool m_enabled = true;
};

} // namespace Tessaron
