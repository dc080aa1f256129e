#pragma once
// Stand-in: the active object's context link and its calls, all empty or false by default.
// An object with work of its own (a timer, a request) that its script execution context can
// suspend, resume and stop, and tells when it goes away.

namespace Tessaron {

class ScriptExecutionContext;

class ActiveDOMObject {
public:
    ActiveDOMObject(ScriptExecutionContext*, void* upcastPointer);

    ScriptExecutionContext* scriptExecutionContext() const { return m_scriptExecutionContext; }

    virtual bool hasPendingActivity() const;
    // The context is going: the object forgets it.
    virtual void contextDestroyed();
    virtual bool canSuspend() const;
    virtual void suspend();
    virtual void resume();
    virtual void stop();

protected:
    virtual ~ActiveDOMObject();

private:
    ScriptExecutionContext* m_scriptExecutionContext;
};

} // namespace Tessaron
