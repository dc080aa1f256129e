/*
 * Builds a recursive lock from one plain mutex and a per-thread count of held levels. Only the
 * step from zero to one takes the mutex, and only the step back to zero releases it; an unlock()
 * at zero does nothing.
 */
#include "qvl/JSLock.h"

#include <mutex>

namespace Qvl {

namespace {

std::mutex& engineMutex() {
    static std::mutex mutex;
    return mutex;
}

thread_local unsigned heldLevels;

} // namespace

void JSLock::lock() {
    if (!heldLevels++)
        engineMutex().lock();
}

void JSLock::unlock() {
    if (heldLevels && !--heldLevels)
        engineMutex().unlock();
}

unsigned JSLock::lockCount() {
    return heldLevels;
}

bool JSLock::currentThreadIsHoldingLock() {
    return heldLevels;
}

JSLock::DropAllLocks::DropAllLocks(bool) : m_lockCount(heldLevels) {
    // A thread at level 3 drops to 0 with a single unlock of the mutex, and the destructor locks
    // once and restores 3. A thread that holds nothing skips both.
    if (m_lockCount) {
        heldLevels = 0;
        engineMutex().unlock();
    }
}

JSLock::DropAllLocks::~DropAllLocks() {
    if (m_lockCount) {
        engineMutex().lock();
        heldLevels = m_lockCount;
    }
}

} // namespace Qvl
