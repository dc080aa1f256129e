/*
 * Holds the one page-call recorder, built on first use.
 */
#include "core/recorders/PageCallRecorder.h"

namespace Tessaron {

PageCallRecorder& pageCallRecorder() {
    static PageCallRecorder recorder;
    return recorder;
}

} // namespace Tessaron
