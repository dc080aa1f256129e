#pragma once
// The frame road: two pages of frames in one page group, target names looked up from a frame
// as links and forms name them, and a short walk through a back-forward list.

#include <string>

namespace Demo {

// What the road did, one line per frame, lookup and move, as the demo prints it.
std::string frameRoadReport();

} // namespace Demo
