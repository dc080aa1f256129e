#pragma once
// Interned strings. For now this holds only the entry the string body's teardown calls; the
// atom table and the rest of the class arrive with BCAtomicStringVmo.

#include "core/StringImpl.h"

namespace Tessaron {

class AtomicString {
public:
    // Takes a registered body out of the atom table. The body's teardown calls it while the
    // body's units are still readable.
    static void remove(StringImpl*);
};

} // namespace Tessaron
