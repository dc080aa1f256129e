#pragma once
// What an HTML collection remembers between queries: the last item found and its position, the
// length once counted, and the elements by id and by name. One record per owner (the document
// per collection kind and name, a form for its controls) is shared by every collection object
// made over that owner. Answers hold until the base resets the record on a change of the
// document's tree version.

#include "platform/text/AtomicString.h"
#include "zarn/HashMap.h"
#include "zarn/Vector.h"

#include <cstdint>

namespace Tessaron {

class Element;

struct CollectionCache {
    // Atom bodies are unique, so the pointer is the key.
    using NodeCacheMap =
        Zarn::HashMap<StringImpl*, Zarn::Vector<Element*>*, Zarn::PtrHash<StringImpl*>>;

    CollectionCache();
    // Deep: every element vector is copied; the scalars are copied as values.
    CollectionCache(const CollectionCache&);
    CollectionCache& operator=(const CollectionCache&) = delete;
    ~CollectionCache();

    void swap(CollectionCache&);
    // Forgets every answer; the version stays.
    void reset();

    // Appends `element` to the vector of `key` in `map`, making the vector on first use.
    static void append(NodeCacheMap& map, const AtomicString& key, Element* element);

    uint32_t version = 0;
    Element* current;
    uint32_t position;
    uint32_t length;
    int32_t elementsArrayPosition;
    NodeCacheMap idCache;
    NodeCacheMap nameCache;
    bool hasLength;
    bool hasNameCache;
    // The named walk's own place, kept apart from current and position so that a named lookup
    // never moves the positional cache: the element found last and, for the form's walk, how
    // many matches came before it.
    Element* namedCurrent;
    uint32_t namedPosition;

private:
    static void copyCacheMap(NodeCacheMap& destination, const NodeCacheMap& source);
    static void clearCacheMap(NodeCacheMap&);
};

} // namespace Tessaron
