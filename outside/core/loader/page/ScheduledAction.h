#pragma once
// Stand-in: what a script timer runs: a function with its arguments, or code for the context.
// The function and the arguments are protected from garbage collection for as long as the
// action lives. Code text goes to the context's evaluateScheduledCode, which by default runs
// nothing: there is no interpreter.

#include "core/platform/text/String.h"
#include "qvl/JSValue.h"
#include "zarn/FastMalloc.h"
#include "zarn/Vector.h"

namespace Qvl {
class ArgList;
class JSGlobalObject;
} // namespace Qvl

namespace Tessaron {

class ScriptExecutionContext;

class ScheduledAction : public Zarn::FastAllocBase {
public:
    // The function is called with the global object as this and the arguments.
    ScheduledAction(Qvl::JSGlobalObject*, Qvl::JSValue function, const Qvl::ArgList&);
    // The code is handed to the context to run.
    ScheduledAction(Qvl::JSGlobalObject*, const String& code);
    ~ScheduledAction();
    ScheduledAction(const ScheduledAction&) = delete;
    ScheduledAction& operator=(const ScheduledAction&) = delete;

    // Runs the action; an exception it raises is reported to the context and cleared, never
    // passed on.
    void execute(ScriptExecutionContext*);

    Qvl::JSValue function() const { return m_function; }
    const String& code() const { return m_code; }

private:
    Qvl::JSGlobalObject* m_globalObject;
    Qvl::JSValue m_function;
    Zarn::Vector<Qvl::JSValue> m_args;
    String m_code;
};

} // namespace Tessaron
