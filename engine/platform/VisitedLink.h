#pragma once
// The visited-link hash that page groups keep for every link a user has followed. A link's
// attribute text is resolved against the document's base URL by fast textual rules (no full
// URL parsing) into a buffer on the caller's stack, then hashed with the engine's string hash.

#include "core/platform/KURL.h"
#include "platform/text/AtomicString.h"
#include "zarn/Vector.h"

#include <cstdint>

namespace Tessaron {

// Resolved URLs of up to this many units need no heap storage.
constexpr size_t visitedURLInlineCapacity = 512;
using VisitedURLBuffer = Zarn::Vector<UChar, visitedURLInlineCapacity>;

// Appends the resolved form of the attribute text to the (empty) buffer; nothing for an empty
// attribute. Absolute http and https text only gets a trailing '/' after a bare host; other
// absolute text is taken as it is. Relative text is appended to the base's text up to the
// path's start ('/...'), the path's end ('#...') or the path's last slash (anything else), and
// the result loses its "seg/../" and "/./" steps and its doubled slashes (outside the fragment).
void visitedURL(const KURL& base, const AtomicString& attributeURL, VisitedURLBuffer&);

// The hash of the resolved attribute text; 0 for an empty attribute.
uint64_t visitedLinkHash(const KURL& base, const AtomicString& attributeURL);
// The engine's string hash of the text: never 0, the high 32 bits always 0.
uint64_t visitedLinkHash(const UChar* url, unsigned length);

} // namespace Tessaron
