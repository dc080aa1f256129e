/*
 * Keeps one process-wide map from URL to resource, where add() and remove() change the entry, the
 * size total and the resource's in-cache flag together.
 */
#include "core/Cache.h"

#include "core/CachedResource.h"

namespace Tessaron {

Cache* cache() {
    static Cache* theCache = new Cache;
    return theCache;
}

CachedResource* Cache::resourceForURL(const String& url) const {
    auto it = m_resources.find(url);
    return it == m_resources.end() ? nullptr : it->second;
}

void Cache::add(CachedResource* resource) {
    if (!resource || resource->inCache())
        return;
    // Another resource under the same URL leaves through remove(), so its size and flag are
    // settled before its entry is replaced.
    if (CachedResource* old = resourceForURL(resource->url()))
        remove(old);
    m_resources.set(resource->url(), resource);
    resource->setInCache(true);
    adjustSize(static_cast<int64_t>(resource->size()));
}

void Cache::remove(CachedResource* resource) {
    if (!resource || !resource->inCache())
        return;
    m_resources.remove(resource->url());
    adjustSize(-static_cast<int64_t>(resource->size()));
    resource->setInCache(false);
    // Comes last because the resource may not exist afterwards.
    resource->deleteIfPossible();
}

void Cache::clear() {
    // remove() erases from m_resources, so the loop below walks a copy.
    Zarn::Vector<CachedResource*> resources;
    for (const auto& entry : m_resources)
        resources.append(entry.second);
    m_loader.reset();
    for (CachedResource* resource : resources)
        remove(resource);
}

} // namespace Tessaron
