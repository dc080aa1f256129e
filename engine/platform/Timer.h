#pragma once
// Timers of the main thread. A scheduled timer sits in the min-heap of the thread timers,
// ordered by fire time and, among equal times, by when it was scheduled. The event loop's
// firing pass takes the due timers out of the heap, reschedules repeating ones from the pass
// time, and calls fired() on each.

#include "zarn/Noncopyable.h"

namespace Tessaron {

class ThreadTimers;

class TimerBase : public Zarn::Noncopyable {
public:
    TimerBase();
    virtual ~TimerBase();

    // First interval and repeat interval in seconds; repeat 0 makes a one-shot timer.
    void start(double nextFireInterval, double repeatInterval);
    void startRepeating(double interval) { start(interval, interval); }
    void startOneShot(double interval) { start(interval, 0); }

    void stop();
    // Scheduled, or collected by the running pass and not yet fired or rescheduled.
    bool isActive() const;

    // Seconds until the fire time; 0 once it has passed.
    double nextFireInterval() const;
    // Absolute, on the currentTime() clock; 0 when not scheduled.
    double nextFireTime() const { return m_nextFireTime; }
    double repeatInterval() const { return m_repeatInterval; }

    // Lengthens the repeat interval by delta and moves the scheduled fire time as much later.
    void augmentRepeatInterval(double delta) {
        setNextFireTime(m_nextFireTime + delta);
        m_repeatInterval += delta;
    }

    static void fireTimersInNestedEventLoop();

    // Tests only: the next insertion order to hand out, to drive it past 2^32.
    static void setHeapInsertionOrderForTesting(unsigned);

protected:
    // Reschedules to an absolute time; 0 unschedules.
    void setNextFireTime(double);

private:
    friend class ThreadTimers;

    virtual void fired() = 0;

    bool inHeap() const { return m_heapIndex != -1; }
    // Whether this timer fires after `other`: a later time, or the same time and scheduled
    // later (compared modulo 2^32, so the order survives the counter's wrap-around).
    bool comesAfter(const TimerBase& other) const;

    void heapDecreaseKey() { heapSiftUp(false); }
    void heapSiftUp(bool toTop);
    void heapDelete();
    void heapDeleteMin();
    void heapIncreaseKey();
    void heapInsert();
    void heapPopMin();

    double m_nextFireTime = 0;
    double m_repeatInterval = 0;
    int m_heapIndex = -1;
    unsigned m_heapInsertionOrder = 0;
};

// A timer that calls a member function of its owner.
template <typename TimerFiredClass> class Timer : public TimerBase {
public:
    typedef void (TimerFiredClass::*TimerFiredFunction)(Timer*);

    Timer(TimerFiredClass* owner, TimerFiredFunction function)
        : m_owner(owner), m_function(function) {}

private:
    void fired() override { (m_owner->*m_function)(this); }

    TimerFiredClass* m_owner;
    TimerFiredFunction m_function;
};

} // namespace Tessaron
