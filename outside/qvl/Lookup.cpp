/*
 * Hashes a static property list into entries on first use and looks names up in them. A lookup
 * first makes sure the entries belong to the caller's global data and rebuilds them when the
 * serial differs. Each filled entry holds a reference to its key, which deleteTable gives back.
 */
#include "qvl/Lookup.h"

#include "qvl/ExecState.h"
#include "qvl/Identifier.h"
#include "qvl/JSGlobalData.h"
#include "zarn/FastMalloc.h"

#include <cstdio>
#include <cstdlib>

namespace Qvl {

unsigned HashTable::globalDataSerial(JSGlobalData* globalData) {
    return globalData->serial();
}

void HashTable::createTable(JSGlobalData* globalData) const {
    deleteTable();
    int count = 0;
    while (values[count].key)
        ++count;
    // Buckets as the mask says, and overflow room for every value, whatever compactSize holds.
    int buckets = compactHashSizeMask + 1;
    // With a mask of 7 and three values, buckets are 0 to 7 and overflow starts at 8, so three
    // names in one bucket still fit.
    int capacity = buckets + count;
    if (compactSize > capacity)
        capacity = compactSize;
    // The zeroing matters: a null key marks an empty bucket and a null next ends a chain.
    auto* entries =
        static_cast<HashEntry*>(Zarn::fastZeroedMalloc(sizeof(HashEntry) * size_t(capacity)));
    int nextOverflow = buckets;
    for (int i = 0; i < count; ++i) {
        UString::Rep* key = Identifier::add(globalData, values[i].key).leakRef();
        HashEntry* entry = &entries[key->existingHash() & unsigned(compactHashSizeMask)];
        if (entry->key) {
            while (entry->next)
                entry = entry->next;
            entry->next = &entries[nextOverflow++];
            entry = entry->next;
        }
        *entry = {key, values[i].attributes, values[i].getter, values[i].setter, nullptr};
    }
    table = entries;
    builtFor = globalData->serial();
}

void HashTable::deleteTable() const {
    if (!table)
        return;
    int count = 0;
    while (values[count].key)
        ++count;
    // Must match the capacity worked out in createTable, or keys would be missed or read past the
    // end.
    int capacity = compactHashSizeMask + 1 + count;
    if (compactSize > capacity)
        capacity = compactSize;
    for (int i = 0; i < capacity; ++i) {
        if (table[i].key)
            table[i].key->deref();
    }
    Zarn::fastFree(const_cast<HashEntry*>(table));
    table = nullptr;
}

const HashEntry* HashTable::entry(ExecState* exec, const Identifier& name) const {
    initializeIfNeeded(&exec->globalData());
    UString::Rep* rep = name.ustring().rep();
    const HashEntry* entry = &table[rep->existingHash() & unsigned(compactHashSizeMask)];
    if (!entry->key)
        return nullptr;
    do {
        // Names are compared by address, so the lookup needs the same rep that Identifier::add
        // returned.
        if (entry->key == rep)
            return entry;
        entry = entry->next;
    } while (entry);
    return nullptr;
}

} // namespace Qvl
