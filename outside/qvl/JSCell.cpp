/*
 * Gives heap cells their allocation, their hold on a Structure and default answers for the virtual
 * operations. The defaults describe a cell that cannot be called or constructed and has neither an
 * integer form nor class info. Property operations convert the cell with toObject and forward to
 * the object that comes back, and each of them copes with a null one. Subclasses override whatever
 * differs for them.
 */
#include "qvl/JSCell.h"

#include "qvl/ExecState.h"
#include "qvl/Heap.h"
#include "qvl/Identifier.h"
#include "qvl/JSObject.h"
#include "qvl/JSString.h"
#include "qvl/PropertySlot.h"

namespace Qvl {

void* JSCell::operator new(size_t size, JSGlobalData* globalData) {
    return globalData->heap().allocate(size);
}

void* JSCell::operator new(size_t size, ExecState* exec) {
    return exec->globalData().heap().allocate(size);
}

void JSCell::operator delete(void* cell) {
    Heap::free(cell);
}

JSCell::JSCell(Structure* structure) : m_structure(structure) {
    m_structure->ref();
}

JSCell::~JSCell() {
    m_structure->deref();
}

// leakRef takes over the reference the argument carries, so no ref() is needed here. That
// reference also keeps the structure alive through the deref() below, even when the new structure
// is the current one.
void JSCell::setStructure(PassRefPtr<Structure> structure) {
    Structure* next = structure.leakRef();
    m_structure->deref();
    m_structure = next;
}

bool JSCell::isGetterSetter() const {
    return false;
}

CallType JSCell::getCallData(CallData&) {
    return CallTypeNone;
}

ConstructType JSCell::getConstructData(ConstructData&) {
    return ConstructTypeNone;
}

bool JSCell::getUInt32(uint32_t&) const {
    return false;
}

bool JSCell::getTruncatedInt32(int32_t&) const {
    return false;
}

bool JSCell::getTruncatedUInt32(uint32_t&) const {
    return false;
}

const ClassInfo* JSCell::classInfo() const {
    return nullptr;
}

// Non-objects have no properties of their own to set; a put goes to the object the value
// converts to, which nothing keeps.
void JSCell::put(ExecState* exec, const Identifier& propertyName, JSValue value,
                 PutPropertySlot& slot) {
    if (JSObject* object = toObject(exec))
        object->put(exec, propertyName, value, slot);
}

void JSCell::put(ExecState* exec, unsigned propertyName, JSValue value) {
    if (JSObject* object = toObject(exec))
        object->put(exec, propertyName, value);
}

bool JSCell::deleteProperty(ExecState* exec, const Identifier& propertyName) {
    JSObject* object = toObject(exec);
    // Without an object there is nothing to delete, which counts as success; false is left for an
    // object that refuses.
    return !object || object->deleteProperty(exec, propertyName);
}

bool JSCell::deleteProperty(ExecState* exec, unsigned propertyName) {
    JSObject* object = toObject(exec);
    return !object || object->deleteProperty(exec, propertyName);
}

JSObject* JSCell::toThisObject(ExecState* exec) const {
    return toObject(exec);
}

UString JSCell::toThisString(ExecState* exec) const {
    return toString(exec);
}

JSString* JSCell::toThisJSString(ExecState* exec) {
    return jsString(exec, toThisString(exec));
}

// Answers the empty value, not undefined, so a caller can tell that the cell offers no number.
JSValue JSCell::getJSNumber() {
    return JSValue();
}

bool JSCell::getOwnPropertySlot(ExecState* exec, const Identifier& propertyName,
                                PropertySlot& slot) {
    JSObject* object = toObject(exec);
    if (!object) {
        // A failed conversion still counts as found and reads as undefined, so the caller's lookup
        // ends here.
        slot.setUndefined();
        return true;
    }
    return object->getPropertySlot(exec, propertyName, slot);
}

bool JSCell::getOwnPropertySlot(ExecState* exec, unsigned propertyName, PropertySlot& slot) {
    JSObject* object = toObject(exec);
    if (!object) {
        slot.setUndefined();
        return true;
    }
    return object->getOwnPropertySlot(exec, propertyName, slot);
}

} // namespace Qvl
