/*
 * Ties platform objects to script through a map from each global object to its root, and through
 * instances whose script value is built on demand. A root enters the map when created and leaves
 * it when destroyed, so the map holds bare pointers and no references.
 */
#include "qvl/BalInstance.h"

#include "qvl/ExecState.h"
#include "qvl/Heap.h"
#include "qvl/JSGlobalObject.h"
#include "qvl/JSString.h"
#include "zarn/HashMap.h"

namespace Qvl {
namespace Bindings {

namespace {

Zarn::HashMap<JSGlobalObject*, RootObject*>& rootObjects() {
    static auto* map = new Zarn::HashMap<JSGlobalObject*, RootObject*>;
    return *map;
}

} // namespace

WebValue* WebValue::balUndefined() {
    static WebValue* undefined = new WebValue(nullptr, jsUndefined());
    return undefined;
}

PassRefPtr<RootObject> RootObject::create(JSGlobalObject* globalObject) {
    RefPtr<RootObject> root = adoptRef(new RootObject(globalObject));
    rootObjects().set(globalObject, root.get());
    return root.release();
}

RootObject::~RootObject() {
    auto it = rootObjects().find(m_globalObject);
    // A later root for the same global object replaces the entry, so an older root that dies must
    // leave the newer one registered.
    if (it != rootObjects().end() && it->second == this)
        rootObjects().remove(it);
}

RootObject* findRootObject(JSGlobalObject* globalObject) {
    auto it = rootObjects().find(globalObject);
    return it == rootObjects().end() ? nullptr : it->second;
}

PassRefPtr<BalInstance> BalInstance::getBalInstance(WebObject* object,
                                                    PassRefPtr<RootObject> root) {
    return adoptRef(new BalInstance(object, root));
}

BalInstance::~BalInstance() {
    if (m_value)
        gcUnprotect(m_value);
}

JSValue BalInstance::valueOf(ExecState* exec) const {
    if (!m_value) {
        JSGlobalObject* global = m_rootObject ? m_rootObject->globalObject() : nullptr;
        JSObject* object =
            JSObject::create(exec, global ? JSValue(global->objectPrototype()) : jsNull());
        object->putDirect(Identifier(exec, "boundObject"), jsBoolean(true));
        m_value = object;
        // The heap cannot see m_value, so an unprotected object could be swept while the instance
        // still points to it. The destructor undoes this one protect.
        gcProtect(m_value);
    }
    return m_value;
}

} // namespace Bindings
} // namespace Qvl
