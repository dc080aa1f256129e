#include "core/document/dom/Position.h"

namespace Tessaron {

// Releases the node by the tree's rule: a detached node nobody else holds goes with it.
Position::~Position() = default;

} // namespace Tessaron
