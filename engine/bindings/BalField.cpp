/*
 * Reads and writes one named value of a bound object on behalf of script. Both directions cast the
 * instance to BalInstance without a check, so the field must be used with instances of that kind.
 * Script locks are dropped just around the call into the object, while conversion to and from
 * script values happens outside that scope.
 */
#include "bindings/BalField.h"

#include "qvl/ExecState.h"
#include "qvl/JSLock.h"

#include <cstdlib>
#include <cstring>

namespace Qvl {
namespace Bindings {

// A null name is stored as an empty string, so m_name is null only if strdup fails.
BalField::BalField(const char* name) : m_name(strdup(name ? name : "")) {}

BalField::~BalField() {
    // strdup memory comes from the C library and must go back through free, although the field
    // itself is allocated with fastMalloc.
    free(m_name);
}

const char* BalField::name() const {
    return "";
}

JSValue BalField::valueFromInstance(ExecState* exec, const Instance* instance) const {
    const BalInstance* balInstance = static_cast<const BalInstance*>(instance);
    WebValue* value;
    {
        JSLock::DropAllLocks dropAllLocks(false);
        value = balInstance->getObject()->get(m_name);
    }
    // Neither the value the object gives nor the undefined one made here is freed by the field.
    if (!value)
        value = WebValue::balUndefined();
    // A value that wraps an object is not converted directly: it is bound to an instance under the
    // current global object's root, and that instance supplies the script value.
    if (!value->object())
        return value->jsValue();
    RefPtr<RootObject> root = findRootObject(exec->dynamicGlobalObject());
    RefPtr<BalInstance> bound = BalInstance::getBalInstance(value->object(), root);
    return bound->valueOf(exec);
}

void BalField::setValueToInstance(ExecState* exec, const Instance* instance, JSValue value) const {
    const BalInstance* balInstance = static_cast<const BalInstance*>(instance);
    WebValue* webValue = new WebValue(exec, value);
    {
        JSLock::DropAllLocks dropAllLocks(false);
        balInstance->getObject()->set(m_name, *webValue);
    }
    // The temporary is owned here and dies after the call, so set must not keep a reference to it.
    delete webValue;
}

} // namespace Bindings
} // namespace Qvl
