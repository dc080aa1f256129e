// Threads: slots and identifiers, 9's block, 51.1 on host threads, yield and thread exit.
#include "targetos/Recorder.h"
#include "targetos/RecorderInternal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <sched.h>

namespace TargetOS {

namespace {

// Runs simulated threads on detached host threads and keeps a table of their slots. createThread
// reserves a slot and an identifier, counts the thread as live and passes both entry and slot to
// threadMain, which sets t_slot and runs the entry. When the entry returns or calls exitThread,
// threadEnded frees the slot, lowers the count and wakes waitForThreads. threadInfo answers from
// the same table, and a t_slot of zero stands for a thread that createThread did not start.
struct ThreadStart {
    void (*entry)(void);
    int slot;
};

} // namespace

int Recorder::mainSlot() const {
    return kMainSlot;
}

uint32_t Recorder::mainIdentifier() const {
    return kMainIdentifier;
}

void Recorder::setThreadCreationFails(bool fails) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_threadCreationFails = fails;
}

// Adds or replaces a table entry without touching the live count. Since threadInfo looks in the
// table first, this can also override the main slot.
void Recorder::setSlot(int slot, uint32_t identifier, int state) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_slots[slot] = Slot{identifier, state};
}

int Recorder::liveThreads() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_liveThreads;
}

// The wait releases the mutex, which threadEnded needs to lower the count. Returns false if
// threads are still live when the time is up.
bool Recorder::waitForThreads(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_liveThreads == 0; });
}

uint64_t Recorder::yields() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_yields;
}

void Recorder::setYieldHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_yieldHook = std::move(hook);
}

int Recorder::threadInfo(uint8_t* block, int thread) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Call call;
    call.name = "thread_info";
    call.function = 9;
    call.arguments = {int64_t(reinterpret_cast<intptr_t>(block)), thread};
    m_calls.push_back(std::move(call));
    if (!block)
        return m_topmost;

    // A started thread asking about itself gets its own slot, and a thread with t_slot zero gets
    // the main slot. Other values are used as slot numbers directly.
    const int slot = thread == DROVAN_THREAD_SELF ? (t_slot ? t_slot : kMainSlot) : thread;
    // Clears the whole block first, so the window fields read as zero for slots other than the
    // main one. The caller must provide DROVAN_THREAD_INFO_SIZE bytes.
    std::memset(block, 0, DROVAN_THREAD_INFO_SIZE);
    Slot info;
    auto found = m_slots.find(slot);
    if (found != m_slots.end())
        info = found->second;
    else if (slot == kMainSlot)
        info = Slot{kMainIdentifier, 0};
    else
        info = Slot{0, DROVAN_SLOT_FREE};
    putLittleEndian(block, DROVAN_TI_IDENTIFIER, info.identifier, 4);
    putLittleEndian(block, DROVAN_TI_STATE, uint32_t(info.state), 1);
    putLittleEndian(block, DROVAN_TI_SLOT, uint32_t(slot), 2);
    if (slot == kMainSlot) {
        // The window belongs to the main thread; the frame is 4 pixels on the right and bottom.
        const Point client = m_clientOriginSet ? m_window.client : Point{5, m_skinHeight};
        putLittleEndian(block, DROVAN_TI_STACK_POSITION, uint32_t(m_window.stackPosition), 2);
        putLittleEndian(block, DROVAN_TI_WINDOW_X, uint32_t(m_window.x), 4);
        putLittleEndian(block, DROVAN_TI_WINDOW_Y, uint32_t(m_window.y), 4);
        putLittleEndian(block, DROVAN_TI_WINDOW_WIDTH, uint32_t(m_window.width), 4);
        putLittleEndian(block, DROVAN_TI_WINDOW_HEIGHT, uint32_t(m_window.height), 4);
        putLittleEndian(block, DROVAN_TI_CLIENT_X, uint32_t(client.x), 4);
        putLittleEndian(block, DROVAN_TI_CLIENT_Y, uint32_t(client.y), 4);
        // With width 200 and client x 5 this gives 200 - 5 - 4 = 191. The clamp keeps a very small
        // window from producing a negative number, which would turn into a huge unsigned one.
        putLittleEndian(block, DROVAN_TI_CLIENT_WIDTH,
                        uint32_t(std::max(0, m_window.width - client.x - 4)), 4);
        putLittleEndian(block, DROVAN_TI_CLIENT_HEIGHT,
                        uint32_t(std::max(0, m_window.height - client.y - 4)), 4);
    }
    return m_topmost;
}

int Recorder::createThread(void (*entry)(void), void* stackTop) {
    int slot;
    uint32_t identifier;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(Call{Interface::SystemCall,
                               "create_thread",
                               51,
                               1,
                               {int64_t(reinterpret_cast<intptr_t>(entry)),
                                int64_t(reinterpret_cast<intptr_t>(stackTop))},
                               {}});
        if (m_threadCreationFails || !entry)
            return -1;
        slot = m_nextSlot++;
        identifier = m_nextIdentifier++;
        // Entered and counted before the host thread exists, so the new thread finds its own slot
        // at once and waitForThreads cannot see zero in between.
        m_slots[slot] = Slot{identifier, 0};
        ++m_liveThreads;
    }
    // The host thread runs on its own stack; the OS stack the caller prepared stays unused.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    auto* start = new ThreadStart{entry, slot};
    const int failed = pthread_create(&thread, &attributes, &Recorder::threadMain, start);
    pthread_attr_destroy(&attributes);
    if (failed) {
        // threadMain never ran, so the start data still belongs to this function. threadEnded
        // takes back the live count; the slot and identifier numbers are not reused.
        delete start;
        threadEnded(slot);
        return -1;
    }
    return int(identifier);
}

void* Recorder::threadMain(void* argument) {
    // Copied and freed before the entry runs, because the entry may end the thread without
    // returning here.
    const ThreadStart start = *static_cast<ThreadStart*>(argument);
    delete static_cast<ThreadStart*>(argument);
    t_slot = start.slot;
    // Runs also when __drovan__sys_exit ends the thread by unwinding it.
    struct Ended {
        int slot;
        ~Ended() { recorder().threadEnded(slot); }
    } ended{start.slot};
    start.entry();
    return nullptr;
}

// Locks the mutex itself, so it must not be called with the mutex held. The table entry keeps its
// identifier and just its state becomes free.
void Recorder::threadEnded(int slot) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_slots.find(slot);
    if (found != m_slots.end())
        found->second.state = DROVAN_SLOT_FREE;
    --m_liveThreads;
    m_changed.notify_all();
}

void Recorder::yield() {
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_yields;
        // Copied so that the hook runs after the lock is released; it can then call recorder
        // methods that lock the mutex.
        hook = m_yieldHook;
    }
    if (hook)
        hook();
    sched_yield();
}

void Recorder::exitThread() {
    record(Interface::CLibrary, "__drovan__sys_exit", {});
    // A started thread ends alone; on a thread with slot zero the whole process exits with status
    // 0.
    if (t_slot)
        pthread_exit(nullptr); // unwinds the thread, so threadMain still reports its end
    std::exit(0);
}

} // namespace TargetOS
