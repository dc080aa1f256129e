/*
 * Ties an object to its context: the constructor registers it and the destructor takes it off
 * again, unless contextDestroyed() has cut the link first. The other calls are defaults for
 * subclasses to override.
 */
#include "core/platform/ActiveDOMObject.h"

#include "core/platform/ScriptExecutionContext.h"

namespace Tessaron {

ActiveDOMObject::ActiveDOMObject(ScriptExecutionContext* context, void* upcastPointer)
    : m_scriptExecutionContext(context) {
    // A null context is allowed; the object is then registered nowhere.
    if (m_scriptExecutionContext)
        m_scriptExecutionContext->createdActiveDOMObject(this, upcastPointer);
}

ActiveDOMObject::~ActiveDOMObject() {
    if (m_scriptExecutionContext)
        m_scriptExecutionContext->destroyedActiveDOMObject(this);
}

bool ActiveDOMObject::hasPendingActivity() const {
    return false;
}

void ActiveDOMObject::contextDestroyed() {
    m_scriptExecutionContext = nullptr;
}

bool ActiveDOMObject::canSuspend() const {
    return false;
}

void ActiveDOMObject::suspend() {}

void ActiveDOMObject::resume() {}

void ActiveDOMObject::stop() {}

} // namespace Tessaron
