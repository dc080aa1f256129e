#pragma once
// Stand-in: the counter directives and their map; kept whole.
// Counter directives of a style: per counter name, whether and by what the style resets and
// increments it. The map is keyed by the name's atom body and holds a reference to it.

#include "core/platform/text/StringImpl.h"
#include "zarn/HashMap.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

struct CounterDirectives {
    bool reset = false;
    int resetValue = 0;
    bool increment = false;
    int incrementValue = 0;

    friend bool operator==(const CounterDirectives&, const CounterDirectives&) = default;
};

using CounterDirectiveMap =
    Zarn::HashMap<RefPtr<StringImpl>, CounterDirectives, Zarn::PtrHash<RefPtr<StringImpl>>>;

// The same names with equal directives.
bool counterDirectiveMapsEqual(const CounterDirectiveMap&, const CounterDirectiveMap&);

} // namespace Tessaron
