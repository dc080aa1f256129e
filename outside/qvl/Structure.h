#pragma once
// Stand-in: the shape of a cell, with property transitions and tables rebuilt on demand.
// Its type, its prototype and where each named property lies in its storage. Adding a property
// makes a new Structure that links back to the one before; the newest takes over the property
// table, and an older one rebuilds its table from the links when it is asked
// (materializePropertyMap).

#include "qvl/JSValue.h"
#include "qvl/UString.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"

#include <cstddef>

namespace Qvl {

enum JSType : unsigned char {
    UnspecifiedType = 0,
    UndefinedType = 1,
    BooleanType = 2,
    NumberType = 3,
    NullType = 4,
    StringType = 5,
    ObjectType = 6,
    GetterSetterType = 7,
};

// Property attributes.
enum : unsigned {
    None = 0,
    ReadOnly = 1 << 1,
    DontEnum = 1 << 2,
    DontDelete = 1 << 3,
    Function = 1 << 4,
    Getter = 1 << 5,
    Setter = 1 << 6,
};

class TypeInfo {
public:
    // The object's own properties are found by the standard lookup (the structure's table and
    // the prototype identifier); a class that answers some itself leaves it clear.
    static constexpr unsigned HasStandardGetOwnPropertySlot = 0x20;

    constexpr TypeInfo(JSType type, unsigned flags = 0) : m_type(type), m_flags(flags) {}
    JSType type() const { return m_type; }
    unsigned flags() const { return m_flags; }
    bool hasStandardGetOwnPropertySlot() const { return m_flags & HasStandardGetOwnPropertySlot; }

private:
    JSType m_type;
    unsigned m_flags;
};

struct PropertyMapEntry {
    UString::Rep* key; // holds a reference; the deleted marker once removed
    ptrdiff_t offset;  // -1 = none
    unsigned attributes;
    JSValue specificValue;
    unsigned index; // enumeration order
};

// size entry indices (0 = empty, else a 1-based entry number) followed by the entries.
struct PropertyMapHashTable {
    unsigned sizeMask;
    unsigned size;
    unsigned keyCount;
    unsigned deletedSentinelCount;
    unsigned lastIndexUsed;
    unsigned entryCount; // entries in use or deleted
    unsigned entryCapacity;
    unsigned* indices;
    PropertyMapEntry* entries;

    static PropertyMapHashTable* create(unsigned size);
    static void destroy(PropertyMapHashTable*);
    static UString::Rep* deletedKey();
};

class Structure : public Zarn::RefCounted<Structure> {
public:
    static constexpr size_t inlineStorageCapacity = 3;
    static constexpr unsigned char HasGetterSetterProperties = 1 << 2;

    static PassRefPtr<Structure> create(JSValue prototype, const TypeInfo&);
    ~Structure();

    // The structure of an object after a property is added; offset tells where it goes. The new
    // structure takes this one's property table.
    static PassRefPtr<Structure> addPropertyTransition(Structure*, UString::Rep* name,
                                                       unsigned attributes, ptrdiff_t& offset);
    // A structure of this object's own, with its own copy of the table, for a deletion or a
    // prototype change.
    static PassRefPtr<Structure> toDictionary(Structure*);

    const TypeInfo& typeInfo() const { return m_typeInfo; }
    JSValue storedPrototype() const { return m_prototype; }
    void setPrototype(JSValue prototype) { m_prototype = prototype; }
    Structure* previousID() const { return m_previous.get(); }
    PropertyMapHashTable* propertyTable() const { return m_propertyTable; }
    // The table rebuilt from the links back to earlier structures.
    void materializePropertyMap();
    size_t propertyStorageCapacity() const { return m_propertyStorageCapacity; }
    size_t propertyStorageSize() const { return m_propertyStorageSize; }
    bool hasGetterSetterProperties() const { return m_flags & HasGetterSetterProperties; }
    void setHasGetterSetterProperties() { m_flags |= HasGetterSetterProperties; }

    // Offset of the name, -1 when absent.
    ptrdiff_t get(UString::Rep* name, unsigned& attributes);
    // Removes the name from this structure's own table; its offset, or -1.
    ptrdiff_t removeProperty(UString::Rep* name);
    template <typename F> void forEachProperty(F f);

    static void* operator new(size_t size) { return Zarn::fastMalloc(size); }
    static void operator delete(void* p) { Zarn::fastFree(p); }

private:
    Structure(JSValue prototype, const TypeInfo&);
    void addToTable(UString::Rep* name, unsigned attributes, ptrdiff_t offset);
    void growStorageIfNeeded();
    PropertyMapHashTable* copyTable() const;

    TypeInfo m_typeInfo;
    JSValue m_prototype;
    RefPtr<Structure> m_previous;
    RefPtr<UString::Rep> m_nameInPrevious;
    unsigned m_attributesInPrevious = 0;
    ptrdiff_t m_offsetInPrevious = -1;
    PropertyMapHashTable* m_propertyTable = nullptr;
    size_t m_propertyStorageCapacity = inlineStorageCapacity;
    size_t m_propertyStorageSize = 0;
    unsigned char m_flags = 0;
};

template <typename F> void Structure::forEachProperty(F f) {
    if (!m_propertyTable)
        materializePropertyMap();
    if (!m_propertyTable)
        return;
    for (unsigned i = 0; i < m_propertyTable->entryCount; ++i) {
        PropertyMapEntry& e = m_propertyTable->entries[i];
        if (e.key != PropertyMapHashTable::deletedKey() && e.offset != -1)
            f(e);
    }
}

} // namespace Qvl
