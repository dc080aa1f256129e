/*
 * Gives ResourceHandle a start() driven by two file-wide variables, through which a test picks the
 * answer and reads the count.
 */
#include "core/network/ResourceHandleTransfer.h"

#include "network/ResourceHandle.h"
#include "network/ResourceHandleState.h"

namespace Tessaron {

namespace {

bool s_startResult = true;
unsigned s_startCount = 0;

} // namespace

void ResourceHandleTransfer::setStartResult(bool result) {
    s_startResult = result;
}

unsigned ResourceHandleTransfer::startCount() {
    return s_startCount;
}

// Clears the count only; the answer set earlier stays.
void ResourceHandleTransfer::resetStartCount() {
    s_startCount = 0;
}

// A start that answers false is counted too.
bool ResourceHandle::start(Frame*) {
    ++s_startCount;
    return s_startResult;
}

ResourceHandle::~ResourceHandle() = default;

} // namespace Tessaron
