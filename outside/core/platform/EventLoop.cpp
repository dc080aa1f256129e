#include "core/platform/EventLoop.h"

#include "platform/SharedTimer.h"
#include "platform/ThreadGlobalData.h"
#include "zarn/MainThread.h"

#include <csignal>
#include <pthread.h>

namespace Tessaron {

void EventLoop::cycle() {
    // The thread-global data installs the alarm's handler; without it SIGALRM would end the
    // process.
    threadGlobalData();

    sigset_t alarm;
    sigset_t previous;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, &previous);
    // Tested with the alarm held off: one that comes after the test ends the wait below rather
    // than slipping in before it.
    if (!sharedTimerAlarmPending()) {
        sigset_t waitMask = previous;
        sigdelset(&waitMask, SIGALRM);
        sigsuspend(&waitMask);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);

    fireTimerIfNeeded();
    Zarn::dispatchFunctionsFromMainThread();
}

} // namespace Tessaron
