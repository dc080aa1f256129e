#include "platform/SharedTimer.h"

#include "zarn/CurrentTime.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

namespace Tessaron {

namespace {

using FiredFunction = void (*)();

// Written once, before the handler that reads it is installed.
constinit std::atomic<FiredFunction> sharedTimerFiredFunction{nullptr};

// Alarms not yet consumed. SIGALRM may reach any thread that does not block it, and blocking it
// only holds off the handler on the blocking thread, so the count must be atomic by itself.
constinit std::atomic<int> m_count{0};
static_assert(std::atomic<int>::is_always_lock_free &&
                  std::atomic<FiredFunction>::is_always_lock_free,
              "the signal handler may only touch lock-free atomics");

constinit itimerval itimer{};
constinit struct sigaction sa {};

// Past this the delay could not be held in whole seconds; nobody waits that long anyway.
constexpr double maximumDelay = 2147483647.0;

void incrementTimerCount() {
    m_count.fetch_add(1, std::memory_order_relaxed);
}

void catcher(int) {
    if (sharedTimerFiredFunction.load(std::memory_order_relaxed)) {
        incrementTimerCount();
        return;
    }
    static const char message[] = "no sharedTimerFiredFunction\n";
    ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    (void)written;
}

// Holds SIGALRM off the calling thread while it lives.
class AlarmBlocker {
public:
    AlarmBlocker() {
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &alarm, &m_previous);
    }
    ~AlarmBlocker() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    AlarmBlocker(const AlarmBlocker&) = delete;
    AlarmBlocker& operator=(const AlarmBlocker&) = delete;

private:
    sigset_t m_previous;
};

// Takes one alarm off the count; false when none was pending.
bool consumeAlarm() {
    int count = m_count.load(std::memory_order_relaxed);
    while (count > 0) {
        if (m_count.compare_exchange_weak(count, count - 1, std::memory_order_relaxed))
            return true;
    }
    return false;
}

} // namespace

void setSharedTimerFiredFunction(void (*function)()) {
    if (!function || sharedTimerFiredFunction.load(std::memory_order_relaxed))
        return;
    sharedTimerFiredFunction.store(function, std::memory_order_relaxed);

    sa.sa_handler = catcher;
    sigemptyset(&sa.sa_mask);
    // Calls interrupted by an alarm resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    if (sigaction(SIGALRM, &sa, nullptr)) {
        perror("sigaction");
        exit(1);
    }
}

void setSharedTimerFireTime(double fireTime) {
    double delay = fireTime - currentTime();
    itimer.it_interval.tv_sec = 0;
    itimer.it_interval.tv_usec = 0;
    // A zero value would disarm the alarm, so the shortest one stands for "now".
    if (delay <= 0) {
        itimer.it_value.tv_sec = 0;
        itimer.it_value.tv_usec = 1;
    } else {
        // Too large, infinite or not a number: the longest alarm, clamped before the conversion.
        if (!(delay < maximumDelay))
            delay = maximumDelay;
        time_t seconds = static_cast<time_t>(delay);
        suseconds_t microseconds = static_cast<suseconds_t>((delay - seconds) * 1000000.0);
        if (!seconds && !microseconds)
            microseconds = 1;
        itimer.it_value.tv_sec = seconds;
        itimer.it_value.tv_usec = microseconds;
    }
    if (setitimer(ITIMER_REAL, &itimer, nullptr))
        perror("setSharedTimerFireTime");
}

void stopSharedTimer() {
    itimer = itimerval{};
    if (setitimer(ITIMER_REAL, &itimer, nullptr))
        perror("can't stopSharedTimer");
}

void fireTimerIfNeeded() {
    // The pass runs with the alarm held off; alarms during it are counted afterwards.
    AlarmBlocker blocker;
    if (!consumeAlarm())
        return;
    if (FiredFunction function = sharedTimerFiredFunction.load(std::memory_order_relaxed))
        function();
}

bool sharedTimerAlarmPending() {
    return m_count.load(std::memory_order_relaxed) > 0;
}

void blockSharedTimerSignal() {
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
}

} // namespace Tessaron
