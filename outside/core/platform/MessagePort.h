#pragma once
// Stand-in: the message port, only what the channel code calls; it posts and dispatches nothing.
// The script-visible end of a message channel: it owns its channel end, it is told when
// messages arrive, and it belongs to a script context.

#include "zarn/FastMalloc.h"
#include "zarn/OwnPtr.h"
#include "zarn/PassOwnPtr.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class MessagePortChannel;
class ScriptExecutionContext;

class MessagePort : public Zarn::RefCounted<MessagePort>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<MessagePort> create(ScriptExecutionContext* context) {
        return adoptRef(new MessagePort(context));
    }
    // Closes the channel first, so that the other end never notifies a port that is gone.
    virtual ~MessagePort();

    // Keeps the channel end only when its channel is still open; otherwise the end is
    // deleted, which closes it.
    void entangle(PassOwnPtr<MessagePortChannel>);
    // Stops notifications to this port and hands the channel end on (to be transferred).
    PassOwnPtr<MessagePortChannel> disentangle();
    void close();
    // The channel end this port owns; null when it has none.
    MessagePortChannel* channel() const { return m_entangledChannel.get(); }

    // Messages arrived in an empty incoming queue. Runs on the posting thread under the
    // poster's channel lock, so it only schedules the fetching on this port's context.
    void messageAvailable();

    virtual ScriptExecutionContext* scriptExecutionContext() const { return m_context; }

private:
    explicit MessagePort(ScriptExecutionContext* context) : m_context(context) {}

    OwnPtr<MessagePortChannel> m_entangledChannel;
    ScriptExecutionContext* m_context;
};

} // namespace Tessaron
