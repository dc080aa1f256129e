#pragma once
// Stand-in: function objects over native C++ functions, and plain arrays; no interpreter.
// Every function object wraps a native C++ function and one word of data it may read through
// its callee.

#include "qvl/JSObject.h"

namespace Qvl {

class JSFunction : public JSObject {
public:
    static const ClassInfo s_info;

    // A function whose prototype is the global object's object prototype when there is one.
    static JSFunction* create(ExecState*, NativeFunction, void* data = nullptr);

    const ClassInfo* classInfo() const override { return &s_info; }
    CallType getCallData(CallData&) override;
    ConstructType getConstructData(ConstructData&) override;

    void* data() const { return m_data; }

private:
    JSFunction(PassRefPtr<Structure>, NativeFunction, void* data);

    NativeFunction m_function;
    void* m_data;
};

static_assert(sizeof(JSFunction) <= 64, "a function fits one cell position");

// Arrays: the values at indices 0 to length - 1, with "length".
class JSArray : public JSObject {
public:
    static const ClassInfo s_info;

    const ClassInfo* classInfo() const override { return &s_info; }
    bool getOwnPropertySlot(ExecState*, const Identifier& propertyName, PropertySlot&) override;
    bool getOwnPropertySlot(ExecState*, unsigned propertyName, PropertySlot&) override;
    using JSObject::put;
    void put(ExecState*, unsigned propertyName, JSValue) override;
    void mark() override;
    ~JSArray() override;

    unsigned length() const { return m_length; }
    JSValue at(unsigned i) const { return i < m_length ? m_values[i] : jsUndefined(); }

private:
    friend JSArray* constructArray(ExecState*, const ArgList&);
    JSArray(PassRefPtr<Structure>, const ArgList&);

    JSValue* m_values;
    unsigned m_length;
};

static_assert(sizeof(JSArray) <= 64, "an array fits one cell position");

JSArray* constructArray(ExecState*, const ArgList&);

} // namespace Qvl
