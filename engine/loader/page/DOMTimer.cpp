#include "loader/page/DOMTimer.h"

#include "core/loader/page/ScheduledAction.h"
#include "core/platform/ScriptExecutionContext.h"

#include <climits>
#include <utility>

namespace Tessaron {

namespace {

constexpr int maxTimerNestingLevel = 5;
constexpr double oneMillisecond = 0.001;

int s_timerNestingLevel;

int& lastUsedTimeoutId() {
    static int id;
    return id;
}

// The next identifier: past the largest int it starts again at 1, and it skips identifiers the
// context still holds, so clearing an old timer never reaches a new one.
int nextTimeoutId(ScriptExecutionContext* context) {
    int& last = lastUsedTimeoutId();
    do {
        last = last == INT_MAX || last < 0 ? 1 : last + 1;
    } while (context && context->findTimeout(last));
    return last;
}

} // namespace

double DOMTimer::s_minTimerInterval = 0.010;

// An interval's action that is running: the timer may be deleted or stopped by the action.
struct DOMTimer::ActionRun {
    bool timerDeleted = false;
    bool actionDropped = false;
};

int DOMTimer::timerNestingLevel() {
    return s_timerNestingLevel;
}

void DOMTimer::setLastUsedTimeoutIdForTesting(int id) {
    lastUsedTimeoutId() = id;
}

DOMTimer::DOMTimer(ScriptExecutionContext* context, ScheduledAction* action, int timeout,
                   bool oneShot)
    : ActiveDOMObject(context, this), m_timeoutId(nextTimeoutId(context)),
      m_nestingLevel(s_timerNestingLevel + 1), m_action(action) {
    if (context)
        context->addTimeout(m_timeoutId, this);

    double interval = timeout * oneMillisecond;
    if (interval < oneMillisecond)
        interval = oneMillisecond;
    if (interval < s_minTimerInterval && m_nestingLevel >= maxTimerNestingLevel)
        interval = s_minTimerInterval;
    start(interval, oneShot ? 0 : interval);
}

DOMTimer::~DOMTimer() {
    if (ScriptExecutionContext* context = scriptExecutionContext())
        context->removeTimeout(m_timeoutId);
    if (m_run)
        m_run->timerDeleted = true;
}

int DOMTimer::install(ScriptExecutionContext* context, ScheduledAction* action, int timeout,
                      bool oneShot) {
    // The timer owns itself; the context's table leads to it.
    DOMTimer* timer = new DOMTimer(context, action, timeout, oneShot);
    return timer->m_timeoutId;
}

void DOMTimer::removeById(ScriptExecutionContext* context, int timeoutId) {
    if (timeoutId <= 0 || !context)
        return;
    delete context->findTimeout(timeoutId);
}

void DOMTimer::fired() {
    ScriptExecutionContext* context = scriptExecutionContext();
    s_timerNestingLevel = m_nestingLevel;

    if (isActive()) {
        // A repeating timer, already rescheduled by the timer pass.
        double repeat = repeatInterval();
        if (repeat && repeat < s_minTimerInterval) {
            ++m_nestingLevel;
            if (m_nestingLevel >= maxTimerNestingLevel)
                augmentRepeatInterval(s_minTimerInterval - repeat);
        }
        // The action stays alive while it runs, even when it clears its own timer.
        Zarn::OwnPtr<ScheduledAction> action = std::move(m_action);
        if (action) {
            ActionRun run;
            m_run = &run;
            action->execute(context);
            // A timer deleted by its own action is gone: only the local action is left to free.
            if (!run.timerDeleted && !run.actionDropped)
                m_action = std::move(action);
            if (!run.timerDeleted)
                m_run = nullptr;
        }
        s_timerNestingLevel = 0;
        return;
    }

    // A one-shot timer is gone before its action runs, so the action cannot clear it.
    Zarn::OwnPtr<ScheduledAction> action = std::move(m_action);
    delete this;
    if (action)
        action->execute(context);
    s_timerNestingLevel = 0;
}

bool DOMTimer::hasPendingActivity() const {
    return isActive();
}

void DOMTimer::contextDestroyed() {
    ActiveDOMObject::contextDestroyed();
    delete this;
}

void DOMTimer::stop() {
    TimerBase::stop();
    if (m_run)
        m_run->actionDropped = true;
    m_action.clear();
}

bool DOMTimer::canSuspend() const {
    return true;
}

void DOMTimer::suspend() {
    m_suspendedInterval = nextFireInterval();
    m_suspendedRepeat = repeatInterval();
    TimerBase::stop();
}

void DOMTimer::resume() {
    start(m_suspendedInterval, m_suspendedRepeat);
    m_suspendedInterval = 0;
    m_suspendedRepeat = 0;
}

} // namespace Tessaron
