#pragma once
// Stand-in: a node's script wrapper with a small static table; no wrapper cache.
// It holds a reference to its node and answers the node's properties (nodeName, nodeValue,
// nodeType, parentNode, firstChild, nextSibling, localName) before its own. toJS is defined
// beside the element wrapper (engine/bindings/JSElement.cpp).

#include "qvl/JSObject.h"
#include "qvl/Lookup.h"

namespace Tessaron {

class Node;
class String;

class JSNode : public Qvl::JSObject {
public:
    static const Qvl::ClassInfo s_info;

    JSNode(PassRefPtr<Qvl::Structure>, Node*);
    ~JSNode() override;

    // Wrappers answer their table's names themselves, so the standard-lookup flag stays clear.
    static PassRefPtr<Qvl::Structure> createStructure(Qvl::JSValue prototype) {
        return Qvl::Structure::create(prototype, Qvl::TypeInfo(Qvl::ObjectType));
    }

    const Qvl::ClassInfo* classInfo() const override { return &s_info; }
    bool getOwnPropertySlot(Qvl::ExecState*, const Qvl::Identifier&, Qvl::PropertySlot&) override;
    using Qvl::JSObject::getOwnPropertySlot;
    void mark() override;
    // Event handlers of the node run with it on their scope; there are no scopes here.
    virtual void pushEventHandlerScope(Qvl::ExecState*) const {}

    Node* impl() const { return m_impl; }

    // The slot of a static table's entry for the name, if the table has one.
    static bool getStaticSlot(Qvl::ExecState*, const Qvl::HashTable&, Qvl::JSObject* base,
                              const Qvl::Identifier&, Qvl::PropertySlot&);

private:
    Node* m_impl; // holds a reference
};

// A new wrapper for the node (an element wrapper for an element), or null for no node. Each
// call makes a new wrapper: there is no wrapper cache here.
Qvl::JSValue toJS(Qvl::ExecState*, Node*);
Qvl::JSValue jsStringOrNull(Qvl::ExecState*, const String&);

} // namespace Tessaron
