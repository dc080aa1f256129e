#pragma once
// Stand-in: the script lock, one recursive lock for the whole engine, with DropAllLocks.
// DropAllLocks releases every level the current thread holds for its lifetime and takes them
// all back at its end.

namespace Qvl {

class ExecState;

class JSLock {
public:
    explicit JSLock(ExecState*) { lock(); }
    JSLock() { lock(); }
    ~JSLock() { unlock(); }
    JSLock(const JSLock&) = delete;
    JSLock& operator=(const JSLock&) = delete;

    static void lock();
    static void unlock();
    // Levels the current thread holds.
    static unsigned lockCount();
    static bool currentThreadIsHoldingLock();

    class DropAllLocks {
    public:
        explicit DropAllLocks(bool alwaysForgetful = false);
        ~DropAllLocks();
        DropAllLocks(const DropAllLocks&) = delete;
        DropAllLocks& operator=(const DropAllLocks&) = delete;

    private:
        unsigned m_lockCount;
    };
};

} // namespace Qvl
