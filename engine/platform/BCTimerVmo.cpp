#include "platform/Timer.h"

#include "platform/ThreadGlobalData.h"
#include "platform/ThreadTimers.h"
#include "zarn/Assertions.h"
#include "zarn/CurrentTime.h"

namespace Tessaron {

namespace {

// Handed out each time a fire time changes; wraps around, which comesAfter() allows for.
unsigned& currentHeapInsertionOrder() {
    static unsigned order;
    return order;
}

Zarn::Vector<TimerBase*>& timerHeap() {
    return threadGlobalData().threadTimers().timerHeap();
}

} // namespace

TimerBase::TimerBase() = default;

TimerBase::~TimerBase() {
    stop();
    ASSERT(!inHeap());
}

void TimerBase::start(double nextFireInterval, double repeatInterval) {
    m_repeatInterval = repeatInterval;
    setNextFireTime(currentTime() + nextFireInterval);
}

void TimerBase::stop() {
    m_repeatInterval = 0;
    setNextFireTime(0);
}

bool TimerBase::isActive() const {
    return m_nextFireTime || threadGlobalData().threadTimers().m_timersReadyToFire.contains(this);
}

double TimerBase::nextFireInterval() const {
    double current = currentTime();
    if (m_nextFireTime < current)
        return 0;
    return m_nextFireTime - current;
}

void TimerBase::fireTimersInNestedEventLoop() {
    threadGlobalData().threadTimers().fireTimersInNestedEventLoop();
}

void TimerBase::setHeapInsertionOrderForTesting(unsigned order) {
    currentHeapInsertionOrder() = order;
}

bool TimerBase::comesAfter(const TimerBase& other) const {
    if (m_nextFireTime != other.m_nextFireTime)
        return m_nextFireTime > other.m_nextFireTime;
    return m_heapInsertionOrder - other.m_heapInsertionOrder <= 0x7FFFFFFEU;
}

// Sifts this timer up from its position: each parent that comes after it moves down into the
// hole. With toTop every parent moves, as if this timer had the earliest possible time.
void TimerBase::heapSiftUp(bool toTop) {
    ASSERT(inHeap());
    Zarn::Vector<TimerBase*>& heap = timerHeap();
    size_t hole = static_cast<size_t>(m_heapIndex);
    while (hole) {
        size_t parent = (hole - 1) / 2;
        TimerBase* parentTimer = heap[parent];
        if (!toTop && !parentTimer->comesAfter(*this))
            break;
        heap[hole] = parentTimer;
        parentTimer->m_heapIndex = static_cast<int>(hole);
        hole = parent;
    }
    heap[hole] = this;
    m_heapIndex = static_cast<int>(hole);
}

void TimerBase::heapInsert() {
    ASSERT(!inHeap());
    Zarn::Vector<TimerBase*>& heap = timerHeap();
    heap.append(this);
    m_heapIndex = static_cast<int>(heap.size() - 1);
    heapDecreaseKey();
}

// Moves the first timer (this one) to the last position. The timer that stood last fills the
// heap again: the hole left at the top descends along the earlier child to the bottom, and the
// displaced timer is then sifted up from there.
void TimerBase::heapPopMin() {
    Zarn::Vector<TimerBase*>& heap = timerHeap();
    ASSERT(this == heap.first());
    size_t last = heap.size() - 1;
    TimerBase* displaced = heap[last];
    size_t hole = 0;
    // Positions 0 to last - 1 form the heap being refilled.
    size_t length = last;
    while (2 * hole + 2 < length) {
        size_t child = 2 * hole + 2;
        if (heap[child]->comesAfter(*heap[child - 1]))
            --child;
        heap[hole] = heap[child];
        heap[hole]->m_heapIndex = static_cast<int>(hole);
        hole = child;
    }
    if (2 * hole + 1 < length) {
        size_t child = 2 * hole + 1;
        heap[hole] = heap[child];
        heap[hole]->m_heapIndex = static_cast<int>(hole);
        hole = child;
    }
    heap[last] = this;
    m_heapIndex = static_cast<int>(last);
    if (displaced != this) {
        displaced->m_heapIndex = static_cast<int>(hole);
        displaced->heapDecreaseKey();
    }
}

void TimerBase::heapDeleteMin() {
    ASSERT(m_nextFireTime == 0);
    heapPopMin();
    timerHeap().removeLast();
    m_heapIndex = -1;
}

// Leaves the heap: as if it were the earliest timer it rises to the top, and leaves from there.
// (Rising by position rather than by a time of -infinity keeps this right even when another
// timer holds that time.)
void TimerBase::heapDelete() {
    heapSiftUp(true);
    heapPopMin();
    timerHeap().removeLast();
    m_heapIndex = -1;
}

// A later time: the timer leaves through the top and comes back in from the bottom.
void TimerBase::heapIncreaseKey() {
    heapSiftUp(true);
    heapPopMin();
    heapDecreaseKey();
}

void TimerBase::setNextFireTime(double newTime) {
    ThreadTimers& timers = threadGlobalData().threadTimers();
    // Whatever the new time, a collected timer is no longer due in the running pass.
    timers.m_timersReadyToFire.remove(this);

    double oldTime = m_nextFireTime;
    if (oldTime == newTime)
        return;
    int oldHeapIndex = m_heapIndex;
    m_nextFireTime = newTime;
    m_heapInsertionOrder = currentHeapInsertionOrder()++;

    if (!oldTime)
        heapInsert();
    else if (!newTime)
        heapDelete();
    else if (newTime < oldTime)
        heapDecreaseKey();
    else
        heapIncreaseKey();

    // The alarm follows the first timer only.
    if (!oldHeapIndex || !m_heapIndex)
        timers.updateSharedTimer();
}

} // namespace Tessaron
