/*
 * Keeps loaded resources by URL along with a running total of their bytes. The map holds plain
 * pointers, and each resource's inCache flag mirrors its place in the map, which makes repeated
 * add and remove calls harmless.
 */
#include "core/cache/Cache.h"

#include "cache/CachedCSSStyleSheet.h"
#include "core/cache/CachedResource.h"
#include "core/cache/DocLoader.h"
#include "core/platform/KURL.h"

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
    // The old resource leaves first, so its bytes are subtracted and its flag is cleared.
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
    // adjustSize adds modulo 2^64, so a total of 500 with a delta of -200 becomes 300.
    adjustSize(-static_cast<int64_t>(resource->size()));
    resource->setInCache(false);
    // Stays last, because the resource may be deleted here.
    resource->deleteIfPossible();
}

CachedCSSStyleSheet* Cache::requestUserCSSStyleSheet(DocLoader* docLoader, const String& url,
                                                     const String& charset) {
    if (!KURL(url).isValid())
        return nullptr;
    // A cached sheet is returned whatever charset was asked for.
    if (CachedResource* existing = resourceForURL(url)) {
        if (existing->type() != CachedResource::CSSStyleSheet)
            return nullptr;
        return static_cast<CachedCSSStyleSheet*>(existing);
    }
    CachedCSSStyleSheet* sheet = new CachedCSSStyleSheet(url, charset);
    add(sheet);
    sheet->load(docLoader, false, true, false);
    return sheet;
}

CachedCSSStyleSheet* DocLoader::requestUserCSSStyleSheet(const String& url, const String& charset) {
    return cache()->requestUserCSSStyleSheet(this, url, charset);
}

void Cache::clear() {
    // The pointers are copied because remove() changes the map, which would upset a loop over it.
    Zarn::Vector<CachedResource*> resources;
    for (const auto& entry : m_resources)
        resources.append(entry.second);
    m_loader.reset();
    for (CachedResource* resource : resources)
        remove(resource);
}

} // namespace Tessaron
