/*
 * Keeps history entries in a vector with an index for the current one, and mirrors them in a hash
 * set that answers containsItem. Going back or forward moves only the index, while additions,
 * removals and capacity changes have to keep the vector, the set and the index in step. An index
 * of all ones means that nothing is current, and lastIndex() yields the same value for an empty
 * list, which several comparisons rely on.
 */
#include "loader/frames/BackForwardList.h"

#include "core/loader/frames/PageCache.h"

#include <algorithm>
#include <cstdint>

namespace Tessaron {

// The local reference keeps the item alive for the page cache call after the vector and the set
// have let go of it. The index is not touched here, so callers correct m_current themselves.
void BackForwardList::dropItemAt(size_t index) {
    RefPtr<HistoryItem> item = m_entries[index];
    m_entries.remove(index);
    m_entrySet.remove(item);
    pageCache()->remove(item.get());
}

void BackForwardList::addItem(PassRefPtr<HistoryItem> prpItem) {
    RefPtr<HistoryItem> item = prpItem;
    if (!m_capacity || !m_enabled || !item)
        return;

    if (hasCurrentItem()) {
        // With five items and index 2, items 4 and 3 go, which leaves the current item last before
        // the append.
        while (m_entries.size() > uint64_t(m_current) + 1)
            dropItemAt(m_entries.size() - 1);
    }

    // Room is made at the old end only when the oldest item is not the current one, unless
    // the list holds a single item.
    if (m_entries.size() == m_capacity && (m_current || m_capacity == 1)) {
        dropItemAt(0);
        // At capacity 1 the index wraps from 0 to all ones here, and the increment after the
        // append wraps it back to 0, just as for the first item of an empty list.
        --m_current;
    }

    m_entries.append(item);
    m_entrySet.add(item);
    ++m_current;
}

void BackForwardList::goBack() {
    // The all-ones index is non-zero, so it needs the second test to stay put.
    if (m_current && hasCurrentItem())
        --m_current;
}

void BackForwardList::goForward() {
    if (m_current < lastIndex())
        ++m_current;
}

void BackForwardList::goToItem(HistoryItem* item) {
    if (!item || m_entries.isEmpty())
        return;
    size_t index = m_entries.find(item);
    if (index != Zarn::notFound)
        m_current = static_cast<unsigned>(index);
}

HistoryItem* BackForwardList::backItem() const {
    if (!m_current || !hasCurrentItem())
        return nullptr;
    return m_entries[m_current - 1].get();
}

HistoryItem* BackForwardList::currentItem() const {
    return hasCurrentItem() ? m_entries[m_current].get() : nullptr;
}

HistoryItem* BackForwardList::forwardItem() const {
    if (m_entries.isEmpty() || m_current >= lastIndex())
        return nullptr;
    return m_entries[m_current + 1].get();
}

HistoryItem* BackForwardList::itemAtIndex(int index) const {
    if (!hasCurrentItem())
        return nullptr;
    // Signed 64-bit arithmetic allows the negation below: with five items and index 2, offsets
    // from -2 to 2 are accepted.
    int64_t current = m_current;
    if (index < -current || index > forwardListCount())
        return nullptr;
    return m_entries[static_cast<size_t>(current + index)].get();
}

int BackForwardList::backListCount() const {
    return hasCurrentItem() ? static_cast<int>(m_current) : 0;
}

int BackForwardList::forwardListCount() const {
    if (!hasCurrentItem())
        return 0;
    return static_cast<int>(m_entries.size() - m_current - 1);
}

void BackForwardList::backListWithLimit(int limit, HistoryItemVector& list) const {
    list.clear();
    if (!hasCurrentItem())
        return;
    // Index 5 with limit 3 starts at 2 and yields items 2, 3 and 4.
    int64_t first = std::max<int64_t>(int64_t(m_current) - limit, 0);
    for (int64_t i = first; i < m_current; ++i)
        list.append(m_entries[static_cast<size_t>(i)]);
}

void BackForwardList::forwardListWithLimit(int limit, HistoryItemVector& list) const {
    list.clear();
    if (m_entries.isEmpty() || m_current >= lastIndex())
        return;
    int64_t last = std::min<int64_t>(int64_t(m_current) + limit, lastIndex());
    for (int64_t i = int64_t(m_current) + 1; i <= last; ++i)
        list.append(m_entries[static_cast<size_t>(i)]);
}

void BackForwardList::removeItem(HistoryItem* item) {
    if (!item)
        return;
    size_t index = m_entries.find(item);
    if (index == Zarn::notFound)
        return;
    m_entries.remove(index);
    m_entrySet.remove(item);

    if (!hasCurrentItem() || m_current < index)
        return;
    // Removing an earlier item shifts the current one down, so the index follows it. Removing the
    // current item makes its successor current, or the new last item if there is none; an emptied
    // list yields all ones, which is noCurrentItem.
    if (m_current > index)
        --m_current;
    else if (m_current >= m_entries.size())
        m_current = lastIndex();
}

void BackForwardList::setCapacity(int requested) {
    // A negative size would empty the list through the signed loop and then read back as
    // 4294967295.
    unsigned size = requested < 0 ? 0 : static_cast<unsigned>(requested);
    while (size < m_entries.size())
        dropItemAt(m_entries.size() - 1);

    if (!size)
        m_current = noCurrentItem;
    else if (m_current > lastIndex())
        m_current = lastIndex();
    m_capacity = size;
}

void BackForwardList::setEnabled(bool enabled) {
    m_enabled = enabled;
    // The first call empties the list, page cache entries included; the second only puts the
    // capacity back.
    if (!enabled) {
        int capacity = static_cast<int>(m_capacity);
        setCapacity(0);
        setCapacity(capacity);
    }
}

void BackForwardList::close() {
    for (auto& item : m_entries)
        pageCache()->remove(item.get());
    m_entries.clear();
    m_entrySet.clear();
    // Left as it was, the index would point past the emptied list.
    m_current = noCurrentItem;
    m_page = nullptr;
    m_closed = true;
}

} // namespace Tessaron
