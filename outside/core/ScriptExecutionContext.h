#pragma once
// Where scripts run: a document on the main thread or a worker on its own thread. Only what
// message ports ask of it is here.

namespace Tessaron {

class ScriptExecutionContext {
public:
    virtual ~ScriptExecutionContext() = default;

    // Documents all run on the main thread, so ports of two documents may hand messages to
    // each other directly.
    virtual bool isDocument() const { return false; }

    // Asks for this context's ports to fetch their messages soon, on the context's own thread.
    // Called from any thread while a channel end's lock is held: it may only schedule that
    // work, never call back into a channel.
    virtual void processMessagePortMessagesSoon() {}
};

} // namespace Tessaron
