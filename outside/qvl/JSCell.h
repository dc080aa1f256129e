#pragma once
// Stand-in: the base of everything the heap holds, with its operations in table order.
// A cell's first word is its table of virtual operations and its second its Structure; the
// operations are declared in the order of that table.

#include "qvl/CallData.h"
#include "qvl/ClassInfo.h"
#include "qvl/JSValue.h"
#include "qvl/Structure.h"

#include <cstddef>
#include <cstdint>

namespace Qvl {

class Identifier;
class JSGlobalData;
class JSString;
class PropertySlot;
class PutPropertySlot;

class JSCell {
public:
    // Cells come from the heap of a global data; freeing one gives its position back.
    static void* operator new(size_t, JSGlobalData*);
    static void* operator new(size_t, ExecState*);
    static void operator delete(void*, JSGlobalData*) {}
    static void operator delete(void*, ExecState*) {}
    static void operator delete(void*);

    explicit JSCell(Structure*);
    virtual ~JSCell();
    JSCell(const JSCell&) = delete;
    JSCell& operator=(const JSCell&) = delete;

    virtual bool isGetterSetter() const;
    // Walks from the cell's own class info along the parent links.
    virtual bool isObject(const ClassInfo*) const;
    virtual CallType getCallData(CallData&);
    virtual ConstructType getConstructData(ConstructData&);
    virtual bool getUInt32(uint32_t&) const;
    virtual bool getTruncatedInt32(int32_t&) const;
    virtual bool getTruncatedUInt32(uint32_t&) const;
    virtual JSValue toPrimitive(ExecState*, PreferredPrimitiveType) const = 0;
    virtual bool getPrimitiveNumber(ExecState*, double& number, JSValue& value) = 0;
    virtual bool toBoolean(ExecState*) const = 0;
    virtual double toNumber(ExecState*) const = 0;
    virtual UString toString(ExecState*) const = 0;
    virtual JSObject* toObject(ExecState*) const = 0;
    // Sets the cell's bit in its block's mark bitmap; objects also mark what they hold.
    virtual void mark();
    virtual const ClassInfo* classInfo() const;
    virtual void put(ExecState*, const Identifier& propertyName, JSValue, PutPropertySlot&);
    virtual void put(ExecState*, unsigned propertyName, JSValue);
    virtual bool deleteProperty(ExecState*, const Identifier& propertyName);
    virtual bool deleteProperty(ExecState*, unsigned propertyName);
    virtual JSObject* toThisObject(ExecState*) const;
    virtual UString toThisString(ExecState*) const;
    virtual JSString* toThisJSString(ExecState*);
    virtual JSValue getJSNumber();
    virtual bool getOwnPropertySlot(ExecState*, const Identifier& propertyName, PropertySlot&);
    virtual bool getOwnPropertySlot(ExecState*, unsigned propertyName, PropertySlot&);

    Structure* structure() const { return m_structure; }
    bool isObject() const { return m_structure->typeInfo().type() == ObjectType; }
    bool isString() const { return m_structure->typeInfo().type() == StringType; }
    bool isNumber() const { return m_structure->typeInfo().type() == NumberType; }
    bool marked() const;

protected:
    // For objects whose structure changes as properties come and go.
    void setStructure(PassRefPtr<Structure>);

private:
    Structure* m_structure; // holds one reference
};

// The cell's block is the cell's address with the low 16 bits cleared; the position is the low
// 16 bits, one 64-byte cell position per bit of the bitmap at block + 65000.
inline void JSCell::mark() {
    uintptr_t address = reinterpret_cast<uintptr_t>(this);
    uintptr_t offset = address & 0xFFFF;
    uint32_t* bitmap = reinterpret_cast<uint32_t*>((address & ~uintptr_t(0xFFFF)) + 65000);
    bitmap[offset >> 11] |= 1u << ((offset >> 6) & 31);
}

inline bool JSCell::marked() const {
    uintptr_t address = reinterpret_cast<uintptr_t>(this);
    uintptr_t offset = address & 0xFFFF;
    const uint32_t* bitmap =
        reinterpret_cast<const uint32_t*>((address & ~uintptr_t(0xFFFF)) + 65000);
    return bitmap[offset >> 11] & (1u << ((offset >> 6) & 31));
}

inline bool JSCell::isObject(const ClassInfo* info) const {
    for (const ClassInfo* ci = classInfo(); ci; ci = ci->parentClass) {
        if (ci == info)
            return true;
    }
    return false;
}

inline bool JSValue::isNumber() const {
    return isImmediateInt() || (isCell() && asCell()->isNumber());
}
inline bool JSValue::isString() const {
    return isCell() && asCell()->isString();
}
inline bool JSValue::isObject() const {
    return isCell() && asCell()->isObject();
}
inline bool JSValue::isGetterSetter() const {
    return isCell() && asCell()->isGetterSetter();
}
inline JSObject* JSValue::getObject() const {
    return isObject() ? reinterpret_cast<JSObject*>(asCell()) : nullptr;
}
inline void JSValue::markIfNeeded() const {
    if (isCell() && !asCell()->marked())
        asCell()->mark();
}

// Only an integer word that is not negative is read directly; every other value goes through
// its cell's truncation or the general conversion of its number.
inline uint32_t JSValue::toUInt32(ExecState* exec) const {
    if (isImmediateInt() && immediateIntValue() >= 0)
        return static_cast<uint32_t>(immediateIntValue());
    uint32_t result;
    if (isCell() && asCell()->getTruncatedUInt32(result))
        return result;
    double number;
    if (isCell())
        number = asCell()->toNumber(exec);
    else if (isImmediateInt())
        number = immediateIntValue();
    else if (isUndefined())
        number = nonInlineNaN();
    else
        number = static_cast<double>(m_word >> 4);
    bool ok;
    return toUInt32SlowCase(number, ok);
}

inline int32_t JSValue::toInt32(ExecState* exec) const {
    if (isImmediateInt())
        return immediateIntValue();
    int32_t result;
    if (isCell() && asCell()->getTruncatedInt32(result))
        return result;
    bool ok;
    return toInt32SlowCase(toNumber(exec), ok);
}

} // namespace Qvl
