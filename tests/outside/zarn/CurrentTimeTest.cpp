#include "zarn/CurrentTime.h"
#include "zarn/RandomNumber.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace {

double systemClockSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

TEST(CurrentTimeTest, IsTheWallClockInSeconds) {
    double before = systemClockSeconds();
    double now = currentTime();
    double after = systemClockSeconds();
    // Allow for the rounding of either clock; seconds, not milliseconds.
    EXPECT_GE(now, before - 0.001);
    EXPECT_LE(now, after + 0.001);
    EXPECT_GT(now, 1.6e9);
}

TEST(CurrentTimeTest, OverrideIsReturnedUntilCleared) {
    setCurrentTimeOverride(1234.5);
    EXPECT_EQ(currentTime(), 1234.5);
    setCurrentTimeOverride(0);
    EXPECT_EQ(currentTime(), 0);
    clearCurrentTimeOverride();
    EXPECT_NEAR(currentTime(), systemClockSeconds(), 60);
}

TEST(RandomNumberTest, UniformInTheHalfOpenUnitIntervalWith53Bits) {
    constexpr int samples = 20000;
    double sum = 0;
    int buckets[10] = {};
    bool sawOddLowBit = false;
    for (int i = 0; i < samples; ++i) {
        double x = randomNumber();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        sum += x;
        ++buckets[static_cast<int>(x * 10)];
        // Every value is k / 2^53; an odd k shows the lowest of the 53 bits is random too.
        double k = x * 0x1.0p53;
        ASSERT_EQ(k, std::floor(k));
        sawOddLowBit |= std::fmod(k, 2) == 1;
    }
    EXPECT_TRUE(sawOddLowBit);
    // Wide bounds: a fault (a constant, a narrow range, a lost half) lands far outside them.
    EXPECT_NEAR(sum / samples, 0.5, 0.02);
    for (int count : buckets)
        EXPECT_NEAR(count, samples / 10, samples / 25);
}

} // namespace
