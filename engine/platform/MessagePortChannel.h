#pragma once
// The channel end a message port owns: a thin wrapper around one end of an entangled pair
// (PlatformMessagePortChannel). Deleting the wrapper closes the channel.

#include "core/platform/text/String.h"
#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"
#include "zarn/OwnPtr.h"
#include "zarn/PassOwnPtr.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class MessagePort;
class PlatformMessagePortChannel;
class ScriptExecutionContext;

class MessagePortChannel : public Zarn::FastAllocBase, public Zarn::Noncopyable {
public:
    // One message, owned by whoever holds it. Deleting it deletes (and so closes) the channel
    // it carries.
    class EventData : public Zarn::FastAllocBase, public Zarn::Noncopyable {
    public:
        static PassOwnPtr<EventData> create(const String& message,
                                            PassOwnPtr<MessagePortChannel> channel = nullptr) {
            return adoptPtr(new EventData(message, channel));
        }

        const String& message() const { return m_message; }
        PassOwnPtr<MessagePortChannel> channel() { return m_channel.release(); }

    private:
        // The text is copied into a body of its own: bodies count their references without
        // atomics, so none may be shared with the thread that made the message.
        EventData(const String& message, PassOwnPtr<MessagePortChannel> channel)
            : m_message(message.copy()), m_channel(channel) {}

        String m_message;
        OwnPtr<MessagePortChannel> m_channel;
    };

    // Entangles two ports with the two ends of a new channel. Null ports get nothing.
    static void createChannel(PassRefPtr<MessagePort>, PassRefPtr<MessagePort>);
    static PassOwnPtr<MessagePortChannel> create(PassRefPtr<PlatformMessagePortChannel>);
    ~MessagePortChannel();

    // What follows forwards to the end; see PlatformMessagePortChannel.
    [[nodiscard]] bool entangleIfOpen(MessagePort*);
    void disentangle();
    void close();
    bool isConnectedTo(MessagePort*);
    bool hasPendingActivity();
    MessagePort* locallyEntangledPort(const ScriptExecutionContext*);
    // A message the closed end does not take is deleted here.
    void postMessageToRemote(PassOwnPtr<EventData>);
    bool tryGetMessageFromRemote(OwnPtr<EventData>&);

    PlatformMessagePortChannel* channel() const { return m_channel.get(); }

private:
    explicit MessagePortChannel(PassRefPtr<PlatformMessagePortChannel>);

    RefPtr<PlatformMessagePortChannel> m_channel;
};

} // namespace Tessaron
