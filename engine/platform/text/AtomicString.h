#pragma once
// Interned strings. An AtomicString holds the one registered body for its text, so two atoms
// with equal text share a body and compare by pointer. The registered bodies live in the atom
// table of the thread-global data, which holds no reference of its own: a body leaves the table
// when its last reference goes (StringImpl's teardown calls remove()).

#include "core/platform/text/String.h"
#include "core/platform/text/StringImpl.h"
#include "zarn/HashTraits.h"
#include "zarn/PassRefPtr.h"

namespace Qvl {
class Identifier;
class UString;
} // namespace Qvl

namespace Tessaron {

class AtomicString {
public:
    // Sets the predefined atoms; the engine's start-up code calls it, later calls do nothing.
    static void init();

    // The null atom.
    constexpr AtomicString() = default;
    AtomicString(const char* text) : m_string(add(text)) {}
    AtomicString(const UChar* units, int length) : m_string(add(units, length)) {}
    // Units up to the first 0 unit.
    AtomicString(const UChar* units) : m_string(add(units)) {}
    AtomicString(const Qvl::UString& string) : m_string(add(string)) {}
    AtomicString(const Qvl::Identifier& identifier) : m_string(add(identifier)) {}
    AtomicString(StringImpl* body) : m_string(add(body)) {}
    AtomicString(const String& string) : m_string(add(string.impl())) {}

    // The deleted-slot marker of hash tables keyed by atoms.
    AtomicString(Zarn::HashTableDeletedValueType) : m_string(Zarn::HashTableDeletedValue) {}
    bool isHashTableDeletedValue() const { return m_string.isHashTableDeletedValue(); }

    // The registered body, or null when no atom has this text; takes no reference and adds
    // nothing.
    static StringImpl* find(const Qvl::Identifier&);

    const String& string() const { return m_string; }
    operator const String&() const { return m_string; }
    operator Qvl::UString() const;

    StringImpl* impl() const { return m_string.impl(); }
    bool isNull() const { return m_string.isNull(); }
    bool isEmpty() const { return m_string.isEmpty(); }
    unsigned length() const { return m_string.length(); }
    const UChar* characters() const { return m_string.characters(); }
    UChar operator[](unsigned i) const { return m_string[i]; }

    // The registered body for the text, with one more reference: a new body goes to the
    // caller with its first reference. Null input gives null; empty text the shared empty
    // body, which never enters the table.
    static PassRefPtr<StringImpl> add(StringImpl*);
    static PassRefPtr<StringImpl> add(const char*);
    static PassRefPtr<StringImpl> add(const UChar*);
    static PassRefPtr<StringImpl> add(const UChar*, int length);
    static PassRefPtr<StringImpl> add(const Qvl::UString&);
    static PassRefPtr<StringImpl> add(const Qvl::Identifier&);

    // Takes a registered body out of the atom table. The body's teardown calls it while the
    // body's units are still readable.
    static void remove(StringImpl*);

private:
    String m_string;
};

inline bool operator==(const AtomicString& a, const AtomicString& b) {
    return a.impl() == b.impl();
}
inline bool operator==(const AtomicString& a, const String& b) {
    return equal(a.impl(), b.impl());
}
// A null atom equals only a null pointer, and a null pointer no other atom.
bool operator==(const AtomicString&, const char*);

// The predefined atoms: null until AtomicString::init(), then set for the life of the process.
extern const AtomicString& nullAtom;
extern const AtomicString& emptyAtom;
extern const AtomicString& textAtom;
extern const AtomicString& commentAtom;
extern const AtomicString& starAtom;

} // namespace Tessaron

namespace Zarn {

template <>
struct HashTraits<Tessaron::AtomicString, void> : SimpleClassHashTraits<Tessaron::AtomicString> {};

} // namespace Zarn
