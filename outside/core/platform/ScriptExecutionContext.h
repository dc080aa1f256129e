#pragma once
// Stand-in: the context's ports, timer table and active objects; it runs no script code.
// Where scripts run: a document on the main thread or a worker on its own thread. It keeps what
// message ports ask of it, the table of its script timers and its active DOM objects, which it
// suspends, resumes and stops with the page. Suspending and resuming are recorded on the page
// call recorder, so page tests can check when pages suspend their documents.

#include "zarn/HashMap.h"

namespace Tessaron {

class ActiveDOMObject;
class DOMTimer;
class String;

class ScriptExecutionContext {
public:
    ScriptExecutionContext();
    // Every active object still registered is told that the context is going (a timer deletes
    // itself then).
    virtual ~ScriptExecutionContext();
    ScriptExecutionContext(const ScriptExecutionContext&) = delete;
    ScriptExecutionContext& operator=(const ScriptExecutionContext&) = delete;

    // Documents all run on the main thread, so ports of two documents may hand messages to
    // each other directly.
    virtual bool isDocument() const { return false; }

    // Asks for this context's ports to fetch their messages soon, on the context's own thread.
    // Called from any thread while a channel end's lock is held: it may only schedule that
    // work, never call back into a channel.
    virtual void processMessagePortMessagesSoon() {}

    // Runs the code text of a scheduled action. There is no interpreter here: a context that
    // can run code overrides this; the default drops the text.
    virtual void evaluateScheduledCode(const String&) {}
    // An exception a scheduled action left pending, as text; the default forgets it.
    virtual void reportException(const String&) {}

    // Timers by identifier. The table only refers to them: a timer owns itself.
    void addTimeout(int timeoutId, DOMTimer*);
    void removeTimeout(int timeoutId);
    DOMTimer* findTimeout(int timeoutId) const;

    // Active objects with the pointer to the object they belong to.
    void createdActiveDOMObject(ActiveDOMObject*, void* upcastPointer);
    void destroyedActiveDOMObject(ActiveDOMObject*);
    const Zarn::HashMap<ActiveDOMObject*, void*>& activeDOMObjects() const {
        return m_activeDOMObjects;
    }
    bool canSuspendActiveDOMObjects();
    void suspendActiveDOMObjects();
    void resumeActiveDOMObjects();
    void stopActiveDOMObjects();

private:
    // Copies the registered objects, since their operations may add or remove some.
    template <typename F> void forEachActiveDOMObject(F);

    Zarn::HashMap<int, DOMTimer*> m_timeouts;
    Zarn::HashMap<ActiveDOMObject*, void*> m_activeDOMObjects;
};

} // namespace Tessaron
