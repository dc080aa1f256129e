/*
 * Compares two counter maps regardless of iteration order; equal sizes plus a one-way lookup also
 * rule out extra names in `b`.
 */
#include "core/document/style/CounterDirectives.h"

namespace Tessaron {

bool counterDirectiveMapsEqual(const CounterDirectiveMap& a, const CounterDirectiveMap& b) {
    if (a.size() != b.size())
        return false;
    for (const auto& entry : a) {
        auto found = b.find(entry.first);
        if (found == b.end() || !(found->second == entry.second))
            return false;
    }
    return true;
}

} // namespace Tessaron
