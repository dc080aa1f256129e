#include "platform/PlatformMessagePortChannel.h"

#include "core/platform/MessagePort.h"
#include "core/platform/ScriptExecutionContext.h"

namespace Tessaron {

PlatformMessagePortChannel::MessagePortQueue::~MessagePortQueue() {
    EventData* message;
    while (m_queue.tryGetMessageIgnoringKilled(message))
        delete message;
}

bool PlatformMessagePortChannel::MessagePortQueue::appendAndCheckEmpty(
    PassOwnPtr<EventData> message) {
    return m_queue.appendAndCheckEmpty(message.leakPtr());
}

PlatformMessagePortChannel::EventData*
PlatformMessagePortChannel::MessagePortQueue::tryGetMessage() {
    EventData* message;
    return m_queue.tryGetMessage(message) ? message : nullptr;
}

bool PlatformMessagePortChannel::MessagePortQueue::hasMessage() const {
    return !m_queue.killed() && !m_queue.isEmpty();
}

void PlatformMessagePortChannel::createChannel(PassRefPtr<MessagePort> passedPort1,
                                               PassRefPtr<MessagePort> passedPort2) {
    RefPtr<MessagePort> port1 = passedPort1;
    RefPtr<MessagePort> port2 = passedPort2;
    if (!port1 || !port2)
        return;

    // What port1 posts lands in queue1, which port2 reads through channel1, and the reverse.
    RefPtr<MessagePortQueue> queue1 = MessagePortQueue::create();
    RefPtr<MessagePortQueue> queue2 = MessagePortQueue::create();
    RefPtr<PlatformMessagePortChannel> channel1 = create(queue1, queue2);
    RefPtr<PlatformMessagePortChannel> channel2 = create(queue2, queue1);
    channel1->setEntangledChannel(channel2);
    channel2->setEntangledChannel(channel1);

    port1->entangle(MessagePortChannel::create(channel2));
    port2->entangle(MessagePortChannel::create(channel1));
}

PassRefPtr<PlatformMessagePortChannel>
PlatformMessagePortChannel::create(PassRefPtr<MessagePortQueue> incoming,
                                   PassRefPtr<MessagePortQueue> outgoing) {
    return adoptRef(new PlatformMessagePortChannel(incoming, outgoing));
}

PlatformMessagePortChannel::PlatformMessagePortChannel(PassRefPtr<MessagePortQueue> incoming,
                                                       PassRefPtr<MessagePortQueue> outgoing)
    : m_incomingQueue(incoming), m_outgoingQueue(outgoing) {}

// The members go in reverse order: outgoing queue, incoming queue, the other end, the mutex.
PlatformMessagePortChannel::~PlatformMessagePortChannel() = default;

PassRefPtr<PlatformMessagePortChannel> PlatformMessagePortChannel::entangledChannel() {
    MutexLocker locker(m_mutex);
    return m_entangledChannel;
}

void PlatformMessagePortChannel::setEntangledChannel(
    PassRefPtr<PlatformMessagePortChannel> channel) {
    RefPtr<PlatformMessagePortChannel> previous = channel;
    {
        MutexLocker locker(m_mutex);
        m_entangledChannel.swap(previous);
    }
    // previous is released here, outside the lock: it may be the last reference to that end.
}

MessagePort* PlatformMessagePortChannel::remotePort() {
    MutexLocker locker(m_mutex);
    return m_remotePort;
}

void PlatformMessagePortChannel::setRemotePort(MessagePort* port) {
    MutexLocker locker(m_mutex);
    m_remotePort = port;
}

bool PlatformMessagePortChannel::entangleIfOpen(MessagePort* port) {
    // The other end's own lock guards its remote port; ours is not held meanwhile, and the
    // reference keeps that end alive should the channel close right now.
    RefPtr<PlatformMessagePortChannel> remote = entangledChannel();
    if (!remote)
        return false;
    remote->setRemotePort(port);
    return true;
}

void PlatformMessagePortChannel::disentangle() {
    if (RefPtr<PlatformMessagePortChannel> remote = entangledChannel())
        remote->setRemotePort(nullptr);
}

bool PlatformMessagePortChannel::isConnectedTo(MessagePort* port) {
    MutexLocker locker(m_mutex);
    return m_remotePort == port;
}

bool PlatformMessagePortChannel::hasPendingActivity() {
    MutexLocker locker(m_mutex);
    return m_incomingQueue->hasMessage();
}

MessagePort*
PlatformMessagePortChannel::locallyEntangledPort(const ScriptExecutionContext* context) {
    // Our lock keeps the remote port alive: a port closes its channel, which takes this lock,
    // before it goes.
    MutexLocker locker(m_mutex);
    if (!m_remotePort)
        return nullptr;
    ScriptExecutionContext* remoteContext = m_remotePort->scriptExecutionContext();
    if (remoteContext == context)
        return m_remotePort;
    if (context && remoteContext && context->isDocument() && remoteContext->isDocument())
        return m_remotePort;
    return nullptr;
}

void PlatformMessagePortChannel::postMessageToRemote(PassOwnPtr<EventData> message) {
    MutexLocker locker(m_mutex);
    if (!m_outgoingQueue)
        return;
    bool wasEmpty = m_outgoingQueue->appendAndCheckEmpty(message);
    // Still under our lock, so the remote port cannot close and go meanwhile.
    if (wasEmpty && m_remotePort)
        m_remotePort->messageAvailable();
}

bool PlatformMessagePortChannel::tryGetMessageFromRemote(OwnPtr<EventData>& result) {
    EventData* message;
    {
        MutexLocker locker(m_mutex);
        message = m_incomingQueue->tryGetMessage();
    }
    if (!message)
        return false;
    // Outside the lock: the message the slot held may carry a channel, whose close takes
    // other locks.
    result = adoptPtr(message);
    return true;
}

void PlatformMessagePortChannel::close() {
    RefPtr<PlatformMessagePortChannel> remote = entangledChannel();
    if (!remote)
        return;
    closeInternal();
    remote->closeInternal();
}

void PlatformMessagePortChannel::closeInternal() {
    RefPtr<PlatformMessagePortChannel> entangled;
    RefPtr<MessagePortQueue> outgoing;
    {
        MutexLocker locker(m_mutex);
        m_remotePort = nullptr;
        m_entangledChannel.swap(entangled);
        m_outgoingQueue.swap(outgoing);
    }
    // Released outside the lock: the last release of a queue deletes the messages left in it,
    // and a message may carry a channel whose close takes other locks.
}

} // namespace Tessaron
