#include "zarn/Threading.h"

#include "zarn/Assertions.h"
#include "zarn/CurrentTime.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace Zarn {

Mutex::Mutex() {
    int result = pthread_mutex_init(&m_mutex, nullptr);
    ASSERT(!result);
    (void)result;
}

Mutex::~Mutex() {
    int result = pthread_mutex_destroy(&m_mutex);
    ASSERT(!result);
    (void)result;
}

void Mutex::lock() {
    int result = pthread_mutex_lock(&m_mutex);
    ASSERT(!result);
    (void)result;
}

bool Mutex::tryLock() {
    int result = pthread_mutex_trylock(&m_mutex);
    ASSERT(!result || result == EBUSY);
    return !result;
}

void Mutex::unlock() {
    int result = pthread_mutex_unlock(&m_mutex);
    ASSERT(!result);
    (void)result;
}

ThreadCondition::ThreadCondition() {
    // Deadlines run on the monotonic clock so that a change of the wall clock neither cuts a
    // wait short nor stretches it.
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    int result = pthread_cond_init(&m_condition, &attributes);
    ASSERT(!result);
    (void)result;
    pthread_condattr_destroy(&attributes);
}

ThreadCondition::~ThreadCondition() {
    pthread_cond_destroy(&m_condition);
}

void ThreadCondition::wait(Mutex& mutex) {
    int result = pthread_cond_wait(&m_condition, &mutex.impl());
    ASSERT(!result);
    (void)result;
}

bool ThreadCondition::timedWait(Mutex& mutex, double absoluteTime) {
    // The caller's deadline is on the currentTime() clock (which tests may pin); what is left
    // of it is measured from now on the monotonic clock.
    double remaining = absoluteTime - currentTime();
    if (!(remaining > 0)) // also a NaN deadline
        return false;

    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    double whole;
    double fraction = std::modf(remaining, &whole);
    // A deadline some decades away (or infinity) is no deadline; converting it to a time_t
    // could overflow.
    constexpr double longestTimedWait = 1e9;
    if (whole >= longestTimedWait) {
        wait(mutex);
        return true;
    }

    timespec deadline;
    deadline.tv_sec = now.tv_sec + static_cast<time_t>(whole);
    long nanoseconds = now.tv_nsec + static_cast<long>(fraction * 1e9);
    if (nanoseconds >= 1000000000L) {
        nanoseconds -= 1000000000L;
        ++deadline.tv_sec;
    }
    deadline.tv_nsec = nanoseconds;

    int result = pthread_cond_timedwait(&m_condition, &mutex.impl(), &deadline);
    ASSERT(!result || result == ETIMEDOUT);
    return !result;
}

void ThreadCondition::signal() {
    pthread_cond_signal(&m_condition);
}

void ThreadCondition::broadcast() {
    pthread_cond_broadcast(&m_condition);
}

namespace {
// Static initialisation of a plain pthread mutex runs no code at start-up.
pthread_mutex_t atomicallyInitializedStaticMutex = PTHREAD_MUTEX_INITIALIZER;
} // namespace

void lockAtomicallyInitializedStaticMutex() {
    pthread_mutex_lock(&atomicallyInitializedStaticMutex);
}

void unlockAtomicallyInitializedStaticMutex() {
    pthread_mutex_unlock(&atomicallyInitializedStaticMutex);
}

} // namespace Zarn
