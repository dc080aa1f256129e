/*
 * Sets up global objects and the native toString and valueOf that scripts find on their
 * prototypes. create() makes the cell without a prototype, and init() then registers it and builds
 * the chain: the global object and the error prototype both inherit from the object prototype,
 * which ends in null. From then on the global object keeps both prototypes alive by marking them,
 * and its destructor takes it off the global data's list.
 */
#include "qvl/JSGlobalObject.h"

#include "qvl/ArgList.h"
#include "qvl/JSFunction.h"
#include "qvl/JSString.h"

namespace Qvl {

ExecState::ExecState(JSGlobalObject* globalObject)
    : m_globalData(globalObject->globalData()), m_globalObject(globalObject) {}

const ClassInfo JSGlobalObject::s_info = {"global", &JSObject::s_info, nullptr};

namespace {

JSValue objectProtoToString(ExecState* exec, JSObject*, JSValue thisValue, const ArgList&) {
    // An array gives "[object Array]"; a this value that is not an object gives "[object Object]".
    UString className = thisValue.isObject() ? asObject(thisValue)->className() : UString("Object");
    Zarn::Vector<UChar> text;
    for (const char* c = "[object "; *c; ++c)
        text.append(static_cast<UChar>(*c));
    text.append(className.data(), static_cast<size_t>(className.size()));
    text.append(static_cast<UChar>(']'));
    return jsString(exec, UString(text.data(), static_cast<int>(text.size())));
}

// "name: message", or the one that is there.
JSValue errorProtoToString(ExecState* exec, JSObject*, JSValue thisValue, const ArgList&) {
    if (!thisValue.isObject())
        return jsString(exec, "Error");
    const CommonIdentifiers& names = exec->globalData().propertyNames();
    JSValue name = asObject(thisValue)->get(exec, names.name);
    JSValue message = asObject(thisValue)->get(exec, names.message);
    // A missing name reads as "Error": with only the message "x" the result is "Error: x". With
    // the name "TypeError" and no message it is "TypeError", without a colon.
    UString nameText = name.isUndefined() ? UString("Error") : name.toString(exec);
    if (message.isUndefined())
        return jsString(exec, nameText);
    UString messageText = message.toString(exec);
    Zarn::Vector<UChar> text;
    text.append(nameText.data(), static_cast<size_t>(nameText.size()));
    text.append(static_cast<UChar>(':'));
    text.append(static_cast<UChar>(' '));
    text.append(messageText.data(), static_cast<size_t>(messageText.size()));
    return jsString(exec, UString(text.data(), static_cast<int>(text.size())));
}

JSValue objectProtoValueOf(ExecState*, JSObject*, JSValue thisValue, const ArgList&) {
    return thisValue;
}

} // namespace

JSGlobalObject::JSGlobalObject(PassRefPtr<Structure> structure) : JSObject(structure) {}

JSGlobalObject* JSGlobalObject::create(JSGlobalData* globalData) {
    auto* global = new (globalData) JSGlobalObject(createStructure(jsNull()));
    global->init();
    return global;
}

void JSGlobalObject::init() {
    JSGlobalData* data = globalData();
    // Registering comes first, so that whatever is stored in this object below hangs from a heap
    // root at once.
    data->addGlobalObject(this);
    ExecState exec(this);
    // The object prototype has to be in its member before the first JSFunction::create, which
    // reads it from the global object to give the new function its prototype.
    m_objectPrototype = JSObject::create(&exec, jsNull());
    m_emptyObjectStructure = createStructure(m_objectPrototype);
    const CommonIdentifiers& names = data->propertyNames();
    m_objectPrototype->putDirect(names.toString, JSFunction::create(&exec, objectProtoToString),
                                 DontEnum);
    m_objectPrototype->putDirect(names.valueOf, JSFunction::create(&exec, objectProtoValueOf),
                                 DontEnum);
    m_errorPrototype = JSObject::create(&exec, m_objectPrototype);
    m_errorPrototype->putDirect(names.toString, JSFunction::create(&exec, errorProtoToString),
                                DontEnum);
    // create() had to start from a null prototype because this one did not exist yet.
    setPrototype(m_objectPrototype);
}

JSGlobalObject::~JSGlobalObject() {
    // The global data keeps plain pointers. A destroyed global object left in its list would be
    // visited by the next markRoots.
    if (Heap* heap = Heap::heap(this))
        heap->globalData()->removeGlobalObject(this);
}

// The prototypes are marked by member, because properties and the prototype link need not lead to
// them: nothing in init() stores the error prototype as a property, and a script may replace the
// global object's prototype.
void JSGlobalObject::mark() {
    JSObject::mark();
    JSValue(m_objectPrototype).markIfNeeded();
    JSValue(m_errorPrototype).markIfNeeded();
}

} // namespace Qvl
