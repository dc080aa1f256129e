#include "zarn/CurrentTime.h"

#include <atomic>
#include <ctime>

namespace Zarn {

// Constant-initialised: nothing runs at start-up. Any thread may read the clock, so the value
// is published before the flag.
constinit static std::atomic<bool> s_hasOverride{false};
constinit static std::atomic<double> s_override{0};

double currentTime() {
    if (s_hasOverride.load(std::memory_order_acquire))
        return s_override.load(std::memory_order_relaxed);
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void setCurrentTimeOverride(double time) {
    s_override.store(time, std::memory_order_relaxed);
    s_hasOverride.store(true, std::memory_order_release);
}

void clearCurrentTimeOverride() {
    s_hasOverride.store(false, std::memory_order_release);
}

} // namespace Zarn
