#pragma once
// The timer behind a script's timeout or interval. It owns itself: its context's table refers
// to it by identifier, and it deletes itself when it is finished, cleared or its context goes.

#include "core/platform/ActiveDOMObject.h"
#include "platform/Timer.h"
#include "zarn/FastMalloc.h"
#include "zarn/OwnPtr.h"

namespace Tessaron {

class ScheduledAction;
class ScriptExecutionContext;

class DOMTimer : public TimerBase, public ActiveDOMObject, public Zarn::FastAllocBase {
public:
    // Makes and starts a timer for the action (which the timer then owns) and gives its
    // identifier.
    static int install(ScriptExecutionContext*, ScheduledAction*, int timeout, bool oneShot);
    // Deletes the context's timer of that identifier, if there is one; 0 or less does nothing.
    static void removeById(ScriptExecutionContext*, int timeoutId);

    ~DOMTimer() override;

    // Active-object operations.
    bool hasPendingActivity() const override;
    void contextDestroyed() override;
    // Stops the timer and drops its action; the timer stays until its context deletes it.
    void stop() override;
    bool canSuspend() const override;
    void suspend() override;
    void resume() override;

    int timeoutId() const { return m_timeoutId; }
    int nestingLevel() const { return m_nestingLevel; }

    // The shortest interval from nesting level 5 on; writable.
    static double s_minTimerInterval;
    // The nesting level of the timer whose action is running, 0 outside any.
    static int timerNestingLevel();
    // Tests only: the identifier the last timer got.
    static void setLastUsedTimeoutIdForTesting(int);

private:
    struct ActionRun;

    DOMTimer(ScriptExecutionContext*, ScheduledAction*, int timeout, bool oneShot);
    void fired() override;

    int m_timeoutId;
    int m_nestingLevel;
    Zarn::OwnPtr<ScheduledAction> m_action;
    double m_suspendedInterval = 0;
    double m_suspendedRepeat = 0;
    // Set while an interval's action runs.
    ActionRun* m_run = nullptr;
};

} // namespace Tessaron
