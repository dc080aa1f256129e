#pragma once
// One end of an in-process message channel. The two ends of a pair hold each other (a cycle
// that close() breaks) and share two queues: each end reads its incoming queue and posts into
// its outgoing one, which is the other end's incoming queue. The ends are used from the threads
// of their ports, so their counts are atomic and their fields sit behind a mutex.
//
// Lock order: an end's mutex, then a queue's. The two ends' mutexes are never held together.

#include "platform/MessagePortChannel.h"
#include "zarn/FastMalloc.h"
#include "zarn/MessageQueue.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"
#include "zarn/Threading.h"

namespace Tessaron {

class MessagePort;
class ScriptExecutionContext;

class PlatformMessagePortChannel : public Zarn::ThreadSafeShared<PlatformMessagePortChannel>,
                                   public Zarn::FastAllocBase {
public:
    using EventData = MessagePortChannel::EventData;

    // The messages travelling one way, shared by the two ends. Messages left in it are
    // deleted with it.
    class MessagePortQueue : public Zarn::ThreadSafeShared<MessagePortQueue>,
                             public Zarn::FastAllocBase {
    public:
        static PassRefPtr<MessagePortQueue> create() { return adoptRef(new MessagePortQueue); }
        ~MessagePortQueue();

        // Appends and tells whether the queue was empty before, in one locked step.
        bool appendAndCheckEmpty(PassOwnPtr<EventData>);
        // The oldest message; null when there is none or the queue is killed.
        EventData* tryGetMessage();
        bool hasMessage() const;

    private:
        MessagePortQueue() = default;

        Zarn::MessageQueue<EventData*> m_queue;
    };

    static void createChannel(PassRefPtr<MessagePort>, PassRefPtr<MessagePort>);
    static PassRefPtr<PlatformMessagePortChannel> create(PassRefPtr<MessagePortQueue> incoming,
                                                         PassRefPtr<MessagePortQueue> outgoing);
    ~PlatformMessagePortChannel();

    // The other end; null once closed.
    PassRefPtr<PlatformMessagePortChannel> entangledChannel();
    void setEntangledChannel(PassRefPtr<PlatformMessagePortChannel>);
    // The port that reads the other end's incoming queue: told when this end posts into it.
    MessagePort* remotePort();
    void setRemotePort(MessagePort*);

    // Makes the port the other end's remote port; false when the channel is closed.
    [[nodiscard]] bool entangleIfOpen(MessagePort*);
    // No more notifications to this end's port.
    void disentangle();
    bool isConnectedTo(MessagePort*);
    bool hasPendingActivity();
    // The remote port when it runs in the given context, or when both contexts are documents
    // (and so share the main thread); otherwise null.
    MessagePort* locallyEntangledPort(const ScriptExecutionContext*);
    // A closed end does not take the message: it is deleted with the argument.
    void postMessageToRemote(PassOwnPtr<EventData>);
    // Moves the oldest incoming message into the slot (deleting what the slot held); false
    // when there is none.
    bool tryGetMessageFromRemote(OwnPtr<EventData>&);
    // Closes both ends. Messages that arrived before can still be fetched.
    void close();
    void closeInternal();

private:
    PlatformMessagePortChannel(PassRefPtr<MessagePortQueue> incoming,
                               PassRefPtr<MessagePortQueue> outgoing);

    Zarn::Mutex m_mutex;
    RefPtr<PlatformMessagePortChannel> m_entangledChannel;
    RefPtr<MessagePortQueue> m_incomingQueue;
    RefPtr<MessagePortQueue> m_outgoingQueue;
    MessagePort* m_remotePort = nullptr;
};

} // namespace Tessaron
