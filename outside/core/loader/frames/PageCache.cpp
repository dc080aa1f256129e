/*
 * Records each removal with its history item; the one shared cache is built on first use.
 */
#include "core/loader/frames/PageCache.h"

#include "core/recorders/PageCallRecorder.h"

namespace Tessaron {

void PageCache::remove(HistoryItem* item) {
    pageCallRecorder().record("PageCache::remove", item);
}

PageCache* pageCache() {
    static PageCache cache;
    return &cache;
}

} // namespace Tessaron
