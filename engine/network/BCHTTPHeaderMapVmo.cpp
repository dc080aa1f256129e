/*
 * Hashes, compares and finds HTTP header names without regard to case, and converts a header map
 * to and from a plain list for another thread. copyData writes copied strings into a vector; adopt
 * empties the map and refills it from such a vector, making the name atoms on the receiving side.
 */
#include "network/HTTPHeaderMap.h"

#include "zarn/OwnPtr.h"
#include "zarn/StringHashFunctions.h"

namespace Tessaron {

// Units are folded before hashing, so "ETag" and "etag" get the same hash. The folding must stay
// the same as in equal, or a lookup could miss a name that the table holds.
unsigned CaseFoldingHeaderHash::hash(const UChar* units, unsigned length) {
    Zarn::StringHasher hasher;
    for (unsigned i = 0; i < length; ++i)
        hasher.addCharacter(foldCase(units[i]));
    return hasher.hash();
}

bool CaseFoldingHeaderHash::equal(const UChar* a, unsigned aLength, const UChar* b,
                                  unsigned bLength) {
    if (aLength != bLength)
        return false;
    for (unsigned i = 0; i < aLength; ++i) {
        // Units that already match skip the folding: for "ETag" against "etag" only the first two
        // are folded.
        if (a[i] != b[i] && foldCase(a[i]) != foldCase(b[i]))
            return false;
    }
    return true;
}

bool CaseFoldingHeaderHash::equal(const StringImpl* a, const StringImpl* b) {
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return equal(a->characters(), a->length(), b->characters(), b->length());
}

namespace {

// Finds an entry by a plain string, so a lookup makes no atom.
struct StringKeyTranslator {
    static unsigned hash(const String& key) { return CaseFoldingHeaderHash::hash(key); }
    static bool equal(const AtomicString& slot, const String& key) {
        return CaseFoldingHeaderHash::equal(slot.impl(), key.impl());
    }
};

} // namespace

PassOwnPtr<CrossThreadHTTPHeaderMapData> HTTPHeaderMap::copyData() const {
    Zarn::OwnPtr<CrossThreadHTTPHeaderMapData> data = adoptPtr(new CrossThreadHTTPHeaderMapData);
    data->reserveInitialCapacity(size());
    for (const auto& entry : *this)
        data->uncheckedAppend(std::make_pair(entry.first.string().copy(), entry.second.copy()));
    return data.release();
}

void HTTPHeaderMap::adopt(PassOwnPtr<CrossThreadHTTPHeaderMapData> passed) {
    Zarn::OwnPtr<CrossThreadHTTPHeaderMapData> data(passed);
    // The old entries go before the null check, so adopting null leaves an empty map.
    clear();
    if (!data)
        return;
    for (const auto& header : *data) {
        // A null name would be the table's empty key.
        if (!header.first.isNull())
            set(AtomicString(header.first), header.second);
    }
}

String HTTPHeaderMap::get(const String& name) const {
    if (name.isNull())
        return String();
    auto it = find<String, StringKeyTranslator>(name);
    return it == end() ? String() : it->second;
}

} // namespace Tessaron
