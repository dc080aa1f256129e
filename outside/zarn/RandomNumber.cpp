#include "zarn/RandomNumber.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace Zarn {

static bool fillFromGetrandom(uint64_t& value) {
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    size_t filled = 0;
    while (filled < sizeof(value)) {
        ssize_t n = getrandom(bytes + filled, sizeof(value) - filled, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += static_cast<size_t>(n);
    }
    return true;
}

static bool fillFromDevice(uint64_t& value) {
    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    size_t filled = 0;
    while (filled < sizeof(value)) {
        ssize_t n = read(fd, bytes + filled, sizeof(value) - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        filled += static_cast<size_t>(n);
    }
    close(fd);
    return filled == sizeof(value);
}

// Last resort where neither source answers (a kernel without getrandom in a sandbox without
// /dev): evenly spread bits from the clock and a counter, though predictable.
static uint64_t fallbackBits() {
    constinit static std::atomic<uint64_t> s_counter{0};
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t z = s_counter.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed) +
                 static_cast<uint64_t>(now.tv_sec) * 1000000000ull +
                 static_cast<uint64_t>(now.tv_nsec);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double randomNumber() {
    uint64_t bits;
    if (!fillFromGetrandom(bits) && !fillFromDevice(bits))
        bits = fallbackBits();
    // The top 53 bits fill a double's mantissa exactly: k / 2^53 with k < 2^53 is below 1.
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

} // namespace Zarn
