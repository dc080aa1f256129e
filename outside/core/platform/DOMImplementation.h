#pragma once
// Stand-in: of the DOM implementation, only its MIME type questions.

#include "core/platform/text/String.h"

namespace Tessaron {

class DOMImplementation {
public:
    // "text/xml", "application/xml", or any type/subtype of token characters whose subtype ends
    // in "+xml" with something before it ("image/svg+xml"). MIME types ignore ASCII case.
    static bool isXMLMIMEType(const String& mimeType);
};

} // namespace Tessaron
