// Driver events of 68.14: posted by a test or asked for by the simulated sound device.
#include "targetos/Recorder.h"

#include <algorithm>

namespace TargetOS {

void Recorder::postDriverEvent(const std::array<uint32_t, DROVAN_DRIVER_EVENT_WORDS>& event) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(event);
    m_changed.notify_all();
}

// Does not lock, because postDriverEvent takes the mutex itself.
void Recorder::postRefill(uint32_t offset) {
    std::array<uint32_t, DROVAN_DRIVER_EVENT_WORDS> event = {};
    event[0] = SOUND_EVENT_REFILL;
    event[SOUND_EVENT_OFFSET_WORD] = offset;
    postDriverEvent(event);
}

// Adds to the refills still owed. Waiters are woken to test their condition again, but stay
// blocked while no ring plays.
void Recorder::addSimulatedRefills(int count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_simulatedRefills += count;
    m_changed.notify_all();
}

size_t Recorder::pendingDriverEvents() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events.size();
}

void Recorder::waitDriverEvent(uint32_t* event) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_calls.push_back(Call{Interface::SystemCall,
                           "wait_driver_event",
                           68,
                           14,
                           {int64_t(reinterpret_cast<intptr_t>(event))},
                           {}});
    // The wait gives up the mutex while blocked, so other threads can post events or start a
    // buffer.
    m_changed.wait(
        lock, [this] { return !m_events.empty() || (m_simulatedRefills > 0 && playingRing()); });
    std::array<uint32_t, DROVAN_DRIVER_EVENT_WORDS> next = {};
    if (!m_events.empty()) {
        next = m_events.front();
        m_events.pop_front();
    } else {
        // Not null here: the queue is empty, so the wait ended on its second condition, and the
        // lock has been held since.
        SoundBuffer* ring = playingRing();
        --m_simulatedRefills;
        next[0] = SOUND_EVENT_REFILL;
        next[SOUND_EVENT_OFFSET_WORD] = ring->nextRefillOffset;
        const uint32_t half = uint32_t(ring->data.size() / 2);
        // Alternates between the halves: a ring of 8192 bytes asks at 0, then 4096, then 0 again.
        ring->nextRefillOffset = ring->nextRefillOffset ? 0 : half;
    }
    // With a null pointer the event is still consumed, just not delivered.
    if (event)
        std::copy(next.begin(), next.end(), event);
}

} // namespace TargetOS
