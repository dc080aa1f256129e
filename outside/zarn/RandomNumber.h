#pragma once
// Stand-in: the template library's random number in [0, 1), kept whole.

namespace Zarn {

// Uniform in [0, 1), from 53 bits of the operating system's random source.
double randomNumber();

} // namespace Zarn

using Zarn::randomNumber;
