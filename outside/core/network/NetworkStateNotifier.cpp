/*
 * Keeps one notifier in a function-local static, built at first use.
 */
#include "core/network/NetworkStateNotifier.h"

namespace Tessaron {

NetworkStateNotifier& networkStateNotifier() {
    static NetworkStateNotifier notifier;
    return notifier;
}

} // namespace Tessaron
