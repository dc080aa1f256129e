/*
 * Shared glue between script values and DOM objects. Native values are turned into plain script
 * objects, and node wrappers are narrowed step by step to nodes, HTML elements and options, with
 * null passed along on a mismatch. DOM errors become the pending exception of an execution state,
 * from which reportCurrentException later takes them. The wrapper cache is kept per engine
 * instance, while the list of reported exceptions is shared by the whole process.
 */
#include "core/bindings/JSDOMBinding.h"

#include "core/bindings/JSNode.h"
#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "core/document/html/HTMLOptionElement.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Geolocation.h"
#include "core/loader/page/ScriptController.h"
#include "core/loader/security/SecurityOrigin.h"
#include "core/platform/HTMLNames.h"
#include "qvl/JSGlobalObject.h"
#include "qvl/JSString.h"
#include "zarn/HashMap.h"

namespace Tessaron {

using namespace Qvl;

namespace {

JSObject* newPlainObject(ExecState* exec) {
    JSGlobalObject* global = exec->dynamicGlobalObject();
    // Without a global object there is no object prototype to use, so the new object gets a null
    // prototype.
    return JSObject::create(exec, global ? JSValue(global->objectPrototype()) : jsNull());
}

// Kept in the global data, so it goes with the instance (after its cells).
struct DOMWrapperCache : JSGlobalData::ClientData {
    // Plain pointers: an entry does not keep its wrapper alive, so a wrapper has to take its entry
    // out before it dies.
    Zarn::HashMap<void*, JSObject*> wrappers;
};

DOMWrapperCache& wrapperCache(JSGlobalData& globalData) {
    // The DOM is the one embedder that sets the client data.
    if (!globalData.clientData)
        globalData.clientData = new DOMWrapperCache;
    // The unchecked cast holds only as long as nothing else stores its own type in clientData.
    return *static_cast<DOMWrapperCache*>(globalData.clientData);
}

} // namespace

JSObject* getCachedDOMObjectWrapper(JSGlobalData& globalData, void* objectHandle) {
    return wrapperCache(globalData).wrappers.get(objectHandle);
}

void cacheDOMObjectWrapper(JSGlobalData& globalData, void* objectHandle, JSObject* wrapper) {
    wrapperCache(globalData).wrappers.set(objectHandle, wrapper);
}

void forgetDOMObject(JSGlobalData& globalData, void* objectHandle) {
    wrapperCache(globalData).wrappers.remove(objectHandle);
}

Zarn::Vector<String>& reportedExceptions() {
    static auto* reports = new Zarn::Vector<String>;
    return *reports;
}

void reportCurrentException(ExecState* exec) {
    JSValue exception = exec->exception();
    // The exception is copied out first and then cleared, so that the string conversion below
    // starts without a pending exception.
    exec->clearException();
    // With nothing pending the value is empty and cannot be converted; an empty text is still
    // appended to the list.
    String text = exception.isEmpty() ? String("") : String(exception.toString(exec));
    // Converting the exception may itself throw; that one is dropped.
    exec->clearException();
    reportedExceptions().append(text);
}

void setDOMException(ExecState* exec, ExceptionCode code) {
    if (!code)
        return;
    // The object is complete before it becomes pending. Code 8, for example, gives a "code" of 8
    // and the message "DOM Exception 8".
    JSObject* error = newPlainObject(exec);
    error->putDirect(Identifier(exec, "code"), jsNumber(exec, static_cast<int32_t>(code)));
    error->putDirect(Identifier(exec, "message"),
                     jsString(exec, String::format("DOM Exception %d", code)));
    exec->setException(error);
}

JSValue toJS(ExecState* exec, Geoposition* position) {
    if (!position)
        return jsNull();
    JSObject* object = newPlainObject(exec);
    object->putDirect(Identifier(exec, "latitude"), jsNumber(exec, position->latitude()));
    object->putDirect(Identifier(exec, "longitude"), jsNumber(exec, position->longitude()));
    object->putDirect(Identifier(exec, "timestamp"), jsNumber(exec, position->timestamp()));
    return object;
}

JSValue toJS(ExecState* exec, PositionError* error) {
    if (!error)
        return jsNull();
    JSObject* object = newPlainObject(exec);
    object->putDirect(Identifier(exec, "code"),
                      jsNumber(exec, static_cast<int32_t>(error->code())));
    object->putDirect(Identifier(exec, "message"), jsString(exec, error->message()));
    return object;
}

Node* toNode(JSValue value) {
    // The class check must come before the cast to JSNode, since any script value can arrive here.
    // isObject() goes first because asCell() needs a value that holds a cell.
    if (!value.isObject() || !value.asCell()->isObject(&JSNode::s_info))
        return nullptr;
    return static_cast<JSNode*>(asObject(value))->impl();
}

HTMLElement* toHTMLElement(JSValue value) {
    Node* node = toNode(value);
    if (!node || !node->isHTMLElement())
        return nullptr;
    return static_cast<HTMLElement*>(node);
}

HTMLOptionElement* toHTMLOptionElement(JSValue value) {
    HTMLElement* element = toHTMLElement(value);
    if (!element || !element->hasTagName(HTMLNames::optionTag))
        return nullptr;
    return static_cast<HTMLOptionElement*>(element);
}

String valueToStringWithNullCheck(ExecState* exec, JSValue value) {
    // Only null maps to the null string; undefined goes through toString like other values.
    if (value.isNull())
        return String();
    return value.toString(exec);
}

Frame* frameOfExecState(ExecState* exec) {
    return toFrame(exec->dynamicGlobalObject());
}

bool checkNodeSecurity(ExecState* exec, Node* node) {
    if (!node)
        return false;
    Frame* caller = frameOfExecState(exec);
    Document* target = node->document();
    // Access is refused when either side has no document to compare, for example when the calling
    // frame is gone.
    if (!caller || !caller->document() || !target)
        return false;
    // Both origins are built from the documents' current URLs at each call, so a changed URL
    // counts from the next check on.
    RefPtr<SecurityOrigin> callerOrigin = SecurityOrigin::create(caller->document()->url());
    RefPtr<SecurityOrigin> targetOrigin = SecurityOrigin::create(target->url());
    return callerOrigin->isSameSchemeHostPort(targetOrigin.get());
}

} // namespace Tessaron
