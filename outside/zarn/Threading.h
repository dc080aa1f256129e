#pragma once
// Stand-in: locks, conditions and atomic counters over POSIX threads, kept whole.
// Locks, conditions and atomic counters over POSIX threads.

#include "zarn/Noncopyable.h"

#include <pthread.h>

namespace Zarn {

class Mutex : public Noncopyable {
public:
    Mutex();
    ~Mutex();

    void lock();
    [[nodiscard]] bool tryLock();
    void unlock();

    pthread_mutex_t& impl() { return m_mutex; }

private:
    pthread_mutex_t m_mutex;
};

class MutexLocker : public Noncopyable {
public:
    explicit MutexLocker(Mutex& mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~MutexLocker() { m_mutex.unlock(); }

private:
    Mutex& m_mutex;
};

class ThreadCondition : public Noncopyable {
public:
    ThreadCondition();
    ~ThreadCondition();

    // Both waits may wake without a signal; callers re-check what they wait for.
    void wait(Mutex&);
    // absoluteTime is in seconds on the currentTime() clock. Returns false when that time has
    // come (or had already passed) without a wake-up. A time too far away to represent, or
    // infinity, waits without a limit.
    bool timedWait(Mutex&, double absoluteTime);
    void signal();
    void broadcast();

private:
    pthread_cond_t m_condition;
};

// Both return the new value.
inline int atomicIncrement(int volatile* addend) {
    return __atomic_add_fetch(addend, 1, __ATOMIC_SEQ_CST);
}

inline int atomicDecrement(int volatile* addend) {
    return __atomic_sub_fetch(addend, 1, __ATOMIC_SEQ_CST);
}

// The one lock behind statics that more than one thread may build: the builder holds it around
// the construction, so a second thread waits and then finds the static made.
void lockAtomicallyInitializedStaticMutex();
void unlockAtomicallyInitializedStaticMutex();

} // namespace Zarn

using Zarn::atomicDecrement;
using Zarn::atomicIncrement;
using Zarn::lockAtomicallyInitializedStaticMutex;
using Zarn::Mutex;
using Zarn::MutexLocker;
using Zarn::ThreadCondition;
using Zarn::unlockAtomicallyInitializedStaticMutex;
