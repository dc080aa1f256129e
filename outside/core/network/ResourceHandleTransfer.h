#pragma once
// Stand-in: the resource handle's transfer half; no transfer runs, start is counted.
// start() answers what the test set (true at first); the destructor only frees the private
// block.

namespace Tessaron {

namespace ResourceHandleTransfer {

void setStartResult(bool);
// Calls of ResourceHandle::start since the last reset.
unsigned startCount();
void resetStartCount();

} // namespace ResourceHandleTransfer

} // namespace Tessaron
