#pragma once
// The style sheet and form road: a sample style sheet (an "@charset" rule and bytes of that
// charset) served to a cached style sheet after a redirect and read by a client as the clients
// are told; then a sample form (text with line breaks and quotes, a non-ASCII value and a file)
// submitted urlencoded and as multipart.

#include <string>

namespace Demo {

// What the road did, as the demo prints it.
std::string sheetFormRoadReport();

} // namespace Demo
