#pragma once
// HTTPHeaderMap: header names (atoms) to values, names compared without regard to case. The
// folding is the header name's own: ASCII and Latin-1 capitals and the micro sign only, so it
// never depends on the Unicode tables and a name hashes alike on every thread.

#include "core/platform/text/String.h"
#include "platform/text/AtomicString.h"
#include "zarn/HashMap.h"
#include "zarn/PassOwnPtr.h"
#include "zarn/Vector.h"

#include <utility>

namespace Tessaron {

// The string hash over folded units, and equality of folded units.
struct CaseFoldingHeaderHash {
    static UChar foldCase(UChar c) {
        if (c >= 'A' && c <= 'Z')
            return c + 0x20;
        // U+00D7, the multiplication sign, sits among the capitals but is no letter.
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
            return c + 0x20;
        if (c == 0xB5)
            return 0x3BC;
        return c;
    }

    static unsigned hash(const UChar*, unsigned length);
    static unsigned hash(const StringImpl* key) {
        return key ? hash(key->characters(), key->length()) : hash(nullptr, 0);
    }
    static unsigned hash(const String& key) { return hash(key.impl()); }

    static bool equal(const UChar*, unsigned, const UChar*, unsigned);
    static bool equal(const StringImpl* a, const StringImpl* b);
    static bool equal(const String& a, const String& b) { return equal(a.impl(), b.impl()); }

    static const bool safeToCompareToEmptyOrDeleted = false;
};

// Pairs that share no string body with any map, to hand headers to another thread.
typedef Zarn::Vector<std::pair<String, String>> CrossThreadHTTPHeaderMapData;

class HTTPHeaderMap : public Zarn::HashMap<AtomicString, String, CaseFoldingHeaderHash> {
public:
    // A new vector with a private copy of every name and value, in table order.
    PassOwnPtr<CrossThreadHTTPHeaderMapData> copyData() const;
    // Empties the map, then sets the pairs in order: of names equal but for case, the last
    // value stays.
    void adopt(PassOwnPtr<CrossThreadHTTPHeaderMapData>);

    // The value, or the null string; looks the name up without making an atom.
    String get(const String& name) const;
};

} // namespace Tessaron
