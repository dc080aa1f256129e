#pragma once
// Which way the focus moves through a page: 0 is forward, every other value backward.

namespace Tessaron {

enum FocusDirection { FocusDirectionForward = 0, FocusDirectionBackward = 1 };

} // namespace Tessaron
