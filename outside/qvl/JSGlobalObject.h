#pragma once
// Stand-in: a global object with its object and error prototypes; only toString, valueOf built in.
// The root a script's names hang from. It registers with its global data, whose collections
// mark it, and holds the structures of the objects it makes.

#include "qvl/Heap.h"
#include "qvl/JSObject.h"

namespace Qvl {

class JSGlobalObject : public JSObject {
public:
    static const ClassInfo s_info;

    // A new global object, its prototype the object prototype made with it (toString and
    // valueOf); the error prototype comes with it too.
    static JSGlobalObject* create(JSGlobalData*);
    ~JSGlobalObject() override;

    const ClassInfo* classInfo() const override { return &s_info; }
    bool isGlobalObject() const override { return true; }
    void mark() override;

    JSGlobalData* globalData() const { return Heap::heap(this)->globalData(); }
    JSObject* objectPrototype() const { return m_objectPrototype; }
    // The prototype of error objects: its toString gives "name: message".
    JSObject* errorPrototype() const { return m_errorPrototype; }
    Structure* emptyObjectStructure() const { return m_emptyObjectStructure.get(); }

protected:
    explicit JSGlobalObject(PassRefPtr<Structure>);
    // Registers with the global data and makes the prototypes; every create calls it once.
    void init();

private:
    JSObject* m_objectPrototype = nullptr;
    JSObject* m_errorPrototype = nullptr;
    RefPtr<Structure> m_emptyObjectStructure;
};

} // namespace Qvl

namespace Qvl {
static_assert(sizeof(JSGlobalObject) <= 64, "a global object fits one cell position");
} // namespace Qvl
