/*
 * Exposes an element's properties to script and creates wrappers for nodes. A property lookup
 * tries the element table first and falls back to the node wrapper; a table hit leads to one of
 * the getters, which recovers the element from the slot's base object. The same getters thus serve
 * all element wrappers and hold no state.
 */
#include "bindings/JSElement.h"

#include "core/document/dom/Element.h"
#include "qvl/JSGlobalObject.h"
#include "qvl/JSString.h"

namespace Tessaron {

using namespace Qvl;

namespace {

// The cast is unchecked. It holds because the element table is searched only from
// JSElement::getOwnPropertySlot, which passes its own object as the slot's base.
Element* elementOf(const PropertySlot& slot) {
    return static_cast<JSElement*>(asObject(slot.slotBase()))->impl();
}

JSValue tagName(ExecState* exec, const Identifier&, const PropertySlot& slot) {
    return jsStringOrNull(exec, elementOf(slot)->nodeName());
}
JSValue id(ExecState* exec, const Identifier&, const PropertySlot& slot) {
    return jsStringOrNull(exec, elementOf(slot)->getIDAttribute().string());
}
// An element's local name is its tag's, without the node's virtual call.
JSValue localName(ExecState* exec, const Identifier&, const PropertySlot& slot) {
    return jsStringOrNull(exec, elementOf(slot)->tagName().localName().string());
}

// The row with the null name closes the list and is not a property.
const HashTableValue elementTableValues[] = {
    {"tagName", DontDelete | ReadOnly, tagName, nullptr},
    {"id", DontDelete, id, nullptr},
    {"localName", DontDelete | ReadOnly, localName, nullptr},
    {nullptr, 0, nullptr, nullptr},
};

// The 3 matches the named rows above, so it must change when a row is added or removed.
const HashTable elementTable = {7, hashTableMaskFor(3), elementTableValues, nullptr, 0};

} // namespace

const ClassInfo JSElement::s_info = {"Element", &JSNode::s_info, &elementTable};

JSElement::JSElement(PassRefPtr<Structure> structure, Element* element)
    : JSNode(structure, element) {}

JSElement::~JSElement() = default;

Element* JSElement::impl() const {
    // The constructor accepts nothing but an Element, so the node held by the base class can be
    // cast back.
    return static_cast<Element*>(JSNode::impl());
}

// Element names first, so an element property hides a node property of the same name; then
// the node's, the wrapper's own, and the prototype identifier.
bool JSElement::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) {
    if (getStaticSlot(exec, elementTable, this, name, slot))
        return true;
    return JSNode::getOwnPropertySlot(exec, name, slot);
}

// A null node becomes script null. Otherwise a new wrapper is allocated per call, so two calls for
// one node give two different script objects.
JSValue toJS(ExecState* exec, Node* node) {
    if (!node)
        return jsNull();
    JSGlobalObject* global = exec->dynamicGlobalObject();
    // Without a global object the wrapper gets a null prototype.
    JSValue prototype = global ? JSValue(global->objectPrototype()) : jsNull();
    // The test must come before the cast to Element; other kinds of node get the plain node
    // wrapper.
    if (node->isElementNode())
        return new (exec)
            JSElement(JSNode::createStructure(prototype), static_cast<Element*>(node));
    return new (exec) JSNode(JSNode::createStructure(prototype), node);
}

} // namespace Tessaron
