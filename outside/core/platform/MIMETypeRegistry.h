#pragma once
// MIMETypeRegistry: which MIME types the engine can show. This stand-in knows the image types
// of the decoders in the tree.

#include "core/platform/text/String.h"

namespace Tessaron {

class MIMETypeRegistry {
public:
    // Compared without regard to ASCII case.
    static bool isSupportedImageResourceMIMEType(const String& mimeType);
};

} // namespace Tessaron
