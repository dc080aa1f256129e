/*
 * Sets up, copies, swaps and clears the answers a collection remembers. The two maps own their
 * element vectors through raw pointers, so vectors are made in append and in the map copy and
 * freed in clearCacheMap, which both reset and the destructor use; the elements themselves are not
 * owned.
 */
#include "document/dom/CollectionCache.h"

#include <utility>

namespace Tessaron {

CollectionCache::CollectionCache() {
    // Most scalar fields have no initializer in the struct and get their first values here; the
    // maps are still empty, so clearing them frees nothing.
    reset();
}

CollectionCache::CollectionCache(const CollectionCache& other)
    : version(other.version), current(other.current), position(other.position),
      length(other.length), elementsArrayPosition(other.elementsArrayPosition),
      hasLength(other.hasLength), hasNameCache(other.hasNameCache),
      namedCurrent(other.namedCurrent), namedPosition(other.namedPosition) {
    // The copy gets vectors of its own, since sharing them would have both destructors delete the
    // same ones.
    copyCacheMap(idCache, other.idCache);
    copyCacheMap(nameCache, other.nameCache);
}

CollectionCache::~CollectionCache() {
    clearCacheMap(idCache);
    clearCacheMap(nameCache);
}

void CollectionCache::swap(CollectionCache& other) {
    std::swap(version, other.version);
    std::swap(current, other.current);
    std::swap(position, other.position);
    std::swap(length, other.length);
    std::swap(elementsArrayPosition, other.elementsArrayPosition);
    // Swapping the maps moves ownership of the vectors along with them, without copying any.
    idCache.swap(other.idCache);
    nameCache.swap(other.nameCache);
    std::swap(hasLength, other.hasLength);
    std::swap(hasNameCache, other.hasNameCache);
    std::swap(namedCurrent, other.namedCurrent);
    std::swap(namedPosition, other.namedPosition);
}

void CollectionCache::reset() {
    current = nullptr;
    position = 0;
    length = 0;
    hasLength = false;
    elementsArrayPosition = 0;
    clearCacheMap(idCache);
    clearCacheMap(nameCache);
    hasNameCache = false;
    namedCurrent = nullptr;
    namedPosition = 0;
}

void CollectionCache::append(NodeCacheMap& map, const AtomicString& key, Element* element) {
    // Adding a null finds or makes the slot in one lookup; a value that is still null means the
    // key has no vector yet.
    auto result = map.add(key.impl(), nullptr);
    if (!result.first->second) {
        // Most ids and names belong to one element: room for one, rather than the sixteen of
        // a first append, keeps the vectors (and the next ones a lookup will want) close.
        result.first->second = new Zarn::Vector<Element*>;
        result.first->second->reserveInitialCapacity(1);
    }
    result.first->second->append(element);
}

void CollectionCache::copyCacheMap(NodeCacheMap& destination, const NodeCacheMap& source) {
    for (const auto& entry : source)
        destination.add(entry.first, new Zarn::Vector<Element*>(*entry.second));
}

void CollectionCache::clearCacheMap(NodeCacheMap& map) {
    // The vectors go first, because clearing the map drops only the pointers to them.
    for (auto& entry : map)
        delete entry.second;
    map.clear();
}

} // namespace Tessaron
