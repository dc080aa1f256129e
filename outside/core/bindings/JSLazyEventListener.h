#pragma once
// Stand-in: an event-handler attribute's listener; its code names a native function to call.
// The code is compiled on first use. There is no interpreter here, so compiling reads the code
// as a call of a function of the global object: the name before the first "(" (or the whole
// code) names a native function stored there. Code that names none compiles to nothing, and the
// listener then does nothing.

#include "core/document/dom/Event.h"
#include "core/platform/text/String.h"

namespace Qvl {
class JSGlobalObject;
class JSObject;
} // namespace Qvl

namespace Tessaron {

class Node;

class JSLazyEventListener : public EventListener {
public:
    static PassRefPtr<JSLazyEventListener>
    create(const String& functionName, const String& eventParameterName, const String& code,
           Qvl::JSGlobalObject* globalObject, Node* node, int lineNumber) {
        return adoptRef(new JSLazyEventListener(functionName, eventParameterName, code,
                                                globalObject, node, lineNumber));
    }
    ~JSLazyEventListener() override;

    // Compiles on the first call, then calls the function with the node's wrapper (or the
    // global object) as this-value; an exception is reported.
    void handleEvent(Event*, bool isWindowEvent) override;

    const String& functionName() const { return m_functionName; }
    const String& eventParameterName() const { return m_eventParameterName; }
    const String& code() const { return m_code; }
    Qvl::JSGlobalObject* globalObject() const { return m_globalObject; }
    Node* node() const { return m_node; }
    int lineNumber() const { return m_lineNumber; }
    bool isCompiled() const { return m_compiled; }

private:
    JSLazyEventListener(const String& functionName, const String& eventParameterName,
                        const String& code, Qvl::JSGlobalObject*, Node*, int lineNumber);
    void compile();

    String m_functionName;
    String m_eventParameterName;
    String m_code;
    Qvl::JSGlobalObject* m_globalObject; // protected while the listener lives
    Node* m_node;                        // not held: the node owns its listeners
    int m_lineNumber;
    bool m_compiled = false;
    Qvl::JSObject* m_function = nullptr; // protected once compiled
};

} // namespace Tessaron
