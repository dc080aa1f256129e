#pragma once
// The editing road: paragraphs of a small editable document formatted as blocks, moved, linked
// and unformatted through the editor, the markup printed after each command and after each undo.

#include <string>

namespace Demo {

// The markup after each step, as the demo prints it.
std::string editingRoadReport();

} // namespace Demo
