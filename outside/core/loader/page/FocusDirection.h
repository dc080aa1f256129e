#pragma once
// Stand-in: which way the focus moves, as the focus code numbers it.
// 0 is forward, every other value backward.

namespace Tessaron {

enum FocusDirection { FocusDirectionForward = 0, FocusDirectionBackward = 1 };

} // namespace Tessaron
