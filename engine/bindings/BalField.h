#pragma once
// The field of an object bound through the abstraction layer: reading or writing it asks the
// bound WebObject for the value of that name, with every script lock dropped for the call.

#include "qvl/BalInstance.h"

namespace Qvl {
namespace Bindings {

class BalField final : public Field {
public:
    // Keeps its own copy of the name (C library memory).
    explicit BalField(const char* name);
    ~BalField() override;
    BalField(const BalField&) = delete;
    BalField& operator=(const BalField&) = delete;

    // Undefined when the object has no such value; a bound object gives its instance's value.
    JSValue valueFromInstance(ExecState*, const Instance*) const override;
    void setValueToInstance(ExecState*, const Instance*, JSValue) const override;
    // Always "": the name serves only the two calls above.
    virtual const char* name() const;

    static void* operator new(size_t size) { return Zarn::fastMalloc(size); }
    static void operator delete(void* p) { Zarn::fastFree(p); }

private:
    char* m_name;
};

} // namespace Bindings
} // namespace Qvl
