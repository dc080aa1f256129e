#include "zarn/MainThread.h"

#include "zarn/Assertions.h"
#include "zarn/FastMalloc.h"
#include "zarn/Threading.h"

#include <atomic>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace Zarn {

namespace {

struct QueuedCall {
    MainThreadFunction function;
    void* context;
    QueuedCall* next;
};

// A first-in, first-out list of calls behind one lock.
class CallQueue {
public:
    void append(MainThreadFunction function, void* context) {
        QueuedCall* call = fastNew<QueuedCall>(QueuedCall{function, context, nullptr});
        MutexLocker locker(m_mutex);
        if (m_tail)
            m_tail->next = call;
        else
            m_head = call;
        m_tail = call;
    }

    // Null when empty. The caller owns the taken call.
    QueuedCall* takeFirst() {
        MutexLocker locker(m_mutex);
        QueuedCall* call = m_head;
        if (call) {
            m_head = call->next;
            if (!m_head)
                m_tail = nullptr;
        }
        return call;
    }

private:
    Mutex m_mutex;
    QueuedCall* m_head = nullptr;
    QueuedCall* m_tail = nullptr;
};

CallQueue& callQueue() {
    static CallQueue* queue = new CallQueue; // lives until the process ends
    return *queue;
}

constinit std::atomic<bool> s_mainThreadInitialized{false};
pthread_t s_mainThread; // written once, before s_mainThreadInitialized is published

// How long one drain may run before it hands back to the event loop.
constexpr double drainTimeSlice = 0.05;

double monotonicSeconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

void initializeMainThread() {
    static pthread_once_t once = PTHREAD_ONCE_INIT;
    pthread_once(&once, [] {
        s_mainThread = pthread_self();
        s_mainThreadInitialized.store(true, std::memory_order_release);
    });
}

bool isMainThread() {
    if (s_mainThreadInitialized.load(std::memory_order_acquire))
        return pthread_equal(pthread_self(), s_mainThread);
    // The initial thread of a process has the process id as its thread id.
    return gettid() == getpid();
}

void callOnMainThread(MainThreadFunction function, void* context) {
    ASSERT(function);
    if (!function)
        return;
    callQueue().append(function, context);
}

void dispatchFunctionsFromMainThread() {
    ASSERT(isMainThread());
    if (!isMainThread())
        return;

    double startTime = monotonicSeconds();
    while (QueuedCall* call = callQueue().takeFirst()) {
        MainThreadFunction function = call->function;
        void* context = call->context;
        fastDelete(call);
        function(context);
        if (monotonicSeconds() - startTime > drainTimeSlice)
            break;
    }
}

} // namespace Zarn
