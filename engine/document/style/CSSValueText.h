#pragma once
// Building the text forms of values: parts appended to a vector of units that becomes the
// string without a further copy.

#include "core/platform/text/String.h"
#include "zarn/Vector.h"

namespace Tessaron {

typedef Zarn::Vector<UChar, 64> CSSTextBuffer;

inline void appendText(CSSTextBuffer& text, const String& part) {
    if (part.length())
        text.append(part.characters(), part.length());
}

// One space first unless the text is still empty.
inline void appendSeparated(CSSTextBuffer& text, const String& part) {
    if (!text.isEmpty())
        text.append(' ');
    appendText(text, part);
}

// Between two `quote` units, with every backslash and every `quote` escaped by a backslash.
inline String quotedText(const String& text, UChar quote) {
    CSSTextBuffer quoted;
    quoted.append(quote);
    for (unsigned i = 0; i < text.length(); ++i) {
        UChar c = text[i];
        if (c == '\\' || c == quote)
            quoted.append('\\');
        quoted.append(c);
    }
    quoted.append(quote);
    return String::adopt(quoted);
}

} // namespace Tessaron
