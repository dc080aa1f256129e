#pragma once
// The transfer half of the resource handle, as a stand-in: no transfer runs. start() answers
// what the test set (true at first) and counts its calls; the destructor only frees the
// private block.

namespace Tessaron {

namespace ResourceHandleTransfer {

void setStartResult(bool);
// Calls of ResourceHandle::start since the last reset.
unsigned startCount();
void resetStartCount();

} // namespace ResourceHandleTransfer

} // namespace Tessaron
