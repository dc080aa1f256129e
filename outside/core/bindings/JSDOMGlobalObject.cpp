#include "core/bindings/JSDOMGlobalObject.h"

#include "core/document/dom/Document.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/ScriptController.h"
#include "zarn/HashMap.h"

namespace Tessaron {

using namespace Qvl;

const ClassInfo JSDOMGlobalObject::s_info = {"DOMGlobalObject", &JSGlobalObject::s_info, nullptr};

namespace {

typedef Zarn::HashMap<JSObject*, JSEventListener*> JSListenerMap;

// The listeners of each live global object, by function. An entry whose listener lost its
// function (collected) is stale: it is replaced by the next listener made for that address.
Zarn::HashMap<const JSDOMGlobalObject*, JSListenerMap*>& listenerTables() {
    static auto* tables = new Zarn::HashMap<const JSDOMGlobalObject*, JSListenerMap*>;
    return *tables;
}

JSListenerMap* listenersOf(const JSDOMGlobalObject* globalObject) {
    auto it = listenerTables().find(globalObject);
    return it == listenerTables().end() ? nullptr : it->second;
}

} // namespace

JSDOMGlobalObject* JSDOMGlobalObject::create(JSGlobalData* globalData) {
    auto* global = new (globalData) JSDOMGlobalObject(createStructure(jsNull()));
    global->init();
    return global;
}

JSDOMGlobalObject::~JSDOMGlobalObject() {
    JSListenerMap* listeners = listenersOf(this);
    if (!listeners)
        return;
    listenerTables().remove(this);
    for (auto& entry : *listeners)
        entry.second->clearGlobalObject();
    delete listeners;
}

JSEventListener* JSDOMGlobalObject::findJSEventListener(JSValue value) {
    if (!value.isObject())
        return nullptr;
    JSListenerMap* listeners = listenersOf(this);
    if (!listeners)
        return nullptr;
    JSObject* function = asObject(value);
    JSEventListener* listener = listeners->get(function);
    return listener && listener->jsFunction() == function ? listener : nullptr;
}

PassRefPtr<JSEventListener> JSDOMGlobalObject::findOrCreateJSEventListener(JSValue value) {
    if (JSEventListener* listener = findJSEventListener(value))
        return listener;
    // The listener's weak slot lies in this object's heap.
    if (!value.isObject() || Heap::heap(value) != Heap::heap(this))
        return nullptr;
    return JSEventListener::create(asObject(value), this);
}

void JSDOMGlobalObject::listenerCreated(JSEventListener* listener) {
    JSListenerMap* listeners = listenersOf(this);
    if (!listeners) {
        listeners = new JSListenerMap;
        listenerTables().set(this, listeners);
    }
    listeners->set(listener->jsFunction(), listener);
}

void JSDOMGlobalObject::listenerDestroyed(JSEventListener* listener) {
    JSListenerMap* listeners = listenersOf(this);
    if (!listeners)
        return;
    // The entry may already belong to a newer listener of an object at the same address.
    for (auto it = listeners->begin(); it != listeners->end(); ++it) {
        if (it->second == listener) {
            listeners->remove(it);
            return;
        }
    }
}

JSDOMGlobalObject* toJSDOMGlobalObject(ScriptExecutionContext* context) {
    if (!context || !context->isDocument())
        return nullptr;
    Frame* frame = static_cast<Document*>(context)->frame();
    if (!frame)
        return nullptr;
    return frame->script()->windowShell()->window();
}

} // namespace Tessaron
