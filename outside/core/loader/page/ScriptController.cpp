/*
 * Makes a frame's global object on demand and finds the frame again from that object.
 * windowShell() goes through initScript() to build the shell, whose constructor protects the
 * global object and enters it in a map; the destructor undoes both. toFrame() reads the same map,
 * so it knows a frame only while its shell lives.
 */
#include "core/loader/page/ScriptController.h"

#include "core/bindings/JSDOMGlobalObject.h"
#include "loader/security/XSSAuditor.h"
#include "qvl/ExecState.h"
#include "qvl/Heap.h"
#include "qvl/JSGlobalObject.h"
#include "zarn/HashMap.h"

namespace Tessaron {

namespace {

// Global objects of live window shells, to find a call's frame from its global object.
Zarn::HashMap<Qvl::JSGlobalObject*, Frame*>& framesByGlobalObject() {
    // Never freed, so a shell destroyed late in process exit still finds the map.
    static auto* map = new Zarn::HashMap<Qvl::JSGlobalObject*, Frame*>;
    return *map;
}

} // namespace

Qvl::JSGlobalData* commonJSGlobalData() {
    static Qvl::JSGlobalData* globalData = Qvl::JSGlobalData::create().leakRef();
    return globalData;
}

ScriptController::ScriptController(Frame* frame)
    : m_frame(frame), m_xssAuditor(new XSSAuditor(frame)) {}

ScriptController::~ScriptController() = default;

JSDOMWindowShell* ScriptController::windowShell() {
    if (!m_windowShell)
        initScript();
    return m_windowShell.get();
}

void ScriptController::initScript() {
    if (m_windowShell)
        return;
    m_windowShell.set(new JSDOMWindowShell(m_frame));
    ++m_initScriptCount;
}

// m_exec is built from m_window, so m_window must stay declared before it.
JSDOMWindowShell::JSDOMWindowShell(Frame* frame)
    : m_frame(frame), m_window(JSDOMGlobalObject::create(commonJSGlobalData())),
      m_exec(new Qvl::ExecState(m_window)) {
    Qvl::gcProtect(m_window);
    framesByGlobalObject().set(m_window, frame);
}

JSDOMWindowShell::~JSDOMWindowShell() {
    // Protection is dropped last, so the global object cannot be collected while it is being
    // removed.
    framesByGlobalObject().remove(m_window);
    commonJSGlobalData()->removeGlobalObject(m_window);
    Qvl::gcUnprotect(m_window);
}

Frame* toFrame(Qvl::JSGlobalObject* globalObject) {
    if (!globalObject)
        return nullptr;
    auto it = framesByGlobalObject().find(globalObject);
    return it == framesByGlobalObject().end() ? nullptr : it->second;
}

} // namespace Tessaron
