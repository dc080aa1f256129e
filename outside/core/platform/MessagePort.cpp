/*
 * Passes a port's calls on to the channel end it owns, and does nothing when there is none.
 */
#include "core/platform/MessagePort.h"

#include "core/platform/ScriptExecutionContext.h"
#include "platform/MessagePortChannel.h"

namespace Tessaron {

MessagePort::~MessagePort() {
    close();
}

void MessagePort::entangle(PassOwnPtr<MessagePortChannel> channel) {
    if (channel && channel->entangleIfOpen(this))
        m_entangledChannel = channel;
}

PassOwnPtr<MessagePortChannel> MessagePort::disentangle() {
    if (m_entangledChannel)
        m_entangledChannel->disentangle();
    // Releasing leaves this port without a channel, so its destructor's close() cannot close the
    // end that was handed on.
    return m_entangledChannel.release();
}

void MessagePort::close() {
    if (m_entangledChannel)
        m_entangledChannel->close();
}

void MessagePort::messageAvailable() {
    if (m_context)
        m_context->processMessagePortMessagesSoon();
}

} // namespace Tessaron
