/*
 * Sets engine timers whose callbacks are C++ closures and collects one stamped line per event.
 * Scenario owns the script global, the context the timers are installed on and the closures; set
 * wraps a closure in a script function and installs a timer for it, and run calls the closure when
 * that function is invoked. runScriptTimers installs the first timers, then turns the event loop
 * until the context has no active objects. The callbacks hold references to its locals, so that
 * loop has to finish before it returns.
 */
#include "demo/ScriptRoad.h"

#include "core/loader/page/ScheduledAction.h"
#include "core/platform/EventLoop.h"
#include "core/platform/ScriptExecutionContext.h"
#include "loader/page/DOMTimer.h"
#include "qvl/ArgList.h"
#include "qvl/JSFunction.h"
#include "qvl/JSGlobalObject.h"
#include "qvl/JSString.h"
#include "zarn/CurrentTime.h"

#include <cstdio>
#include <functional>
#include <string>

using namespace Tessaron;
using namespace Qvl;

namespace Demo {

namespace {

struct Scenario {
    RefPtr<JSGlobalData> globalData = JSGlobalData::create();
    JSGlobalObject* global = JSGlobalObject::create(globalData.get());
    ScriptExecutionContext context;
    double start = currentTime();
    std::vector<std::string> lines;
    // The closures the native functions run; they live as long as the scenario.
    std::vector<std::function<void(const ArgList&)>*> closures;

    ~Scenario() {
        for (auto* closure : closures)
            delete closure;
    }

    void log(const std::string& what) {
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "%6.1f ms  level %d  ", (currentTime() - start) * 1000,
                      DOMTimer::timerNestingLevel());
        lines.push_back(stamp + what);
    }

    // Finds the closure through the data pointer that set stored in the function object, so it may
    // only serve functions whose data points to a std::function of exactly this type.
    static JSValue run(ExecState*, JSObject* callee, JSValue, const ArgList& args) {
        (*static_cast<std::function<void(const ArgList&)>*>(
            static_cast<JSFunction*>(callee)->data()))(args);
        return jsUndefined();
    }

    int set(int ms, bool oneShot, std::function<void(const ArgList&)> work,
            const char* argument = nullptr) {
        // Each closure is allocated on its own because a running callback may call set: the vector
        // can then grow and move its pointers, while the closure being executed stays where it is.
        closures.push_back(new std::function<void(const ArgList&)>(std::move(work)));
        ExecState exec(global);
        MarkedArgumentBuffer args;
        if (argument)
            args.append(jsString(&exec, argument));
        auto* action =
            new ScheduledAction(global, JSFunction::create(&exec, run, closures.back()), args);
        return DOMTimer::install(&context, action, ms, oneShot);
    }

    std::string text(JSValue value) {
        ExecState exec(global);
        UString s = value.toString(&exec);
        return std::string(s.data(), s.data() + s.size());
    }
};

} // namespace

std::vector<std::string> runScriptTimers() {
    Scenario s;
    int greeting = s.set(
        5, true,
        [&](const ArgList& args) { s.log("timeout(5) says \"" + s.text(args.at(0)) + "\""); },
        "hello from a timer");
    s.log("setTimeout(5) -> id " + std::to_string(greeting));

    int cancelled = s.set(20, true, [&](const ArgList&) { s.log("never printed"); });
    s.log("setTimeout(20) -> id " + std::to_string(cancelled) + ", cleared at once");
    DOMTimer::removeById(&s.context, cancelled);

    int ticks = 0;
    int interval = 0;
    // The id is assigned only after set returns, so the closure captures interval by reference and
    // reads it at the seventh tick.
    interval = s.set(2, false, [&](const ArgList&) {
        ++ticks;
        s.log("interval(2) tick " + std::to_string(ticks) +
              (ticks >= 5 ? " (from the fifth on, every 10 ms)" : ""));
        if (ticks == 7) {
            // Without this the interval would keep the loop below turning. The closure belongs to
            // the scenario, not to the timer, so its captures are still there for the log call
            // that follows.
            DOMTimer::removeById(&s.context, interval);
            s.log("interval clears itself");
        }
    });
    s.log("setInterval(2) -> id " + std::to_string(interval));

    int links = 0;
    std::function<void(const ArgList&)> link = [&](const ArgList&) {
        ++links;
        s.log("chained timeout(0) link " + std::to_string(links) +
              (links >= 5 ? " (nested 5 deep: clamped to 10 ms)" : ""));
        // Links one to five each set the next and the sixth sets none, which ends the chain. set
        // receives a copy of link, but the copy refers to the same counter and the same link
        // variable.
        if (links < 6)
            s.set(0, true, link);
    };
    s.set(0, true, link);
    s.log("setTimeout(0) starts a chain of six");

    while (!s.context.activeDOMObjects().isEmpty())
        EventLoop::cycle();
    s.log("no timers left");
    return s.lines;
}

void printScriptRoad(const std::vector<std::string>& lines) {
    std::printf("\nScript timers (native functions, the engine's timer heap and event loop):\n");
    for (const std::string& line : lines)
        std::printf("  %s\n", line.c_str());
}

} // namespace Demo
