/*
 * Implements function objects that wrap native C++ functions, the routine that calls them, and
 * arrays that keep their values in one contiguous buffer. A caller first asks getCallData for the
 * call type and data, then hands both to call(), which passes the function object to the native
 * function as its callee. Arrays answer "length" and indices in range from their buffer and leave
 * other lookups to JSObject.
 */
#include "qvl/JSFunction.h"

#include "qvl/ArgList.h"
#include "qvl/JSGlobalObject.h"

#include <charconv>

namespace Qvl {

const ClassInfo JSFunction::s_info = {"Function", &JSObject::s_info, nullptr};
const ClassInfo JSArray::s_info = {"Array", &JSObject::s_info, nullptr};

static JSValue objectPrototypeOf(ExecState* exec) {
    JSGlobalObject* global = exec->dynamicGlobalObject();
    return global ? JSValue(global->objectPrototype()) : jsNull();
}

// Functions and arrays answer some own properties themselves, so their structures leave the
// standard-lookup flag clear.
static PassRefPtr<Structure> nonStandardStructure(ExecState* exec) {
    return Structure::create(objectPrototypeOf(exec), TypeInfo(ObjectType));
}

JSFunction::JSFunction(PassRefPtr<Structure> structure, NativeFunction function, void* data)
    : JSObject(structure), m_function(function), m_data(data) {}

JSFunction* JSFunction::create(ExecState* exec, NativeFunction function, void* data) {
    return new (exec) JSFunction(createStructure(objectPrototypeOf(exec)), function, data);
}

CallType JSFunction::getCallData(CallData& callData) {
    callData.native.function = m_function;
    return CallTypeHost;
}

ConstructType JSFunction::getConstructData(ConstructData&) {
    return ConstructTypeNone;
}

JSValue call(ExecState* exec, JSValue functionObject, CallType callType, const CallData& callData,
             JSValue thisValue, const ArgList& args) {
    // A value that cannot be called gives undefined and raises no exception; callers that want an
    // error must check the call type themselves.
    if (callType != CallTypeHost || !functionObject.isObject())
        return jsUndefined();
    // Calls nest: the checker counts levels, and a start() at level zero restarts the clock. A
    // native function that calls back into script therefore goes on with the running time. The
    // stop() below must match this start().
    exec->globalData().timeoutChecker().start();
    JSValue result = callData.native.function(exec, asObject(functionObject), thisValue, args);
    exec->globalData().timeoutChecker().stop();
    return result;
}

JSArray::JSArray(PassRefPtr<Structure> structure, const ArgList& args)
    : JSObject(structure), m_values(nullptr), m_length(static_cast<unsigned>(args.size())) {
    // An empty list leaves the buffer null, and the first put() in range allocates it.
    if (m_length) {
        m_values = static_cast<JSValue*>(Zarn::fastMalloc(m_length * sizeof(JSValue)));
        for (unsigned i = 0; i < m_length; ++i)
            m_values[i] = args.at(i);
    }
}

JSArray::~JSArray() {
    Zarn::fastFree(m_values);
}

JSArray* constructArray(ExecState* exec, const ArgList& args) {
    return new (exec) JSArray(nonStandardStructure(exec), args);
}

// A canonical array index: digits without a leading zero, below 2^32 - 1.
static bool parseIndex(const Identifier& name, unsigned& index) {
    int size = name.size();
    const UChar* data = name.data();
    // Ten digits are enough for any 32-bit index and keep the 64-bit sum from overflowing. "0"
    // passes, while "01" is an ordinary name.
    if (!size || size > 10 || (size > 1 && data[0] == '0'))
        return false;
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        if (data[i] < '0' || data[i] > '9')
            return false;
        value = value * 10 + (data[i] - '0');
    }
    // 4294967294 is the highest index accepted; 4294967295 stays a property name.
    if (value >= 0xFFFFFFFFu)
        return false;
    index = static_cast<unsigned>(value);
    return true;
}

bool JSArray::getOwnPropertySlot(ExecState* exec, const Identifier& propertyName,
                                 PropertySlot& slot) {
    if (propertyName == exec->globalData().propertyNames().length) {
        slot.setValue(jsNumber(exec, m_length));
        return true;
    }
    unsigned index;
    if (parseIndex(propertyName, index) && index < m_length) {
        // The slot gets the address of the element, not its value. A put() that grows the array
        // may move the buffer, so the slot has to be read before that.
        slot.setValueSlot(&m_values[index]);
        return true;
    }
    return getOwnPropertySlotForObject(exec, propertyName, slot);
}

bool JSArray::getOwnPropertySlot(ExecState* exec, unsigned index, PropertySlot& slot) {
    if (index < m_length) {
        slot.setValueSlot(&m_values[index]);
        return true;
    }
    return JSObject::getOwnPropertySlot(exec, index, slot);
}

void JSArray::put(ExecState* exec, unsigned index, JSValue value) {
    if (index < m_length) {
        m_values[index] = value;
        return;
    }
    // The limit bounds the allocation: higher indices become ordinary properties and leave the
    // length alone. Below it, with length 2 and index 5, the buffer grows to 6 values, indices 2
    // to 4 become undefined and the length becomes 6.
    if (index < 0x10000000u) {
        // Grows to the index; the new holes read as undefined.
        auto* values = static_cast<JSValue*>(
            Zarn::fastRealloc(m_values, (size_t(index) + 1) * sizeof(JSValue)));
        for (unsigned i = m_length; i < index; ++i)
            values[i] = jsUndefined();
        values[index] = value;
        m_values = values;
        m_length = index + 1;
        return;
    }
    JSObject::put(exec, index, value);
}

// The base call sets this cell's mark bit before the elements are visited. An array that contains
// itself is then skipped by markIfNeeded, which ends the recursion.
void JSArray::mark() {
    JSObject::mark();
    for (unsigned i = 0; i < m_length; ++i)
        m_values[i].markIfNeeded();
}

} // namespace Qvl
