#pragma once
// Stand-in: the memory cache's resources by URL, their size total and its loader; no eviction.
// remove() takes a resource out, which then lives only as long as its clients and handles.

#include "core/cache/Loader.h"
#include "core/platform/text/String.h"
#include "core/platform/text/StringHash.h"
#include "zarn/HashMap.h"

#include <cstdint>

namespace Tessaron {

class CachedCSSStyleSheet;
class CachedResource;
class DocLoader;

class Cache {
public:
    Loader* loader() { return &m_loader; }

    CachedResource* resourceForURL(const String& url) const;
    // Keeps the resource under its URL, in place of any other one there (which is removed).
    void add(CachedResource*);
    // Takes the resource out; it is deleted here when nothing else keeps it.
    void remove(CachedResource*);

    // The cached user style sheet for the URL, made and loaded (without the load permission
    // check and without load callbacks) on first request. Null for a URL that does not parse
    // and when another kind of resource sits under the URL.
    CachedCSSStyleSheet* requestUserCSSStyleSheet(DocLoader*, const String& url,
                                                  const String& charset);

    // Encoded plus decoded bytes of the resources in the cache.
    uint64_t totalSize() const { return m_totalSize; }
    void adjustSize(int64_t delta) { m_totalSize += static_cast<uint64_t>(delta); }

    // Removes every resource and forgets the loader's requests (tests).
    void clear();

private:
    Zarn::HashMap<String, CachedResource*> m_resources;
    uint64_t m_totalSize = 0;
    Loader m_loader;
};

// The one memory cache, made on first use.
Cache* cache();

} // namespace Tessaron
