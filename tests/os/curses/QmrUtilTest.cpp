// The curses port's sleep and block move.
#include "curses/qmrutil.h"

#include "targetos/Recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

using TargetOS::recorder;

// The division truncates towards zero: 1999 gives 19, and 99 and -99 both give 0, which makes no
// delay call.
TEST(QmrUsleep, SleepsTheCountOverAHundredInHundredths) {
    struct Row {
        int count;
        int64_t hundredths; // 0: no delay call at all
    };
    const Row rows[] = {
        {250, 2}, {99, 0},    {100, 1},  {0, 0},
        {-99, 0}, {1999, 19}, {-100, 0}, {-250, 0}, // a negative quotient does not sleep
    };
    for (const Row& row : rows) {
        // Also sets the clock back, so the check at the end of the loop sees only this row's
        // sleep.
        recorder().reset();
        QMR_usleep(row.count);
        auto delays = recorder().calls("__drovan__delay100");
        if (row.hundredths) {
            ASSERT_EQ(delays.size(), 1u) << row.count;
            EXPECT_EQ(delays[0].arguments, std::vector<int64_t>{row.hundredths}) << row.count;
        } else {
            EXPECT_TRUE(delays.empty()) << row.count;
        }
        EXPECT_EQ(recorder().clock(), row.hundredths) << row.count;
    }
}

TEST(QmrMemmove, MovesOverlappingAreasBothWays) {
    char bytes[16];
    std::iota(bytes, bytes + 16, 'a');
    EXPECT_EQ(QMR_memmove(bytes + 2, bytes, 10), bytes + 2);
    // The target overlaps from above, so copying upwards from the first byte would repeat "ab"
    // throughout.
    EXPECT_EQ(std::string(bytes, 16), "ababcdefghijmnop");

    std::iota(bytes, bytes + 16, 'a');
    EXPECT_EQ(QMR_memmove(bytes, bytes + 3, 10), bytes);
    // Here the target lies below the source, so copying from the last byte down would overwrite
    // bytes not yet moved.
    EXPECT_EQ(std::string(bytes, 16), "defghijklmklmnop");

    // A zero length changes nothing and still returns the target, even a null one.
    EXPECT_EQ(QMR_memmove(bytes, bytes + 3, 0), bytes);
    EXPECT_EQ(QMR_memmove(nullptr, nullptr, 0), nullptr);
}
