#pragma once
// The one operating-system alarm behind the timer heap: a one-shot ITIMER_REAL whose SIGALRM
// handler only counts pending alarms. The event loop consumes them with fireTimerIfNeeded(),
// which runs the timer pass on the main thread.

namespace Tessaron {

// The alarm as the thread timers see it.
class SharedTimer {
public:
    virtual ~SharedTimer() = default;
    virtual void setFiredFunction(void (*)()) = 0;
    // Absolute time on the currentTime() clock.
    virtual void setFireTime(double) = 0;
    virtual void stop() = 0;
};

// The first call with a function registers it and installs the SIGALRM handler for the life of
// the process; every later call does nothing. A failed installation stops the process.
void setSharedTimerFiredFunction(void (*)());
// Arms the one-shot alarm for an absolute time on the currentTime() clock; a time already
// past arms the shortest alarm.
void setSharedTimerFireTime(double);
// Disarms the alarm; the handler stays installed.
void stopSharedTimer();

// For the event loop: consumes one pending alarm, if there is one, and runs the registered
// function with SIGALRM blocked.
void fireTimerIfNeeded();
// For the event loop, with SIGALRM blocked: whether an alarm waits to be consumed.
bool sharedTimerAlarmPending();
// Threads the engine starts call this first, so that every alarm reaches the main thread.
void blockSharedTimerSignal();

} // namespace Tessaron
