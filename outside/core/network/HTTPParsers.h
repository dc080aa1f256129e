#pragma once
// Stand-in: the HTTP header-value readers, only the MIME type of a media type.

#include "core/platform/text/String.h"

namespace Tessaron {

// The MIME type of a Content-Type value: the text before the first ";", without white space.
String extractMIMETypeFromMediaType(const String& mediaType);

} // namespace Tessaron
