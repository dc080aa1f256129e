#pragma once
// Stand-in: only isSupportedImageResourceMIMEType, over the image decoders in the tree.
// MIMETypeRegistry: which MIME types the engine can show.

#include "core/platform/text/String.h"

namespace Tessaron {

class MIMETypeRegistry {
public:
    // Compared without regard to ASCII case.
    static bool isSupportedImageResourceMIMEType(const String& mimeType);
};

} // namespace Tessaron
