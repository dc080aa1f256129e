#pragma once
// Stand-in: the static property tables of wrapper classes, hashed once per global data.
// A constant list of names with their getters and setters, built into a hashed entry table
// whose keys are identifiers.

#include "qvl/PropertySlot.h"
#include "qvl/UString.h"

namespace Qvl {

class JSGlobalData;
class JSObject;

typedef void (*PutFunction)(ExecState*, JSObject* base, JSValue);

struct HashTableValue {
    const char* key;
    unsigned char attributes;
    PropertySlot::GetValueFunc getter;
    PutFunction setter;
};

struct HashEntry {
    UString::Rep* key; // null = empty bucket
    unsigned char attributes;
    PropertySlot::GetValueFunc getter;
    PutFunction setter;
    HashEntry* next; // the next entry of the same bucket
};

struct HashTable {
    // Buckets (a power of two) plus room for the entries that share a bucket.
    int compactSize;
    int compactHashSizeMask;
    const HashTableValue* values;   // ends with a null key
    mutable const HashEntry* table; // null until built
    mutable unsigned builtFor;      // the global data's serial the keys belong to

    // Builds the entry table unless it was built with this global data.
    void initializeIfNeeded(JSGlobalData* globalData) const {
        if (!table || builtFor != globalDataSerial(globalData))
            createTable(globalData);
    }
    void createTable(JSGlobalData*) const;
    void deleteTable() const;

    // The entry of the name, or null.
    const HashEntry* entry(ExecState*, const Identifier&) const;

private:
    static unsigned globalDataSerial(JSGlobalData*);
};

// A table's sizes for a count of values: buckets at least twice the count.
constexpr int hashTableMaskFor(int valueCount) {
    int size = 2;
    while (size < valueCount * 2)
        size *= 2;
    return size - 1;
}

} // namespace Qvl
