#pragma once
// Stand-in: a window's global object, only its table of listeners made for script functions.
// One listener per function, so that adding a function and removing it meet the same listener.
// A global object fills its one cell, so the table lies beside it and goes with it.

#include "core/bindings/JSEventListener.h"
#include "qvl/JSGlobalObject.h"

namespace Tessaron {

class ScriptExecutionContext;

class JSDOMGlobalObject : public Qvl::JSGlobalObject {
public:
    static const Qvl::ClassInfo s_info;

    static JSDOMGlobalObject* create(Qvl::JSGlobalData*);
    // Its listeners lose their function and their global object.
    ~JSDOMGlobalObject() override;

    const Qvl::ClassInfo* classInfo() const override { return &s_info; }

    // The listener made for the object, or null (never makes one). Null for a value that is no
    // object.
    JSEventListener* findJSEventListener(Qvl::JSValue);
    // The listener made for the object, made now when there is none. Null for a value that is no
    // object, or an object of another heap.
    PassRefPtr<JSEventListener> findOrCreateJSEventListener(Qvl::JSValue);

private:
    friend class JSEventListener;
    explicit JSDOMGlobalObject(PassRefPtr<Qvl::Structure> structure) : JSGlobalObject(structure) {}

    void listenerCreated(JSEventListener*);
    void listenerDestroyed(JSEventListener*);
};

// The global object that scripts of the context run in: the window of a document's frame (made
// when the frame has none yet); null for a document without a frame, or no context.
JSDOMGlobalObject* toJSDOMGlobalObject(ScriptExecutionContext*);

} // namespace Tessaron
