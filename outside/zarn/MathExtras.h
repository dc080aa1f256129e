#pragma once
// Stand-in: the template library's safe number conversions, only those the engine calls.
// Number conversions whose C++ forms are undefined for some inputs.

#include <cmath>
#include <limits>

namespace Zarn {

// Truncates toward zero, clamped to the int range; NaN gives 0.
inline int clampToInteger(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace Zarn

using Zarn::clampToInteger;
