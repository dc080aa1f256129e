#pragma once
// An alarm that never rings: tests that install it in place of the real one run the timer passes
// themselves, on a pinned clock.

#include "platform/SharedTimer.h"

namespace TimerFixture {

class SilentSharedTimer : public Tessaron::SharedTimer {
public:
    void setFiredFunction(void (*)()) override {}
    void setFireTime(double) override {}
    void stop() override {}
};

} // namespace TimerFixture
