#pragma once
// Small readers of HTTP header values.

#include "core/platform/text/String.h"

namespace Tessaron {

// The MIME type of a Content-Type value: the text before the first ";", without white space.
String extractMIMETypeFromMediaType(const String& mediaType);

} // namespace Tessaron
