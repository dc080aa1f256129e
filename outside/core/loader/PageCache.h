#pragma once
// PageCache (stand-in for the rest of the engine's): the cache of pages kept for going back and
// forward, reduced to dropping an item's cached page; each removal is recorded.

namespace Tessaron {

class HistoryItem;

class PageCache {
public:
    // Drops the cached page of the item, if it has one.
    void remove(HistoryItem*);
};

PageCache* pageCache();

} // namespace Tessaron
