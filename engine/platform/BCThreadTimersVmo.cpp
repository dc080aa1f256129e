#include "platform/ThreadTimers.h"

#include "platform/SharedTimer.h"
#include "platform/ThreadGlobalData.h"
#include "platform/Timer.h"
#include "zarn/CurrentTime.h"
#include "zarn/MainThread.h"

namespace Tessaron {

namespace {

// The alarm of the main thread, through the signal-driven functions of the shared timer.
class MainThreadSharedTimer final : public SharedTimer {
public:
    void setFiredFunction(void (*function)()) override { setSharedTimerFiredFunction(function); }
    void setFireTime(double fireTime) override { setSharedTimerFireTime(fireTime); }
    void stop() override { stopSharedTimer(); }
};

SharedTimer* mainThreadSharedTimer() {
    static MainThreadSharedTimer* timer = new MainThreadSharedTimer; // never freed
    return timer;
}

} // namespace

ThreadTimers::ThreadTimers() {
    if (Zarn::isMainThread())
        setSharedTimer(mainThreadSharedTimer());
}

void ThreadTimers::setSharedTimer(SharedTimer* sharedTimer) {
    if (m_sharedTimer) {
        m_sharedTimer->setFiredFunction(nullptr);
        m_sharedTimer->stop();
    }
    m_sharedTimer = sharedTimer;
    if (sharedTimer) {
        sharedTimer->setFiredFunction(ThreadTimers::sharedTimerFired);
        updateSharedTimer();
    }
}

void ThreadTimers::updateSharedTimer() {
    if (!m_sharedTimer)
        return;
    // A running pass re-arms once it is done.
    if (m_firingTimers || m_timerHeap.isEmpty())
        m_sharedTimer->stop();
    else
        m_sharedTimer->setFireTime(m_timerHeap.first()->m_nextFireTime);
}

void ThreadTimers::sharedTimerFired() {
    threadGlobalData().threadTimers().sharedTimerFiredInternal();
}

void ThreadTimers::sharedTimerFiredInternal() {
    // A timer's work may spin an event loop that comes back here.
    if (m_firingTimers)
        return;
    m_firingTimers = true;

    double fireTime = currentTime();

    // Collect every due timer first: their work may start, stop or delete timers, and the
    // ready-to-fire set tells which of the collected ones are still due when their turn comes.
    Zarn::Vector<TimerBase*> firingTimers;
    while (!m_timerHeap.isEmpty() && m_timerHeap.first()->m_nextFireTime <= fireTime) {
        TimerBase* timer = m_timerHeap.first();
        firingTimers.append(timer);
        m_timersReadyToFire.add(timer);
        timer->m_nextFireTime = 0;
        timer->heapDeleteMin();
    }

    size_t size = firingTimers.size();
    for (size_t i = 0; i != size; ++i) {
        TimerBase* timer = firingTimers[i];
        // Stopped, rescheduled or deleted by an earlier timer's work.
        if (!m_timersReadyToFire.contains(timer))
            continue;
        // From the pass time, so a late pass does not make a repeating timer fire in bursts.
        double interval = timer->repeatInterval();
        timer->setNextFireTime(interval ? fireTime + interval : 0);
        // The timer may delete itself here; it is not touched again.
        timer->fired();
        if (!m_firingTimers)
            break;
    }

    m_timersReadyToFire.clear();
    m_firingTimers = false;
    updateSharedTimer();
}

void ThreadTimers::fireTimersInNestedEventLoop() {
    m_firingTimers = false;
    m_timersReadyToFire.clear();
    updateSharedTimer();
}

} // namespace Tessaron
