#pragma once
// StringBuilder: joins strings into one with a single copy. Appending only keeps the pieces,
// sharing their bodies; toString() makes the one new body.

#include "core/platform/text/String.h"
#include "zarn/Vector.h"

namespace Tessaron {

class StringBuilder {
public:
    // A null string changes nothing: a builder that saw only null strings gives null.
    void append(const String&);
    void append(char);
    void append(UChar);

    // Null when nothing but null strings was appended; the shared empty body when only empty
    // ones were; the piece itself when there is one.
    String toString() const;

private:
    // -1 while the builder is null.
    int m_totalLength = -1;
    Zarn::Vector<String, 16> m_strings;
};

} // namespace Tessaron
