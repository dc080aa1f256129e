#include "loader/plugins/PluginMainThreadScheduler.h"

#include "zarn/MainThread.h"
#include "zarn/Vector.h"

#include <new>
#include <utility>

namespace Tessaron {

PluginMainThreadScheduler& PluginMainThreadScheduler::scheduler() {
    // Plugin threads may reach it first, so it is made under the static guard and never
    // destroyed (a thread could still schedule while the process exits).
    static PluginMainThreadScheduler* scheduler = new PluginMainThreadScheduler;
    return *scheduler;
}

void PluginMainThreadScheduler::registerPlugin(NPP npp) {
    Zarn::MutexLocker locker(m_queueMutex);
    m_callQueueMap.set(npp, CallQueue());
    m_registrationChanges.fetch_add(1, std::memory_order_relaxed);
}

void PluginMainThreadScheduler::unregisterPlugin(NPP npp) {
    Zarn::MutexLocker locker(m_queueMutex);
    m_callQueueMap.remove(npp);
    m_registrationChanges.fetch_add(1, std::memory_order_relaxed);
}

void PluginMainThreadScheduler::scheduleCall(NPP npp, MainThreadFunction* function,
                                             void* userData) {
    Zarn::MutexLocker locker(m_queueMutex);
    auto it = m_callQueueMap.find(npp);
    if (it == m_callQueueMap.end())
        return;
    it->second.append(Call(function, userData));
    if (!m_callPending) {
        callOnMainThread(mainThreadCallback, this);
        m_callPending = true;
    }
}

void PluginMainThreadScheduler::mainThreadCallback(void* scheduler) {
    static_cast<PluginMainThreadScheduler*>(scheduler)->dispatchCalls();
}

void PluginMainThreadScheduler::dispatchCalls() {
    // The queued calls are swapped out for emptied queues of the last dispatch, so the producers
    // keep appending to storage of the size they needed before and nothing is copied under the
    // lock.
    Zarn::Vector<std::pair<NPP, CallQueue>> batch;
    unsigned changesAtBatch;
    {
        Zarn::MutexLocker locker(m_queueMutex);
        changesAtBatch = m_registrationChanges.load(std::memory_order_relaxed);
        for (auto& entry : m_callQueueMap) {
            if (entry.second.isEmpty())
                continue;
            batch.append(std::make_pair(entry.first, CallQueue()));
            if (!m_spareQueues.isEmpty()) {
                batch.last().second.swap(m_spareQueues.last());
                m_spareQueues.removeLast();
            }
            batch.last().second.swap(entry.second);
        }
        m_callPending = false;
    }
    for (auto& entry : batch) {
        dispatchCallsForPlugin(entry.first, entry.second, changesAtBatch);
        entry.second.removeAll();
        m_spareQueues.append(std::move(entry.second));
    }
}

void PluginMainThreadScheduler::dispatchCallsForPlugin(NPP npp, const CallQueue& calls,
                                                       unsigned changesAtBatch) {
    // Every instance of the batch was in the map when the batch was taken, and registration
    // changes on the main thread only: while the count still stands where it stood then (or
    // where a later look-up found the instance), the instance is still there, and the look-up
    // before each call can be left out. The count is the one of the batch, not of this
    // instance's turn, since an earlier instance's call may have unregistered this one.
    unsigned seen = changesAtBatch;
    for (const Call& call : calls) {
        unsigned changes = m_registrationChanges.load(std::memory_order_relaxed);
        if (changes != seen) {
            seen = changes;
            Zarn::MutexLocker locker(m_queueMutex);
            if (!m_callQueueMap.contains(npp))
                return;
        }
        // Never under the lock: the function may schedule further calls.
        call.performCall();
    }
}

} // namespace Tessaron
