/*
 * Gives script objects their property storage and an inline lookup path. An object's structure
 * maps names to offsets and also decides which arm of the storage union is live, so structure and
 * storage have to change together. A read runs from get through getPropertySlot, which visits the
 * object and then its prototypes, to a hash probe that fills a PropertySlot; get then takes the
 * value out of the slot. Accessor pairs sit in the same storage as plain values, as GetterSetter
 * cells, and are told apart during the probe.
 */
#pragma once
// Stand-in: script objects with properties in structure tables, prototypes and getter-setters.
// A cell whose properties lie in its structure's table and its storage, the three values inline
// in the object or an outside vector once there are more.

#include "qvl/ExecState.h"
#include "qvl/Identifier.h"
#include "qvl/JSCell.h"
#include "qvl/PropertySlot.h"

#include "zarn/Vector.h"

namespace Qvl {

class JSObject : public JSCell {
public:
    static const ClassInfo s_info;

    // A new plain object whose prototype is the given value (null or an object).
    static JSObject* create(ExecState*, JSValue prototype);
    // The flag set here lets getPropertySlot call the standard own lookup directly. A subclass
    // whose getOwnPropertySlot answers anything more needs a structure without it, or its override
    // is passed over during the walk.
    static PassRefPtr<Structure> createStructure(JSValue prototype) {
        return Structure::create(prototype,
                                 TypeInfo(ObjectType, TypeInfo::HasStandardGetOwnPropertySlot));
    }

    explicit JSObject(PassRefPtr<Structure>);
    ~JSObject() override;

    // The cell operations.
    JSValue toPrimitive(ExecState*, PreferredPrimitiveType) const override;
    bool getPrimitiveNumber(ExecState*, double& number, JSValue& value) override;
    bool toBoolean(ExecState*) const override;
    double toNumber(ExecState*) const override;
    UString toString(ExecState*) const override;
    JSObject* toObject(ExecState*) const override;
    void mark() override;
    const ClassInfo* classInfo() const override { return &s_info; }
    using JSCell::put;
    void put(ExecState*, const Identifier& propertyName, JSValue, PutPropertySlot&) override;
    void put(ExecState*, unsigned propertyName, JSValue) override;
    bool deleteProperty(ExecState*, const Identifier& propertyName) override;
    bool deleteProperty(ExecState*, unsigned propertyName) override;
    JSObject* toThisObject(ExecState*) const override;
    bool getOwnPropertySlot(ExecState*, const Identifier& propertyName, PropertySlot&) override;
    bool getOwnPropertySlot(ExecState*, unsigned propertyName, PropertySlot&) override;

    // The object operations, in the order of the table that continues the cell's.
    virtual UString className() const;
    // Declaration order fixes the layout of the virtual table, so inserting or moving a virtual
    // function here shifts the ones after it.
    virtual void putWithAttributes(ExecState*, const Identifier& propertyName, JSValue,
                                   unsigned attributes, bool checkReadOnly, PutPropertySlot&);
    virtual void putWithAttributes(ExecState*, const Identifier& propertyName, JSValue,
                                   unsigned attributes);
    virtual void putWithAttributes(ExecState*, unsigned propertyName, JSValue, unsigned attributes);
    virtual JSValue defaultValue(ExecState*, PreferredPrimitiveType) const;
    virtual bool hasInstance(ExecState*, JSValue value, JSValue prototypeProperty);
    virtual void getPropertyNames(ExecState*, Zarn::Vector<Identifier>&);
    virtual JSValue unwrappedObject() { return this; }
    virtual bool getPropertyAttributes(ExecState*, const Identifier& propertyName,
                                       unsigned& attributes) const;
    virtual void defineGetter(ExecState*, const Identifier& propertyName, JSObject* getter);
    virtual void defineSetter(ExecState*, const Identifier& propertyName, JSObject* setter);
    virtual JSValue lookupGetter(ExecState*, const Identifier& propertyName);
    virtual JSValue lookupSetter(ExecState*, const Identifier& propertyName);
    virtual bool isGlobalObject() const { return false; }
    virtual bool isVariableObject() const { return false; }
    virtual bool isActivationObject() const { return false; }
    virtual bool isWatchdogException() const { return false; }
    virtual bool isNotAnObjectErrorStub() const { return false; }

    // The value of a named property along the prototype chain, or undefined.
    JSValue get(ExecState*, const Identifier& propertyName) const;
    JSValue get(ExecState*, unsigned propertyName) const;
    bool getPropertySlot(ExecState*, const Identifier& propertyName, PropertySlot&);
    bool hasProperty(ExecState*, const Identifier& propertyName) const;
    JSValue prototype() const { return structure()->storedPrototype(); }
    void setPrototype(JSValue prototype);

    // The own lookup of the standard path: the structure's table, then the prototype
    // identifier.
    bool getOwnPropertySlotForObject(ExecState*, const Identifier& propertyName, PropertySlot&);
    // Only the structure's table; no prototype identifier.
    bool getOwnTablePropertySlot(const Identifier& propertyName, PropertySlot&);
    // The lookup calls this when the value at location is a GetterSetter; location points into
    // this object's current storage.
    void fillGetterPropertySlot(PropertySlot&, JSValue* location);

    // The structure's capacity is the only sign of which union arm is live. Giving the object a
    // structure of another capacity without moving the values would make inline values be read as
    // a pointer, or the reverse.
    JSValue* propertyStorage() {
        return structure()->propertyStorageCapacity() == Structure::inlineStorageCapacity
                   ? m_storage.inlineValues
                   : m_storage.outside;
    }
    const JSValue* propertyStorage() const {
        return const_cast<JSObject*>(this)->propertyStorage();
    }
    JSValue getDirect(const Identifier& propertyName) const;
    void putDirect(const Identifier& propertyName, JSValue, unsigned attributes = 0);

private:
    // The union carries no tag of its own. A new object starts with the inline array live and
    // value-initialised.
    union Storage {
        Storage() : inlineValues{} {}
        JSValue inlineValues[Structure::inlineStorageCapacity];
        JSValue* outside;
    } m_storage;
};

// A new member, or a larger inline capacity, that pushes the object past 64 bytes stops the build
// here.
static_assert(sizeof(JSObject) <= 64, "an object fits one cell position");

// The cast is unchecked: the value must already be known to hold an object, as getPropertySlot
// makes sure with isObject.
inline JSObject* asObject(JSValue value) {
    return static_cast<JSObject*>(value.asCell());
}

// A property's getter and setter functions, stored as the property's value.
class GetterSetter : public JSCell {
public:
    explicit GetterSetter(ExecState*);

    bool isGetterSetter() const override { return true; }
    JSValue toPrimitive(ExecState*, PreferredPrimitiveType) const override;
    bool getPrimitiveNumber(ExecState*, double& number, JSValue& value) override;
    bool toBoolean(ExecState*) const override;
    double toNumber(ExecState*) const override;
    UString toString(ExecState*) const override;
    JSObject* toObject(ExecState*) const override;
    void mark() override;

    JSObject* getter() const { return m_getter; }
    void setGetter(JSObject* getter) { m_getter = getter; }
    JSObject* setter() const { return m_setter; }
    void setSetter(JSObject* setter) { m_setter = setter; }

private:
    // Null means that this half of the pair has not been set, so a property can have a getter
    // without a setter or the reverse.
    JSObject* m_getter = nullptr;
    JSObject* m_setter = nullptr;
};

// The standard own lookup on the structure's table; no call into the engine but to build a
// table that a structure can make.
inline bool JSObject::getOwnTablePropertySlot(const Identifier& propertyName, PropertySlot& slot) {
    Structure* s = structure();
    PropertyMapHashTable* table = s->propertyTable();
    if (!table) {
        // A missing table does not yet mean that there are no properties: a structure with a
        // predecessor can build its table on demand. Without one, the name is absent.
        if (!s->previousID())
            return false;
        s->materializePropertyMap();
        table = s->propertyTable();
        if (!table)
            return false;
    }
    // Keys are matched by the address of their Rep, not by text, so equal text held in a different
    // Rep would miss.
    UString::Rep* rep = propertyName.ustring().rep();
    unsigned h = rep->existingHash();
    // Entry numbers are counted from 1, which leaves 0 to mark a free position and end the search.
    // With a sizeMask of 7, a hash of 13 starts at position 5.
    unsigned index = table->indices[h & table->sizeMask];
    if (!index)
        return false;
    if (table->entries[index - 1].key != rep) {
        // The low bit makes the step odd, so in a table whose size is a power of two the probe
        // reaches every position before repeating. From hash 13 a step of 3 gives 16, position 0,
        // then 19, position 3. A miss ends only at a free position, so the table must keep at
        // least one.
        unsigned step = Zarn::doubleHash(rep->existingHash()) | 1;
        do {
            h += step;
            index = table->indices[h & table->sizeMask];
            if (!index)
                return false;
        } while (table->entries[index - 1].key != rep);
    }
    ptrdiff_t offset = table->entries[index - 1].offset;
    // An entry without a storage offset counts as absent although its key matched.
    if (offset == -1)
        return false;
    JSValue* location = propertyStorage() + offset;
    // Testing the structure's flag first spares ordinary objects the look at the value's cell. A
    // structure holding an accessor must have the flag set, or the GetterSetter cell itself would
    // be handed out as the value.
    if (s->hasGetterSetterProperties() && location->isGetterSetter()) {
        fillGetterPropertySlot(slot, location);
        return true;
    }
    // The slot is given the address of the value, which holds only while the object's storage
    // stays where it is.
    slot.setValueSlot(this, location, offset);
    return true;
}

inline bool JSObject::getOwnPropertySlotForObject(ExecState* exec, const Identifier& propertyName,
                                                  PropertySlot& slot) {
    if (getOwnTablePropertySlot(propertyName, slot))
        return true;
    // Tested after the table, so an own property stored under this name wins over the structure's
    // prototype.
    if (propertyName == exec->globalData().propertyNames().underscoreProto) {
        slot.setValue(prototype());
        return true;
    }
    return false;
}

inline bool JSObject::getPropertySlot(ExecState* exec, const Identifier& propertyName,
                                      PropertySlot& slot) {
    // The walk ends only at a hit or at a prototype that is not an object, so the chain must be
    // free of cycles.
    JSObject* object = this;
    while (true) {
        bool found = object->structure()->typeInfo().hasStandardGetOwnPropertySlot()
                         ? object->getOwnPropertySlotForObject(exec, propertyName, slot)
                         : object->getOwnPropertySlot(exec, propertyName, slot);
        if (found)
            return true;
        JSValue proto = object->prototype();
        if (!proto.isObject())
            return false;
        object = asObject(proto);
    }
}

inline JSValue JSObject::get(ExecState* exec, const Identifier& propertyName) const {
    // The slot is built on the object the read started from, even when the property turns up
    // further along the chain.
    PropertySlot slot(this);
    if (const_cast<JSObject*>(this)->getPropertySlot(exec, propertyName, slot))
        return slot.getValue(exec, propertyName);
    return jsUndefined();
}

} // namespace Qvl
