#pragma once
// Stand-in: the back-forward page cache, reduced to dropping an item's page; removals are recorded.

namespace Tessaron {

class HistoryItem;

class PageCache {
public:
    // Drops the cached page of the item, if it has one.
    void remove(HistoryItem*);
};

PageCache* pageCache();

} // namespace Tessaron
