#include "platform/AtomicString.h"

namespace Tessaron {

// To be completed with the atom table: until then no body is ever registered, so there is
// nothing to take out.
void AtomicString::remove(StringImpl*) {}

} // namespace Tessaron
