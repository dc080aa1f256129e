/*
 * Exposes a DOM node to script through a static table of getters. A property lookup first tries
 * the table and stores the matching getter in the slot together with the wrapper; when the slot is
 * read, the getter recovers the node from that wrapper. Names outside the table fall back to the
 * object's ordinary properties.
 */
#include "core/bindings/JSNode.h"

#include "core/document/dom/Element.h"
#include "core/document/dom/Node.h"
#include "qvl/JSGlobalObject.h"
#include "qvl/JSString.h"

namespace Tessaron {

using namespace Qvl;

namespace {

// The cast is unchecked: it relies on getOwnPropertySlot having passed a JSNode as the slot's
// base.
Node* nodeOf(const PropertySlot& slot) {
    return static_cast<JSNode*>(asObject(slot.slotBase()))->impl();
}

JSValue nodeName(ExecState* exec, const Identifier&, const PropertySlot& slot) {
    return jsStringOrNull(exec, nodeOf(slot)->nodeName());
}
JSValue nodeValue(ExecState* exec, const Identifier&, const PropertySlot& slot) {
    return jsStringOrNull(exec, nodeOf(slot)->nodeValue());
}
JSValue nodeType(ExecState* exec, const Identifier&, const PropertySlot& slot) {
    return jsNumber(exec, static_cast<int32_t>(nodeOf(slot)->nodeType()));
}
JSValue parentNode(ExecState* exec, const Identifier&, const PropertySlot& slot) {
    return toJS(exec, nodeOf(slot)->parentNode());
}
JSValue firstChild(ExecState* exec, const Identifier&, const PropertySlot& slot) {
    return toJS(exec, nodeOf(slot)->firstChild());
}
JSValue nextSibling(ExecState* exec, const Identifier&, const PropertySlot& slot) {
    return toJS(exec, nodeOf(slot)->nextSibling());
}
JSValue localName(ExecState* exec, const Identifier&, const PropertySlot& slot) {
    return jsStringOrNull(exec, nodeOf(slot)->localName().string());
}

// The row with the null name ends the table and must stay last.
const HashTableValue nodeTableValues[] = {
    {"nodeName", DontDelete | ReadOnly, nodeName, nullptr},
    {"nodeValue", DontDelete, nodeValue, nullptr},
    {"nodeType", DontDelete | ReadOnly, nodeType, nullptr},
    {"parentNode", DontDelete | ReadOnly, parentNode, nullptr},
    {"firstChild", DontDelete | ReadOnly, firstChild, nullptr},
    {"nextSibling", DontDelete | ReadOnly, nextSibling, nullptr},
    {"localName", DontDelete | ReadOnly, localName, nullptr},
    {nullptr, 0, nullptr, nullptr},
};

// The 7 is the number of named rows above, so it changes when a row is added or removed.
const HashTable nodeTable = {23, hashTableMaskFor(7), nodeTableValues, nullptr, 0};

} // namespace

const ClassInfo JSNode::s_info = {"Node", &JSObject::s_info, &nodeTable};

JSNode::JSNode(PassRefPtr<Structure> structure, Node* impl) : JSObject(structure), m_impl(impl) {
    // Paired with the deref in the destructor. The node must not be null here; toJS answers null
    // nodes without a wrapper.
    m_impl->ref();
}

JSNode::~JSNode() {
    m_impl->deref();
}

bool JSNode::getStaticSlot(ExecState* exec, const HashTable& table, JSObject* base,
                           const Identifier& name, PropertySlot& slot) {
    const HashEntry* entry = table.entry(exec, name);
    if (!entry)
        return false;
    // Nothing is computed yet; the getter runs when the slot's value is asked for.
    slot.setCustom(base, entry->getter);
    return true;
}

bool JSNode::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) {
    // The table goes first, so a property stored on the wrapper under a name such as "nodeName"
    // does not hide the node's own.
    if (getStaticSlot(exec, nodeTable, this, name, slot))
        return true;
    return getOwnPropertySlotForObject(exec, name, slot);
}

void JSNode::mark() {
    JSObject::mark();
}

JSValue jsStringOrNull(ExecState* exec, const String& s) {
    // A null string becomes script null, while an empty one stays an empty string.
    if (s.isNull())
        return jsNull();
    return jsString(exec, UString(s.characters(), static_cast<int>(s.length())));
}

} // namespace Tessaron
