#pragma once
// Clean-up of URL text taken from an attribute or a style value before it is resolved.

#include "core/platform/text/String.h"

namespace Tessaron {

// Trims units up to U+0020 from both ends, takes the inside of a url(...) wrapper and of one
// pair of matching single or double quotes (trimming again after each), and leaves out every
// unit up to U+000D. Null gives null; text that trims to nothing gives the empty string.
String deprecatedParseURL(const String& url);

} // namespace Tessaron
