/*
 * Hands a detector left in the slot back to ICU on destruction.
 */
#include "core/platform/text/ICUCharsetDetectorWrapper.h"

#include <unicode/ucsdet.h>

namespace Tessaron {

ICUCharsetDetectorWrapper::~ICUCharsetDetectorWrapper() {
    if (detector)
        ucsdet_close(detector);
}

} // namespace Tessaron
