#pragma once
// The link road: a page of two frames whose document holds a block of three lines with a link
// on the second; points are hit-tested line by line, and each hit is read as a client reads
// it: the node, the link's address cleaned and completed, its title and the frame it targets.

#include <string>

namespace Demo {

// One line per point tried, as the demo prints it.
std::string linkRoadReport();

} // namespace Demo
