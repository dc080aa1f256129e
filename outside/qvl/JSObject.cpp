/*
 * Implements script objects whose Structure maps each property name to an offset and attributes,
 * while the object itself stores the values at those offsets. Reads and writes therefore ask the
 * structure first. Adding a property can move the object to another structure, and deleting one or
 * changing the prototype first makes sure that the structure is not shared. An accessor property
 * stores a GetterSetter cell in its slot, and its functions run through getCallData and call().
 * Index overloads turn the number into a name and continue with the named form.
 */
#include "qvl/JSObject.h"

#include "qvl/ArgList.h"
#include "qvl/Error.h"
#include "qvl/JSString.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Qvl {

const ClassInfo JSObject::s_info = {"Object", nullptr, nullptr};

JSObject* JSObject::create(ExecState* exec, JSValue prototype) {
    return new (exec) JSObject(createStructure(prototype));
}

// JSCell takes a reference of its own to the structure; the one passed in goes away with the
// parameter.
JSObject::JSObject(PassRefPtr<Structure> structure) : JSCell(structure.get()) {}

JSObject::~JSObject() {
    // The capacity tells where the values live: at the inline capacity they are inside the object
    // and there is no block to free. The structure can still be asked here, since the base
    // destructor that releases it runs afterwards.
    if (structure()->propertyStorageCapacity() != Structure::inlineStorageCapacity)
        Zarn::fastFree(m_storage.outside);
}

// The own bit is set before anything else is visited, so cycles through properties or prototypes
// end at a cell that is already marked.
void JSObject::mark() {
    JSCell::mark();
    prototype().markIfNeeded();
    const JSValue* storage = propertyStorage();
    size_t size = structure()->propertyStorageSize();
    for (size_t i = 0; i < size; ++i)
        storage[i].markIfNeeded();
}

void JSObject::fillGetterPropertySlot(PropertySlot& slot, JSValue* location) {
    if (JSObject* getter = static_cast<GetterSetter*>(location->asCell())->getter())
        slot.setGetterSlot(getter);
    else
        slot.setUndefined();
}

bool JSObject::getOwnPropertySlot(ExecState* exec, const Identifier& propertyName,
                                  PropertySlot& slot) {
    return getOwnPropertySlotForObject(exec, propertyName, slot);
}

// The decimal text makes index 7 and the name "7" the same property.
static Identifier indexIdentifier(ExecState* exec, unsigned index) {
    std::string text = std::to_string(index);
    return Identifier(exec, text.c_str());
}

bool JSObject::getOwnPropertySlot(ExecState* exec, unsigned propertyName, PropertySlot& slot) {
    return getOwnPropertySlot(exec, indexIdentifier(exec, propertyName), slot);
}

JSValue JSObject::get(ExecState* exec, unsigned propertyName) const {
    return get(exec, indexIdentifier(exec, propertyName));
}

bool JSObject::hasProperty(ExecState* exec, const Identifier& propertyName) const {
    PropertySlot slot(this);
    // The slot is filled but its value is not read here, so a getter recorded in it does not run.
    // The cast is needed because lookup is not a const operation.
    return const_cast<JSObject*>(this)->getPropertySlot(exec, propertyName, slot);
}

// Looks at own properties only and runs no getter. An absent name gives the empty value, which
// differs from a stored undefined, and an accessor property gives its GetterSetter cell, which
// callers must test for.
JSValue JSObject::getDirect(const Identifier& propertyName) const {
    unsigned attributes;
    ptrdiff_t offset = structure()->get(propertyName.ustring().rep(), attributes);
    return offset == -1 ? JSValue() : propertyStorage()[offset];
}

// Stores without regard to ReadOnly or setters, so those checks belong to the callers. An existing
// property keeps its old attributes; the argument counts only when the property is new.
void JSObject::putDirect(const Identifier& propertyName, JSValue value, unsigned attributes) {
    unsigned existingAttributes;
    ptrdiff_t offset = structure()->get(propertyName.ustring().rep(), existingAttributes);
    if (offset != -1) {
        propertyStorage()[offset] = value;
        return;
    }
    size_t oldCapacity = structure()->propertyStorageCapacity();
    size_t used = structure()->propertyStorageSize();
    JSValue* oldStorage = propertyStorage();
    // A dictionary grows in place, so the old storage is read before the change.
    RefPtr<Structure> next = Structure::addPropertyTransition(
        structure(), propertyName.ustring().rep(), attributes, offset);
    size_t newCapacity = next->propertyStorageCapacity();
    // A change of capacity means a new block. The values in use are copied before
    // m_storage.outside is freed or overwritten, because oldStorage may point to that block or to
    // the inline slots. The remaining slots are set to the empty value so that none holds raw
    // memory.
    if (newCapacity != oldCapacity) {
        auto* storage = static_cast<JSValue*>(Zarn::fastMalloc(newCapacity * sizeof(JSValue)));
        std::memcpy(static_cast<void*>(storage), oldStorage, used * sizeof(JSValue));
        for (size_t i = used; i < newCapacity; ++i)
            storage[i] = JSValue();
        if (oldCapacity != Structure::inlineStorageCapacity)
            Zarn::fastFree(m_storage.outside);
        m_storage.outside = storage;
    }
    // A dictionary structure that grew in place comes back as the same structure, and then there
    // is nothing to switch.
    if (next.get() != structure())
        setStructure(next.release());
    // The transition has filled in the offset, and the storage is fetched again because it may
    // just have moved.
    propertyStorage()[offset] = value;
}

// A property with a getter/setter pair takes the value through its setter, if it has one.
static void callSetter(ExecState* exec, JSValue pair, JSObject* thisObject, JSValue value) {
    JSObject* setter = static_cast<GetterSetter*>(pair.asCell())->setter();
    // With only a getter present, the assignment is dropped without an exception.
    if (!setter)
        return;
    CallData callData;
    CallType callType = setter->getCallData(callData);
    // The this value is the object that was assigned to, even when the pair was found on one of
    // its prototypes.
    call(exec, setter, callType, callData, thisObject, ArgList(&value, 1));
}

void JSObject::put(ExecState* exec, const Identifier& propertyName, JSValue value,
                   PutPropertySlot& slot) {
    if (propertyName == exec->globalData().propertyNames().underscoreProto) {
        // Only objects and null make a prototype, and no chain may loop.
        if (!value.isObject() && !value.isNull())
            return;
        // Walks up from the proposed prototype. If a already inherits from b, setting the
        // prototype of b to a visits a, then b, and stops there; the assignment is ignored without
        // an exception.
        for (JSValue p = value; p.isObject(); p = asObject(p)->prototype()) {
            if (asObject(p) == this)
                return;
        }
        setPrototype(value);
        return;
    }
    unsigned attributes;
    ptrdiff_t offset = structure()->get(propertyName.ustring().rep(), attributes);
    if (offset != -1) {
        // Writing to a read-only property is ignored silently, and the slot is left as the caller
        // passed it.
        if (attributes & ReadOnly)
            return;
        JSValue& stored = propertyStorage()[offset];
        // stored refers into the property storage, which the setter may reallocate by adding
        // properties. The pair is passed by value and the reference is not used after the call.
        if (stored.isGetterSetter()) {
            callSetter(exec, stored, this, value);
            return;
        }
        stored = value;
        return;
    }
    // A setter further along the chain takes the value.
    for (JSValue p = prototype(); p.isObject(); p = asObject(p)->prototype()) {
        JSObject* object = asObject(p);
        ptrdiff_t protoOffset = object->structure()->get(propertyName.ustring().rep(), attributes);
        if (protoOffset == -1)
            continue;
        JSValue stored = object->propertyStorage()[protoOffset];
        if (stored.isGetterSetter()) {
            callSetter(exec, stored, this, value);
            return;
        }
        // The nearest object that has the name decides. A plain value there is shadowed by a new
        // own property, and accessors further up are not considered.
        break;
    }
    putDirect(propertyName, value);
    // putDirect does not report where the value went, so the offset is looked up again in the
    // structure the object has now.
    slot.setNewProperty(structure()->get(propertyName.ustring().rep(), attributes));
}

void JSObject::put(ExecState* exec, unsigned propertyName, JSValue value) {
    PutPropertySlot slot;
    put(exec, indexIdentifier(exec, propertyName), value, slot);
}

void JSObject::putWithAttributes(ExecState*, const Identifier& propertyName, JSValue value,
                                 unsigned attributes, bool checkReadOnly, PutPropertySlot& slot) {
    unsigned existing;
    ptrdiff_t offset = structure()->get(propertyName.ustring().rep(), existing);
    // Passing false for checkReadOnly lets the caller overwrite a read-only property. When the
    // write is refused, the slot stays untouched.
    if (offset != -1 && checkReadOnly && (existing & ReadOnly))
        return;
    // putDirect runs no setter, so a stored getter/setter pair is itself replaced by the value.
    putDirect(propertyName, value, attributes);
    slot.setNewProperty(structure()->get(propertyName.ustring().rep(), existing));
}

void JSObject::putWithAttributes(ExecState* exec, const Identifier& propertyName, JSValue value,
                                 unsigned attributes) {
    PutPropertySlot slot;
    putWithAttributes(exec, propertyName, value, attributes, true, slot);
}

void JSObject::putWithAttributes(ExecState* exec, unsigned propertyName, JSValue value,
                                 unsigned attributes) {
    putWithAttributes(exec, indexIdentifier(exec, propertyName), value, attributes);
}

bool JSObject::deleteProperty(ExecState*, const Identifier& propertyName) {
    unsigned attributes;
    // Deleting a name the object does not have succeeds; false is returned only for a DontDelete
    // property.
    if (structure()->get(propertyName.ustring().rep(), attributes) == -1)
        return true;
    if (attributes & DontDelete)
        return false;
    // Another object may share the structure: this one takes a copy of its own first.
    if (structure()->previousID() || structure()->refCount() > 1)
        setStructure(Structure::toDictionary(structure()));
    // Removal changes the structure in place, so it has to come after the switch above, and the
    // offset is taken from the structure the object ends up with.
    ptrdiff_t offset = structure()->removeProperty(propertyName.ustring().rep());
    // Emptying the slot lets go of the value, which the walk over the storage in mark() could
    // otherwise keep alive.
    if (offset != -1)
        propertyStorage()[offset] = JSValue();
    return true;
}

bool JSObject::deleteProperty(ExecState* exec, unsigned propertyName) {
    return deleteProperty(exec, indexIdentifier(exec, propertyName));
}

// The prototype is kept in the structure, so changing a shared one would change the prototype of
// other objects too. A structure without a predecessor and with a single reference belongs to this
// object alone and can be edited in place. Loops are not checked for here; put() does that for
// assignments to __proto__.
void JSObject::setPrototype(JSValue prototype) {
    if (structure()->previousID() || structure()->refCount() > 1)
        setStructure(Structure::toDictionary(structure()));
    structure()->setPrototype(prototype);
}

JSValue JSObject::toPrimitive(ExecState* exec, PreferredPrimitiveType preferred) const {
    return defaultValue(exec, preferred);
}

// Returns false when the primitive is a string, which lets the caller treat it as text. The number
// is filled in either way: a valueOf that answers "7" gives the result "7", the number 7 and
// false.
bool JSObject::getPrimitiveNumber(ExecState* exec, double& number, JSValue& result) {
    result = defaultValue(exec, PreferNumber);
    number = result.toNumber(exec);
    return !result.isString();
}

bool JSObject::toBoolean(ExecState*) const {
    return true;
}

double JSObject::toNumber(ExecState* exec) const {
    JSValue primitive = toPrimitive(exec, PreferNumber);
    // After an exception the primitive means nothing, so it is not converted any further.
    if (exec->hadException())
        return 0;
    return primitive.toNumber(exec);
}

UString JSObject::toString(ExecState* exec) const {
    JSValue primitive = toPrimitive(exec, PreferString);
    if (exec->hadException())
        return "";
    return primitive.toString(exec);
}

JSObject* JSObject::toObject(ExecState*) const {
    return const_cast<JSObject*>(this);
}

JSObject* JSObject::toThisObject(ExecState*) const {
    return const_cast<JSObject*>(this);
}

UString JSObject::className() const {
    const ClassInfo* info = classInfo();
    return info ? UString(info->className) : UString("Object");
}

// Calls the method of that name when it is a function and answers a primitive.
static bool tryMethod(ExecState* exec, const JSObject* object, const Identifier& name,
                      JSValue& result) {
    JSValue method = object->get(exec, name);
    if (!method.isObject())
        return false;
    CallData callData;
    CallType callType = asObject(method)->getCallData(callData);
    if (callType == CallTypeNone)
        return false;
    JSValue value = call(exec, method, callType, callData, object, ArgList());
    // True ends the caller's search, either with a result or because an exception is pending, in
    // which case result is not set. An object as the answer gives false, so the other method gets
    // its turn.
    if (exec->hadException() || (value.isObject()))
        return exec->hadException();
    result = value;
    return true;
}

// The hint only chooses which method is tried first. For a plain object and PreferNumber, valueOf
// returns the object itself, which is no primitive, so toString is called next and the result is
// "[object Object]".
JSValue JSObject::defaultValue(ExecState* exec, PreferredPrimitiveType hint) const {
    const CommonIdentifiers& names = exec->globalData().propertyNames();
    const Identifier& first = hint == PreferString ? names.toString : names.valueOf;
    const Identifier& second = hint == PreferString ? names.valueOf : names.toString;
    JSValue result;
    if (tryMethod(exec, this, first, result) || tryMethod(exec, this, second, result))
        return exec->hadException() ? jsUndefined() : result;
    // Looking up a method can run a getter that throws, and tryMethod then returns false if the
    // value read is not an object. The pending exception must not be replaced by the TypeError
    // below.
    if (exec->hadException())
        return jsUndefined();
    return throwError(exec, TypeError, "No default value");
}

// The search starts at the value's prototype, so an object is not an instance by being the
// prototype itself. Primitives give false, but a prototype property that is not an object raises a
// TypeError even for them.
bool JSObject::hasInstance(ExecState* exec, JSValue value, JSValue prototypeProperty) {
    if (!prototypeProperty.isObject()) {
        throwError(exec, TypeError, "instanceof called on an object with an invalid prototype");
        return false;
    }
    if (!value.isObject())
        return false;
    for (JSValue p = asObject(value)->prototype(); p.isObject(); p = asObject(p)->prototype()) {
        if (p == prototypeProperty)
            return true;
    }
    return false;
}

void JSObject::getPropertyNames(ExecState* exec, Zarn::Vector<Identifier>& names) {
    // In the order the properties were added, own properties first, then the chain's.
    for (JSObject* object = this; object;) {
        // The entries are pointers into the structure's own table, so the structure must not
        // change until the loop below has used them.
        Zarn::Vector<PropertyMapEntry*> entries;
        object->structure()->forEachProperty([&](PropertyMapEntry& e) {
            if (!(e.attributes & DontEnum))
                entries.append(&e);
        });
        std::sort(entries.begin(), entries.end(),
                  [](PropertyMapEntry* a, PropertyMapEntry* b) { return a->index < b->index; });
        for (PropertyMapEntry* e : entries) {
            // A name already in the list is skipped, including any the caller passed in. An object
            // with a and b whose prototype has b and c gives a, b, c. Names are compared by their
            // rep pointer, not by their text.
            bool seen = false;
            for (const Identifier& name : names)
                seen = seen || name.ustring().rep() == e->key;
            if (!seen)
                names.append(Identifier(exec, UString(e->key)));
        }
        JSValue proto = object->prototype();
        object = proto.isObject() ? asObject(proto) : nullptr;
    }
}

bool JSObject::getPropertyAttributes(ExecState*, const Identifier& propertyName,
                                     unsigned& attributes) const {
    return structure()->get(propertyName.ustring().rep(), attributes) != -1;
}

static GetterSetter* getterSetterFor(ExecState* exec, JSObject* object,
                                     const Identifier& propertyName) {
    // An existing pair is reused, so defining a setter after a getter keeps both. A plain value
    // under that name is replaced by a new pair.
    JSValue existing = object->getDirect(propertyName);
    if (existing.isGetterSetter())
        return static_cast<GetterSetter*>(existing.asCell());
    GetterSetter* pair = new (exec) GetterSetter(exec);
    object->putDirect(propertyName, pair, Getter | Setter);
    // The flag has to be set after putDirect, which may have moved the object to another
    // structure.
    object->structure()->setHasGetterSetterProperties();
    return pair;
}

void JSObject::defineGetter(ExecState* exec, const Identifier& propertyName, JSObject* getter) {
    getterSetterFor(exec, this, propertyName)->setGetter(getter);
}

void JSObject::defineSetter(ExecState* exec, const Identifier& propertyName, JSObject* setter) {
    getterSetterFor(exec, this, propertyName)->setSetter(setter);
}

// The getter or setter of the first object along the chain that has the property.
static JSValue lookupAccessor(JSObject* object, const Identifier& propertyName, bool getter) {
    while (true) {
        JSValue value = object->getDirect(propertyName);
        // An absent name gives the empty value and sends the search on to the prototype. A plain
        // value ends it with undefined, even if an accessor lies further up.
        if (value) {
            if (!value.isGetterSetter())
                return jsUndefined();
            auto* pair = static_cast<GetterSetter*>(value.asCell());
            JSObject* function = getter ? pair->getter() : pair->setter();
            return function ? JSValue(function) : jsUndefined();
        }
        JSValue proto = object->prototype();
        if (!proto.isObject())
            return jsUndefined();
        object = asObject(proto);
    }
}

JSValue JSObject::lookupGetter(ExecState*, const Identifier& propertyName) {
    return lookupAccessor(this, propertyName, true);
}

JSValue JSObject::lookupSetter(ExecState*, const Identifier& propertyName) {
    return lookupAccessor(this, propertyName, false);
}

GetterSetter::GetterSetter(ExecState* exec) : JSCell(exec->globalData().getterSetterStructure()) {}

JSValue GetterSetter::toPrimitive(ExecState*, PreferredPrimitiveType) const {
    return jsUndefined();
}
bool GetterSetter::getPrimitiveNumber(ExecState*, double& number, JSValue& value) {
    number = 0;
    value = jsUndefined();
    return true;
}
bool GetterSetter::toBoolean(ExecState*) const {
    return false;
}
double GetterSetter::toNumber(ExecState*) const {
    return 0;
}
UString GetterSetter::toString(ExecState*) const {
    return UString();
}
JSObject* GetterSetter::toObject(ExecState*) const {
    return nullptr;
}
// An object marks only the pair in its slot, so the pair has to pass the mark on to its two
// functions.
void GetterSetter::mark() {
    JSCell::mark();
    JSValue(m_getter).markIfNeeded();
    JSValue(m_setter).markIfNeeded();
}

// Runs when the slot's value is read, not when the property is found, with the slot's base as the
// this value and no arguments.
JSValue PropertySlot::functionGetter(ExecState* exec, const Identifier&, const PropertySlot& slot) {
    JSObject* getter = slot.m_data.getterFunction;
    CallData callData;
    CallType callType = getter->getCallData(callData);
    return call(exec, getter, callType, callData, slot.slotBase(), ArgList());
}

// The getter must not be null, since functionGetter calls through it without a check;
// fillGetterPropertySlot chooses setUndefined in that case.
void PropertySlot::setGetterSlot(JSObject* getterFunction) {
    m_getValue = functionGetter;
    m_data.getterFunction = getterFunction;
}

} // namespace Qvl
