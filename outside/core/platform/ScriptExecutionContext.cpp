/*
 * Keeps two tables of plain pointers, timers by identifier and active DOM objects, and passes
 * suspend, resume, stop and its own destruction on to the registered objects. Those four go
 * through one helper that walks a snapshot of the table's keys, so an object may register or
 * unregister others while it is being called. Objects have to unregister before they die, since
 * the helper's liveness test is only a lookup of the pointer.
 */
#include "core/platform/ScriptExecutionContext.h"

#include "core/platform/ActiveDOMObject.h"
#include "core/recorders/PageCallRecorder.h"
#include "zarn/Vector.h"

namespace Tessaron {

ScriptExecutionContext::ScriptExecutionContext() = default;

template <typename F> void ScriptExecutionContext::forEachActiveDOMObject(F f) {
    Zarn::Vector<ActiveDOMObject*> objects;
    for (auto& entry : m_activeDOMObjects)
        objects.append(entry.first);
    for (ActiveDOMObject* object : objects) {
        // An earlier object's work may have destroyed this one.
        if (m_activeDOMObjects.contains(object))
            f(object);
    }
}

ScriptExecutionContext::~ScriptExecutionContext() {
    forEachActiveDOMObject([this](ActiveDOMObject* object) {
        // Removed before the call, since the object may delete itself in contextDestroyed() and
        // its key must not outlive it.
        m_activeDOMObjects.remove(object);
        object->contextDestroyed();
    });
}

void ScriptExecutionContext::addTimeout(int timeoutId, DOMTimer* timer) {
    m_timeouts.set(timeoutId, timer);
}

void ScriptExecutionContext::removeTimeout(int timeoutId) {
    m_timeouts.remove(timeoutId);
}

DOMTimer* ScriptExecutionContext::findTimeout(int timeoutId) const {
    auto it = m_timeouts.find(timeoutId);
    return it == m_timeouts.end() ? nullptr : it->second;
}

void ScriptExecutionContext::createdActiveDOMObject(ActiveDOMObject* object, void* upcastPointer) {
    m_activeDOMObjects.set(object, upcastPointer);
}

void ScriptExecutionContext::destroyedActiveDOMObject(ActiveDOMObject* object) {
    m_activeDOMObjects.remove(object);
}

bool ScriptExecutionContext::canSuspendActiveDOMObjects() {
    // Walks the table itself, not a snapshot, so canSuspend() must not register or unregister
    // objects.
    for (auto& entry : m_activeDOMObjects) {
        if (!entry.first->canSuspend())
            return false;
    }
    return true;
}

void ScriptExecutionContext::suspendActiveDOMObjects() {
    // Recorded so that page tests can check when pages suspend their documents.
    pageCallRecorder().record("ScriptExecutionContext::suspendActiveDOMObjects", this);
    forEachActiveDOMObject([](ActiveDOMObject* object) { object->suspend(); });
}

void ScriptExecutionContext::resumeActiveDOMObjects() {
    pageCallRecorder().record("ScriptExecutionContext::resumeActiveDOMObjects", this);
    forEachActiveDOMObject([](ActiveDOMObject* object) { object->resume(); });
}

void ScriptExecutionContext::stopActiveDOMObjects() {
    forEachActiveDOMObject([](ActiveDOMObject* object) { object->stop(); });
}

} // namespace Tessaron
