#pragma once
// Stand-in: where a property read found its value; a put keeps only whether it was cacheable.
// At a location, in a register, or through a getter function called with the slot.

#include "qvl/JSValue.h"

#include <cstddef>

namespace Qvl {

class Identifier;

class PropertySlot {
public:
    typedef JSValue (*GetValueFunc)(ExecState*, const Identifier&, const PropertySlot&);

    PropertySlot() = default;
    explicit PropertySlot(JSValue base) : m_slotBase(base) {}

    JSValue getValue(ExecState* exec, const Identifier& propertyName) const {
        if (m_getValue == valueSlotMarker())
            return *m_data.valueSlot;
        if (m_getValue == registerSlotMarker())
            return *m_data.registerSlot;
        return m_getValue(exec, propertyName, *this);
    }

    bool isCacheable() const { return m_offset != -1; }
    ptrdiff_t cachedOffset() const { return m_offset; }
    JSValue slotBase() const { return m_slotBase; }
    GetValueFunc getValueFunction() const { return m_getValue; }

    void setValueSlot(JSValue* valueSlot) {
        m_getValue = valueSlotMarker();
        m_data.valueSlot = valueSlot;
    }
    void setValueSlot(JSValue slotBase, JSValue* valueSlot, ptrdiff_t offset) {
        m_slotBase = slotBase;
        setValueSlot(valueSlot);
        m_offset = offset;
    }
    void setValue(JSValue value) {
        m_value = value;
        setValueSlot(&m_value);
    }
    void setRegisterSlot(JSValue* registerSlot) {
        m_getValue = registerSlotMarker();
        m_data.registerSlot = registerSlot;
    }
    void setCustom(JSValue slotBase, GetValueFunc getter) {
        m_getValue = getter;
        m_slotBase = slotBase;
    }
    void setCustomIndex(JSValue slotBase, unsigned index, GetValueFunc getter) {
        setCustom(slotBase, getter);
        m_data.index = index;
    }
    // Calls the getter function with the slot base as this.
    void setGetterSlot(JSObject* getterFunction);
    void setUndefined() { setValue(jsUndefined()); }

    unsigned index() const { return m_data.index; }
    JSObject* getterFunction() const { return m_data.getterFunction; }

    static GetValueFunc valueSlotMarker() { return nullptr; }
    static GetValueFunc registerSlotMarker() { return reinterpret_cast<GetValueFunc>(1); }

private:
    static JSValue functionGetter(ExecState*, const Identifier&, const PropertySlot&);

    GetValueFunc m_getValue = valueSlotMarker();
    JSValue m_slotBase;
    union {
        JSObject* getterFunction;
        JSValue* valueSlot;
        JSValue* registerSlot;
        unsigned index;
    } m_data = {nullptr};
    JSValue m_value;
    ptrdiff_t m_offset = -1;
};

// What a put did; a stand-in keeps only whether it was cacheable.
class PutPropertySlot {
public:
    ptrdiff_t cachedOffset() const { return m_offset; }
    void setNewProperty(ptrdiff_t offset) { m_offset = offset; }

private:
    ptrdiff_t m_offset = -1;
};

} // namespace Qvl
