#pragma once
// PluginMainThreadScheduler: plugin code on any thread asks for a function to be called on the
// main thread for one of its instances. Each registered instance has a first-in, first-out queue
// of calls; one main-thread request at a time runs every queued call. The only engine object
// that other threads enter.

#include "core/loader/plugins/NPAPI.h"
#include "zarn/Deque.h"
#include "zarn/HashMap.h"
#include "zarn/Noncopyable.h"
#include "zarn/Threading.h"
#include "zarn/Vector.h"

#include <atomic>

namespace Tessaron {

class PluginMainThreadScheduler : public Zarn::Noncopyable {
public:
    typedef void MainThreadFunction(void*);

    // The one scheduler of the process, made on first use and never destroyed.
    static PluginMainThreadScheduler& scheduler();

    // Main thread. Registering an instance again drops the calls still queued for it.
    void registerPlugin(NPP);
    // Main thread. Calls still queued for the instance are dropped, also those of a dispatch
    // that is running.
    void unregisterPlugin(NPP);

    // Any thread. A call for an instance that is not registered is dropped.
    void scheduleCall(NPP, MainThreadFunction*, void* userData);

    // Main thread: runs every call queued so far, instance by instance. Calls scheduled while
    // it runs wait for the next dispatch.
    void dispatchCalls();

    class Call {
    public:
        Call(MainThreadFunction* function, void* userData)
            : m_function(function), m_userData(userData) {}
        void performCall() const { m_function(m_userData); }

    private:
        MainThreadFunction* m_function;
        void* m_userData;
    };
    typedef Zarn::Deque<Call> CallQueue;

private:
    PluginMainThreadScheduler() = default;

    static void mainThreadCallback(void* scheduler);
    void dispatchCallsForPlugin(NPP, const CallQueue&, unsigned changesAtBatch);

    bool m_callPending = false;
    Zarn::HashMap<NPP, CallQueue> m_callQueueMap;
    Zarn::Mutex m_queueMutex;
    // Main thread only: registrations and unregistrations so far, and the emptied queues of
    // the last dispatch, kept for their storage.
    std::atomic<unsigned> m_registrationChanges{0};
    Zarn::Vector<CallQueue> m_spareQueues;
};

} // namespace Tessaron
