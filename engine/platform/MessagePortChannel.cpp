/*
 * Forwards a port's calls to the PlatformMessagePortChannel end it holds, which does the queueing
 * and locking. createChannel makes the pair and hands each port a wrapper, through which messages
 * are then posted and fetched.
 */
#include "platform/MessagePortChannel.h"

#include "core/platform/MessagePort.h"
#include "platform/PlatformMessagePortChannel.h"

namespace Tessaron {

void MessagePortChannel::createChannel(PassRefPtr<MessagePort> port1,
                                       PassRefPtr<MessagePort> port2) {
    PlatformMessagePortChannel::createChannel(port1, port2);
}

PassOwnPtr<MessagePortChannel>
MessagePortChannel::create(PassRefPtr<PlatformMessagePortChannel> channel) {
    return adoptPtr(new MessagePortChannel(channel));
}

MessagePortChannel::MessagePortChannel(PassRefPtr<PlatformMessagePortChannel> channel)
    : m_channel(channel) {}

MessagePortChannel::~MessagePortChannel() {
    // Closing shuts both ends and drops the references they hold to each other; without it that
    // cycle would keep the pair alive.
    close();
}

bool MessagePortChannel::entangleIfOpen(MessagePort* port) {
    return m_channel->entangleIfOpen(port);
}

void MessagePortChannel::disentangle() {
    m_channel->disentangle();
}

void MessagePortChannel::close() {
    // A second close, such as the destructor's after an explicit one, finds no other end and
    // returns.
    m_channel->close();
}

bool MessagePortChannel::isConnectedTo(MessagePort* port) {
    return m_channel->isConnectedTo(port);
}

bool MessagePortChannel::hasPendingActivity() {
    return m_channel->hasPendingActivity();
}

MessagePort* MessagePortChannel::locallyEntangledPort(const ScriptExecutionContext* context) {
    return m_channel->locallyEntangledPort(context);
}

void MessagePortChannel::postMessageToRemote(PassOwnPtr<EventData> message) {
    m_channel->postMessageToRemote(message);
}

bool MessagePortChannel::tryGetMessageFromRemote(OwnPtr<EventData>& result) {
    // When this returns false, result keeps what it held before.
    return m_channel->tryGetMessageFromRemote(result);
}

} // namespace Tessaron
