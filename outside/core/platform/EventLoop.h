#pragma once
// Stand-in: the embedder's run loop, cut to one blocking turn over the shared timer.
// For tests and the demo: a turn sleeps until the shared timer's alarm comes, runs the timer
// pass for it and then the calls queued for the main thread.

namespace Tessaron {

class EventLoop {
public:
    // One turn, on the main thread. Waits (sigsuspend) unless an alarm is already pending, so
    // call it while a timer is scheduled: without one no alarm comes.
    static void cycle();
};

} // namespace Tessaron
