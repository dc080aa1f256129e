#pragma once
// Stand-in: the template library's queue of messages between threads, kept whole.
// A queue of messages between threads: a mutex, a condition signalled on every append, a
// Deque and a killed flag. While the flag is set the queue yields nothing to readers; the owner
// can still empty it with tryGetMessageIgnoringKilled() before destroying it.

#include "zarn/Deque.h"
#include "zarn/Noncopyable.h"
#include "zarn/Threading.h"

namespace Zarn {

enum MessageQueueWaitResult {
    MessageQueueTerminated,
    MessageQueueTimeout,
    MessageQueueMessageReceived,
};

template <typename DataType> class MessageQueue : public Noncopyable {
public:
    MessageQueue() = default;

    void append(const DataType& message) {
        MutexLocker locker(m_mutex);
        m_queue.append(message);
        m_condition.signal();
    }

    // Appends and tells whether the queue was empty before, in one locked step.
    bool appendAndCheckEmpty(const DataType& message) {
        MutexLocker locker(m_mutex);
        bool wasEmpty = m_queue.isEmpty();
        m_queue.append(message);
        m_condition.signal();
        return wasEmpty;
    }

    void prepend(const DataType& message) {
        MutexLocker locker(m_mutex);
        m_queue.prepend(message);
        m_condition.signal();
    }

    // Blocks until a message arrives (true, the message in result) or the queue is killed
    // (false).
    bool waitForMessage(DataType& result) {
        return waitForMessageTimed(result, infiniteTime()) == MessageQueueMessageReceived;
    }

    // As waitForMessage, giving up at absoluteTime (seconds on the currentTime() clock).
    MessageQueueWaitResult waitForMessageTimed(DataType& result, double absoluteTime) {
        MutexLocker locker(m_mutex);
        bool timedOut = false;
        while (!m_killed && !timedOut && m_queue.isEmpty()) {
            if (absoluteTime == infiniteTime())
                m_condition.wait(m_mutex);
            else
                timedOut = !m_condition.timedWait(m_mutex, absoluteTime);
        }
        if (m_killed)
            return MessageQueueTerminated;
        if (m_queue.isEmpty())
            return MessageQueueTimeout;
        result = m_queue.takeFirst();
        return MessageQueueMessageReceived;
    }

    // The oldest message without waiting; false when there is none or the queue is killed.
    bool tryGetMessage(DataType& result) {
        MutexLocker locker(m_mutex);
        if (m_killed || m_queue.isEmpty())
            return false;
        result = m_queue.takeFirst();
        return true;
    }

    // Sets the killed flag and wakes every waiter.
    void kill() {
        MutexLocker locker(m_mutex);
        m_killed = true;
        m_condition.broadcast();
    }

    bool killed() const {
        MutexLocker locker(m_mutex);
        return m_killed;
    }

    bool isEmpty() const {
        MutexLocker locker(m_mutex);
        return m_queue.isEmpty();
    }

    // The oldest message even after a kill, for the owner emptying the queue at tear-down.
    bool tryGetMessageIgnoringKilled(DataType& result) {
        MutexLocker locker(m_mutex);
        if (m_queue.isEmpty())
            return false;
        result = m_queue.takeFirst();
        return true;
    }

    static constexpr double infiniteTime() { return __builtin_huge_val(); }

private:
    mutable Mutex m_mutex;
    ThreadCondition m_condition;
    Deque<DataType> m_queue;
    bool m_killed = false;
};

} // namespace Zarn

using Zarn::MessageQueue;
using Zarn::MessageQueueMessageReceived;
using Zarn::MessageQueueTerminated;
using Zarn::MessageQueueTimeout;
using Zarn::MessageQueueWaitResult;
