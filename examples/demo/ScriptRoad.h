#pragma once
// The script-timer road: timeouts and intervals set from native script functions, nested,
// cleared and clamped, run by the engine's timers from the event loop.

#include <string>
#include <vector>

namespace Demo {

// Runs the scenario to its end (about a tenth of a second) and gives one line per event.
std::vector<std::string> runScriptTimers();
void printScriptRoad(const std::vector<std::string>&);

} // namespace Demo
