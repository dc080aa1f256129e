#pragma once
// Stand-in: a frame's script side: scripting switch, window shell, handler line and script filter.
// Calls that reach beyond (refreshing the platform script objects) are recorded.

#include "core/recorders/PageCallRecorder.h"
#include "zarn/FastMalloc.h"
#include "zarn/OwnPtr.h"

namespace Qvl {
class ExecState;
class JSGlobalData;
class JSGlobalObject;
} // namespace Qvl

namespace Tessaron {

class Frame;
class JSDOMGlobalObject;
class JSDOMWindowShell;
class XSSAuditor;

// The one script engine instance of the main thread, shared by every frame so that objects of
// one frame can be handed to another. Made on first use; never destroyed.
Qvl::JSGlobalData* commonJSGlobalData();

class ScriptController : public Zarn::FastAllocBase {
public:
    explicit ScriptController(Frame*);
    ~ScriptController();

    ScriptController(const ScriptController&) = delete;
    ScriptController& operator=(const ScriptController&) = delete;

    // Refreshes the script objects that stand for the frame's platform views.
    void updatePlatformScriptObjects() {
        pageCallRecorder().record("ScriptController::updatePlatformScriptObjects", m_frame);
    }

    // Scripting is on unless switched off.
    bool isEnabled() const { return m_isEnabled; }
    void setEnabled(bool enabled) { m_isEnabled = enabled; }

    // The shell is made by initScript; windowShell() makes it when there is none.
    bool haveWindowShell() const { return m_windowShell.get(); }
    JSDOMWindowShell* windowShell();
    void initScript();
    // Global objects made by initScript, counted for tests.
    unsigned initScriptCount() const { return m_initScriptCount; }

    // The line of the event-handler attribute the parser is at (0 when none).
    int eventHandlerLineNumber() const { return m_eventHandlerLineNumber; }
    void setEventHandlerLineNumber(int line) { m_eventHandlerLineNumber = line; }

    XSSAuditor* xssAuditor() const { return m_xssAuditor.get(); }

private:
    Frame* m_frame;
    bool m_isEnabled = true;
    int m_eventHandlerLineNumber = 0;
    unsigned m_initScriptCount = 0;
    Zarn::OwnPtr<JSDOMWindowShell> m_windowShell;
    Zarn::OwnPtr<XSSAuditor> m_xssAuditor;
};

// The frame's global object and its global execution state. The global object is protected
// while the shell lives.
class JSDOMWindowShell : public Zarn::FastAllocBase {
public:
    explicit JSDOMWindowShell(Frame*);
    ~JSDOMWindowShell();

    JSDOMWindowShell(const JSDOMWindowShell&) = delete;
    JSDOMWindowShell& operator=(const JSDOMWindowShell&) = delete;

    JSDOMGlobalObject* window() const { return m_window; }
    Qvl::ExecState* globalExec() const { return m_exec.get(); }
    Frame* frame() const { return m_frame; }

private:
    Frame* m_frame;
    JSDOMGlobalObject* m_window;
    Zarn::OwnPtr<Qvl::ExecState> m_exec;
};

// The frame whose window a global object is (as the window of a frame's shell), or null.
Frame* toFrame(Qvl::JSGlobalObject*);

} // namespace Tessaron
