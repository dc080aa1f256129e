/*
 * Looks a MIME type up in a fixed list of image types; the whole text has to match, so a type
 * followed by parameters is not found.
 */
#include "core/platform/MIMETypeRegistry.h"

namespace Tessaron {

bool MIMETypeRegistry::isSupportedImageResourceMIMEType(const String& mimeType) {
    static const char* const types[] = {
        "image/png",    "image/gif",       "image/jpeg",     "image/jpg",
        "image/pjpeg",  "image/bmp",       "image/x-ms-bmp", "image/vnd.microsoft.icon",
        "image/x-icon", "image/x-xbitmap",
    };
    if (mimeType.isNull())
        return false;
    for (const char* type : types) {
        if (equalIgnoringCase(mimeType, type))
            return true;
    }
    return false;
}

} // namespace Tessaron
