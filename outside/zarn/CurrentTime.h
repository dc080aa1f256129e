#pragma once
// Stand-in: the template library's wall-clock reading in seconds, kept whole.

namespace Zarn {

// Wall-clock time in seconds since the epoch, or the value a test pinned.
double currentTime();

// For tests: currentTime() answers exactly this until the override is cleared.
void setCurrentTimeOverride(double);
void clearCurrentTimeOverride();

} // namespace Zarn

using Zarn::clearCurrentTimeOverride;
using Zarn::currentTime;
using Zarn::setCurrentTimeOverride;
