/*
 * Copies a header value one character at a time up to the first semicolon, so "text/html;
 * charset=utf-8" gives "text/html".
 */
#include "core/network/HTTPParsers.h"

#include "zarn/Vector.h"

namespace Tessaron {

String extractMIMETypeFromMediaType(const String& mediaType) {
    Zarn::Vector<UChar> type;
    const unsigned length = mediaType.length();
    for (unsigned i = 0; i < length; ++i) {
        const UChar c = mediaType[i];
        if (c == ';')
            break;
        // White space is dropped wherever it stands, even inside the type.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        type.append(c);
    }
    return String(type.data(), type.size());
}

} // namespace Tessaron
