#pragma once
// The timer heap of the main thread, with the set of timers the running pass has collected
// and the shared timer that wakes the event loop for the first of them.

#include "zarn/FastMalloc.h"
#include "zarn/HashSet.h"
#include "zarn/Noncopyable.h"
#include "zarn/Vector.h"

namespace Tessaron {

class SharedTimer;
class TimerBase;

class ThreadTimers : public Zarn::FastAllocBase, public Zarn::Noncopyable {
public:
    // On the main thread, takes the main-thread shared timer; elsewhere there is none, and no
    // timer fires.
    ThreadTimers();

    // The previous shared timer, if any, is detached and stopped.
    void setSharedTimer(SharedTimer*);
    SharedTimer* sharedTimer() const { return m_sharedTimer; }

    // The min-heap of scheduled timers, the first to fire at position 0.
    Zarn::Vector<TimerBase*>& timerHeap() { return m_timerHeap; }

    // Arms the shared timer for the first timer of the heap, or stops it.
    void updateSharedTimer();

    // Cuts the running pass short: a nested event loop fires timers itself.
    void fireTimersInNestedEventLoop();

    // The function the shared timer runs: one firing pass of the thread-global data's timers.
    static void sharedTimerFired();

private:
    friend class TimerBase;

    void sharedTimerFiredInternal();

    Zarn::Vector<TimerBase*> m_timerHeap;
    Zarn::HashSet<const TimerBase*> m_timersReadyToFire;
    SharedTimer* m_sharedTimer = nullptr;
    bool m_firingTimers = false;
};

} // namespace Tessaron
