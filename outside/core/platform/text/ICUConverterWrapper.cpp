/*
 * Gives a still open converter back to ICU on destruction.
 */
#include "core/platform/text/ICUConverterWrapper.h"

#include <unicode/ucnv.h>

namespace Tessaron {

ICUConverterWrapper::~ICUConverterWrapper() {
    if (converter)
        ucnv_close(converter);
}

} // namespace Tessaron
