#pragma once
// The callback road: a page whose script (native functions standing in for it) asks for the
// position through the geolocation binding and gets called back, and whose markup handlers
// become listeners, one of them refused by the reflected-script filter because the page's URL
// carried it.

#include <string>
#include <vector>

namespace Demo {

// One line per thing that happened, in order.
std::vector<std::string> runCallbackRoad();
void printCallbackRoad(const std::vector<std::string>&);

} // namespace Demo
