/*
 * Ties the lifetime of an upload object's script side to the garbage collector and registers
 * listeners for it. During marking, the wrapper passes the mark on to the request's wrapper and to
 * the functions of both kinds of listener. Adding and removing follow the same path: find the
 * global object, get the listener for argument 1, convert the other arguments, then call the
 * upload object.
 */
#include "bindings/JSXMLHttpRequestUpload.h"

#include "core/bindings/JSDOMBinding.h"
#include "core/bindings/JSDOMGlobalObject.h"
#include "platform/text/AtomicString.h"
#include "qvl/Heap.h"

namespace Tessaron {

using namespace Qvl;

const ClassInfo JSXMLHttpRequestUpload::s_info = {"XMLHttpRequestUpload", &JSObject::s_info,
                                                  nullptr};

JSXMLHttpRequestUpload::JSXMLHttpRequestUpload(PassRefPtr<Structure> structure,
                                               XMLHttpRequestUpload* impl)
    : JSObject(structure), m_impl(impl) {
    // Paired with the deref() in the destructor, so m_impl stays valid for as long as the wrapper
    // can be marked.
    m_impl->ref();
}

JSXMLHttpRequestUpload::~JSXMLHttpRequestUpload() {
    m_impl->deref();
}

void JSXMLHttpRequestUpload::mark() {
    JSObject::mark();

    if (XMLHttpRequest* request = m_impl->associatedXMLHttpRequest()) {
        // Only an existing wrapper is looked up, and none is made during marking. The marked()
        // test keeps wrappers that lead to each other from recursing without end.
        JSObject* wrapper = getCachedDOMObjectWrapper(*Heap::heap(this)->globalData(), request);
        if (wrapper && !wrapper->marked())
            wrapper->mark();
    }

    // Attribute listeners sit in one slot per enum value, and an unset slot is null. They are kept
    // apart from the registered listeners, so both loops are needed.
    for (int i = 0; i < XMLHttpRequestUpload::AttributeListenerCount; ++i) {
        auto which = static_cast<XMLHttpRequestUpload::AttributeListener>(i);
        if (EventListener* listener = m_impl->attributeListener(which))
            listener->markJSFunction();
    }

    for (const auto& entry : m_impl->eventListeners()) {
        for (const RefPtr<EventListener>& listener : entry.second)
            listener->markJSFunction();
    }
}

namespace {

// The flag is converted before the type; a type whose conversion runs script sees that order.
struct ListenerArguments {
    bool useCapture;
    AtomicString eventType;
};

ListenerArguments convertListenerArguments(ExecState* exec, const ArgList& args) {
    bool useCapture = args.at(2).toBoolean(exec);
    String type = args.at(0).toString(exec);
    return {useCapture, AtomicString(type)};
}

} // namespace

JSValue JSXMLHttpRequestUpload::addEventListener(ExecState* exec, const ArgList& args) {
    JSDOMGlobalObject* globalObject = toJSDOMGlobalObject(m_impl->scriptExecutionContext());
    // Without a global object the call ends before any argument is converted, so no script runs
    // from here.
    if (!globalObject)
        return jsUndefined();
    RefPtr<JSEventListener> listener = globalObject->findOrCreateJSEventListener(args.at(1));
    if (!listener)
        return jsUndefined();
    ListenerArguments converted = convertListenerArguments(exec, args);
    // release() hands over the local reference, which leaves the listener variable null.
    m_impl->addEventListener(converted.eventType, listener.release(), converted.useCapture);
    return jsUndefined();
}

JSValue JSXMLHttpRequestUpload::removeEventListener(ExecState* exec, const ArgList& args) {
    JSDOMGlobalObject* globalObject = toJSDOMGlobalObject(m_impl->scriptExecutionContext());
    if (!globalObject)
        return jsUndefined();
    // Held across the conversions, which may run script that drops it.
    RefPtr<JSEventListener> listener = globalObject->findJSEventListener(args.at(1));
    // Removal only looks for a listener and never creates one. If none exists for this value there
    // is nothing to remove, and the conversions are skipped.
    if (!listener)
        return jsUndefined();
    ListenerArguments converted = convertListenerArguments(exec, args);
    m_impl->removeEventListener(converted.eventType, listener.get(), converted.useCapture);
    return jsUndefined();
}

} // namespace Tessaron
