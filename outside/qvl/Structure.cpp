/*
 * Tracks where an object's named properties lie, using entries in insertion order and an
 * open-addressed index over them. Adding a property to an ordinary structure makes a new one that
 * takes over the table; the older one keeps only its links, from which a lookup can rebuild the
 * table. A structure with a table but no previous link is a dictionary and is changed in place.
 * Each table owns one reference to each live key, so copying a table adds references while moving
 * it does not.
 */
#include "qvl/Structure.h"

#include "zarn/Assertions.h"
#include "zarn/HashFunctions.h"

#include <cstring>

namespace Qvl {

namespace {

constexpr unsigned minimumTableSize = 16;

// Storage grows from the three inline values to 8, then doubles.
size_t grownCapacity(size_t capacity) {
    return capacity == Structure::inlineStorageCapacity ? 8 : capacity * 2;
}

// The slot of the entry index for the name: the entry that holds it, or the empty slot where it
// would go.
unsigned* findSlot(PropertyMapHashTable* table, UString::Rep* name) {
    // The loop ends because addToTable keeps fewer than half the slots occupied, so an empty one
    // can be reached.
    unsigned h = name->hash();
    unsigned step = 0;
    while (true) {
        unsigned* slot = &table->indices[h & table->sizeMask];
        // Names match by address. The deleted marker equals no name, so the probe passes over
        // removed entries.
        if (!*slot || table->entries[*slot - 1].key == name)
            return slot;
        // An odd step shares no factor with the power-of-two size, so the probe visits each slot
        // before repeating.
        if (!step)
            step = Zarn::doubleHash(name->hash()) | 1;
        h += step;
    }
}

} // namespace

UString::Rep* PropertyMapHashTable::deletedKey() {
    // Never a property name: no identifier is this static's address.
    static char marker;
    return reinterpret_cast<UString::Rep*>(&marker);
}

// size must be a power of two, since sizeMask is size - 1. The entries stay uninitialized, so only
// the first entryCount of them may be read.
PropertyMapHashTable* PropertyMapHashTable::create(unsigned size) {
    auto* table =
        static_cast<PropertyMapHashTable*>(Zarn::fastMalloc(sizeof(PropertyMapHashTable)));
    std::memset(static_cast<void*>(table), 0, sizeof(PropertyMapHashTable));
    table->size = size;
    table->sizeMask = size - 1;
    table->indices = static_cast<unsigned*>(Zarn::fastMalloc(size * sizeof(unsigned)));
    std::memset(table->indices, 0, size * sizeof(unsigned));
    table->entryCapacity = size / 2;
    table->entries = static_cast<PropertyMapEntry*>(
        Zarn::fastMalloc(table->entryCapacity * sizeof(PropertyMapEntry)));
    return table;
}

void PropertyMapHashTable::destroy(PropertyMapHashTable* table) {
    if (!table)
        return;
    for (unsigned i = 0; i < table->entryCount; ++i) {
        // The marker is the address of a char, not a Rep, and removeProperty has already dropped
        // the reference of the key it replaced.
        if (table->entries[i].key != deletedKey())
            table->entries[i].key->deref();
    }
    Zarn::fastFree(table->indices);
    Zarn::fastFree(table->entries);
    Zarn::fastFree(table);
}

Structure::Structure(JSValue prototype, const TypeInfo& typeInfo)
    : m_typeInfo(typeInfo), m_prototype(prototype) {}

Structure::~Structure() {
    PropertyMapHashTable::destroy(m_propertyTable);
}

PassRefPtr<Structure> Structure::create(JSValue prototype, const TypeInfo& typeInfo) {
    return adoptRef(new Structure(prototype, typeInfo));
}

PropertyMapHashTable* Structure::copyTable() const {
    const PropertyMapHashTable* old = m_propertyTable;
    PropertyMapHashTable* table = PropertyMapHashTable::create(old->size);
    // Indices hold entry numbers rather than pointers, so a byte copy stays valid for the new
    // table.
    std::memcpy(table->indices, old->indices, old->size * sizeof(unsigned));
    std::memcpy(static_cast<void*>(table->entries), old->entries,
                old->entryCount * sizeof(PropertyMapEntry));
    table->keyCount = old->keyCount;
    table->deletedSentinelCount = old->deletedSentinelCount;
    table->lastIndexUsed = old->lastIndexUsed;
    table->entryCount = old->entryCount;
    // The byte copy took no references, yet destroy will drop one per live key in both tables.
    for (unsigned i = 0; i < table->entryCount; ++i) {
        if (table->entries[i].key != PropertyMapHashTable::deletedKey())
            table->entries[i].key->ref();
    }
    return table;
}

void Structure::addToTable(UString::Rep* name, unsigned attributes, ptrdiff_t offset) {
    if (!m_propertyTable)
        m_propertyTable = PropertyMapHashTable::create(minimumTableSize);
    PropertyMapHashTable* table = m_propertyTable;
    // With 16 slots the capacity is 8, so the eighth add finds 7 entries and moves to 32 slots
    // with room for 16.
    if (table->entryCount + 1 >= table->entryCapacity) {
        // Rebuild twice as large, leaving the deleted entries behind.
        PropertyMapHashTable* grown = PropertyMapHashTable::create(table->size * 2);
        for (unsigned i = 0; i < table->entryCount; ++i) {
            PropertyMapEntry& e = table->entries[i];
            if (e.key == PropertyMapHashTable::deletedKey())
                continue;
            // The key's reference moves along with the entry, so the old arrays are freed below
            // without a deref.
            grown->entries[grown->entryCount] = e;
            *findSlot(grown, e.key) = ++grown->entryCount;
        }
        grown->keyCount = table->keyCount;
        grown->lastIndexUsed = table->lastIndexUsed;
        Zarn::fastFree(table->indices);
        Zarn::fastFree(table->entries);
        Zarn::fastFree(table);
        m_propertyTable = table = grown;
    }
    // Searched only after a possible rebuild, as an earlier slot would point into freed indices.
    // The name must be absent: nothing here updates an existing entry.
    unsigned* slot = findSlot(table, name);
    ASSERT(!*slot);
    name->ref();
    table->entries[table->entryCount] = {name, offset, attributes, JSValue(),
                                         ++table->lastIndexUsed};
    *slot = ++table->entryCount;
    ++table->keyCount;
}

// Walks the links back to a structure that has a table, copies that table and replays the later
// adds oldest first, which gives the same order and offsets as the original adds.
void Structure::materializePropertyMap() {
    if (m_propertyTable || !m_previous)
        return;
    // The structures back to the nearest one with a table, oldest last.
    Structure* chain[64];
    size_t chainSize = 0;
    Structure* s = this;
    for (; s && !s->m_propertyTable; s = s->m_previous.get()) {
        if (s->m_nameInPrevious) {
            // When 64 steps are already collected, the next older structure builds its own table,
            // its own name included. The copy below then starts from it and only the newest 64 are
            // replayed.
            if (chainSize == std::size(chain)) {
                // Long chains are rebuilt in two steps.
                s->materializePropertyMap();
                break;
            }
            chain[chainSize++] = s;
        }
    }
    if (s && s->m_propertyTable)
        m_propertyTable = s->copyTable();
    while (chainSize) {
        Structure* step = chain[--chainSize];
        addToTable(step->m_nameInPrevious.get(), step->m_attributesInPrevious,
                   step->m_offsetInPrevious);
    }
}

ptrdiff_t Structure::get(UString::Rep* name, unsigned& attributes) {
    materializePropertyMap();
    if (!m_propertyTable)
        return -1;
    unsigned index = *findSlot(m_propertyTable, name);
    if (!index)
        return -1;
    const PropertyMapEntry& e = m_propertyTable->entries[index - 1];
    attributes = e.attributes;
    return e.offset;
}

// One growth step is enough because the size rises by one per add: the fourth property takes the
// capacity from 3 to 8, the ninth from 8 to 16.
void Structure::growStorageIfNeeded() {
    if (m_propertyStorageSize > m_propertyStorageCapacity)
        m_propertyStorageCapacity = grownCapacity(m_propertyStorageCapacity);
}

PassRefPtr<Structure> Structure::addPropertyTransition(Structure* structure, UString::Rep* name,
                                                       unsigned attributes, ptrdiff_t& offset) {
    if (!structure->m_previous && structure->m_propertyTable) {
        // A dictionary belongs to one object: it changes in place.
        offset = static_cast<ptrdiff_t>(structure->m_propertyStorageSize++);
        structure->growStorageIfNeeded();
        structure->addToTable(name, attributes, offset);
        if (attributes & (Getter | Setter))
            structure->setHasGetterSetterProperties();
        return structure;
    }
    RefPtr<Structure> transition =
        adoptRef(new Structure(structure->m_prototype, structure->m_typeInfo));
    // An earlier transition may have taken this table, so it is rebuilt before being handed on.
    structure->materializePropertyMap();
    transition->m_propertyTable = structure->m_propertyTable;
    // Cleared because each destructor frees its own table, and two owners would free it twice.
    structure->m_propertyTable = nullptr;
    transition->m_previous = structure;
    transition->m_nameInPrevious = name;
    transition->m_attributesInPrevious = attributes;
    transition->m_flags = structure->m_flags;
    transition->m_propertyStorageCapacity = structure->m_propertyStorageCapacity;
    // The old size is the new property's offset: after three properties the next goes to offset 3.
    offset = static_cast<ptrdiff_t>(structure->m_propertyStorageSize);
    transition->m_offsetInPrevious = offset;
    transition->m_propertyStorageSize = structure->m_propertyStorageSize + 1;
    transition->growStorageIfNeeded();
    transition->addToTable(name, attributes, offset);
    if (attributes & (Getter | Setter))
        transition->setHasGetterSetterProperties();
    return transition.release();
}

// The result has no previous link and gets a table even when there are no properties, which is how
// addPropertyTransition recognizes a dictionary. The source keeps its own table, as other objects
// may share it.
PassRefPtr<Structure> Structure::toDictionary(Structure* structure) {
    RefPtr<Structure> dictionary =
        adoptRef(new Structure(structure->m_prototype, structure->m_typeInfo));
    structure->materializePropertyMap();
    dictionary->m_propertyTable = structure->m_propertyTable
                                      ? structure->copyTable()
                                      : PropertyMapHashTable::create(minimumTableSize);
    dictionary->m_flags = structure->m_flags;
    dictionary->m_propertyStorageCapacity = structure->m_propertyStorageCapacity;
    dictionary->m_propertyStorageSize = structure->m_propertyStorageSize;
    return dictionary.release();
}

// Works only on a table that is present and does not rebuild one. It suits dictionaries: in a
// linked structure, a later rebuild from the links would bring the name back.
ptrdiff_t Structure::removeProperty(UString::Rep* name) {
    if (!m_propertyTable)
        return -1;
    unsigned index = *findSlot(m_propertyTable, name);
    if (!index)
        return -1;
    PropertyMapEntry& e = m_propertyTable->entries[index - 1];
    ptrdiff_t offset = e.offset;
    // The index stays so later names of the same probe sequence are still found.
    e.key->deref();
    e.key = PropertyMapHashTable::deletedKey();
    e.offset = -1;
    --m_propertyTable->keyCount;
    ++m_propertyTable->deletedSentinelCount;
    // The storage size is not reduced, so the freed offset is not handed out again by later adds.
    return offset;
}

} // namespace Qvl
