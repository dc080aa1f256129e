#include "platform/text/AtomicString.h"

#include "core/platform/text/StringHash.h"
#include "platform/ThreadGlobalData.h"
#include "qvl/Identifier.h"
#include "qvl/UString.h"
#include "zarn/HashSet.h"
#include "zarn/StringHashFunctions.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tessaron {

namespace {

// Constant-initialised null atoms; init() sets them once.
constinit AtomicString s_nullAtom;
constinit AtomicString s_emptyAtom;
constinit AtomicString s_textAtom;
constinit AtomicString s_commentAtom;
constinit AtomicString s_starAtom;

// The table lives as long as the process, so it is fetched from the thread-global data once.
AtomicStringTable& atomTable() {
    static AtomicStringTable* table;
    if (!table) [[unlikely]]
        table = &threadGlobalData().atomicStringTable();
    return *table;
}

// A new body for text that is not in the table yet: registered, carrying the hash it was
// found by, and owned by the caller that asked for it (the table counts no reference).
template <typename Char>
void registerNewBody(StringImpl*& slot, const Char* characters, unsigned length, unsigned hash) {
    slot = StringImpl::createWithHash(characters, length, hash).releaseRef();
    slot->setIsAtomic(true);
}

// Text looked up without making a body: UTF-16 units, or bytes standing for one unit each,
// with the string hash. Script strings and identifiers bring their cached hash; for the other
// forms it is computed from the text.
template <typename Char> struct HashAndCharacters {
    unsigned hash;
    const Char* characters;
    unsigned length;
};

template <typename Char> HashAndCharacters<Char> hashedText(const Char* characters, size_t length) {
    return {StringHasher::computeHash(characters, length), characters,
            static_cast<unsigned>(length)};
}

// Whether sixteen bytes are equal: one vector comparison where the host has them.
inline bool sixteenEqual(const unsigned char* x, const unsigned char* y) {
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(a, b)) == 0xFFFF;
#else
    return !std::memcmp(x, y, 16);
#endif
}

// Whether two runs of units are equal, sixteen bytes at a time and the last sixteen (or eight,
// four, two) read where they end, so that no byte past either run is read. Inline rather than
// a call to memcmp, whose setup for long runs cost about as much as a short text's whole
// comparison.
inline bool unitsEqual(const UChar* a, const UChar* b, unsigned length) {
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    const size_t bytes = size_t(length) * sizeof(UChar);
    if (bytes >= 16) {
        for (size_t at = 0; at + 16 < bytes; at += 16) {
            if (!sixteenEqual(x + at, y + at))
                return false;
        }
        return sixteenEqual(x + bytes - 16, y + bytes - 16);
    }
    if (bytes >= 8)
        return !std::memcmp(x, y, 8) && !std::memcmp(x + bytes - 8, y + bytes - 8, 8);
    if (bytes >= 4)
        return !std::memcmp(x, y, 4) && !std::memcmp(x + bytes - 4, y + bytes - 4, 4);
    return !bytes || !std::memcmp(x, y, 2);
}

// The stored hash first: a slot whose body hashed differently is passed without reading its
// units. (Every registered body has its hash; one without would be compared in full.)
inline bool mayEqual(StringImpl* body, unsigned hash, unsigned length) {
    const unsigned stored = body->existingHash();
    return (stored == hash || !stored) && body->length() == length;
}

inline bool bodyEquals(StringImpl* body, unsigned hash, const UChar* characters, unsigned length) {
    return mayEqual(body, hash, length) && unitsEqual(body->characters(), characters, length);
}

// The byte string ends right after the body's last unit.
inline bool bodyEquals(StringImpl* body, unsigned hash, const char* characters, unsigned length) {
    return mayEqual(body, hash, length) && Tessaron::equal(body, characters);
}

template <typename Char> struct HashAndCharactersTranslator {
    static unsigned hash(const HashAndCharacters<Char>& key) { return key.hash; }
    static bool equal(StringImpl* body, const HashAndCharacters<Char>& key) {
        return bodyEquals(body, key.hash, key.characters, key.length);
    }
    static void translate(StringImpl*& slot, const HashAndCharacters<Char>& key, unsigned hash) {
        registerNewBody(slot, key.characters, key.length, hash);
    }
};

// The body the table holds for the key, with one more reference, or a new registered body
// whose first reference goes to the caller.
template <typename Char> PassRefPtr<StringImpl> addTranslated(const HashAndCharacters<Char>& key) {
    AtomicStringTable& table = atomTable();
    auto result =
        table.template add<HashAndCharacters<Char>, HashAndCharactersTranslator<Char>>(key);
    if (result.first == table.end())
        return nullptr;
    StringImpl* body = *result.first;
    return result.second ? adoptRef(body) : PassRefPtr<StringImpl>(body);
}

StringImpl* findTranslated(const HashAndCharacters<UChar>& key) {
    AtomicStringTable& table = atomTable();
    auto it =
        table.template find<HashAndCharacters<UChar>, HashAndCharactersTranslator<UChar>>(key);
    return it == table.end() ? nullptr : *it;
}

// Finds a body by its own pointer: removal must take out exactly the registered body.
struct BodyIdentityTranslator {
    static unsigned hash(StringImpl* body) { return body->hash(); }
    static bool equal(StringImpl* stored, StringImpl* body) { return stored == body; }
};

// The key of a script string or identifier; length 0 is handled by the callers.
HashAndCharacters<UChar> scriptKey(const Qvl::UString& string, unsigned hash) {
    return {hash, string.data(), static_cast<unsigned>(string.size())};
}

// An identifier always carries its hash; should one ever lack it, the table still needs the
// real hash, or equal texts would end up in different slots.
HashAndCharacters<UChar> identifierKey(const Qvl::Identifier& identifier) {
    unsigned hash = identifier.hash();
    if (!hash)
        hash = Qvl::UString::Rep::computeHash(identifier.data(), identifier.size());
    return scriptKey(identifier.ustring(), hash);
}

} // namespace

const AtomicString& nullAtom = s_nullAtom;
const AtomicString& emptyAtom = s_emptyAtom;
const AtomicString& textAtom = s_textAtom;
const AtomicString& commentAtom = s_commentAtom;
const AtomicString& starAtom = s_starAtom;

void AtomicString::init() {
    static bool initialized;
    if (initialized)
        return;
    initialized = true;
    s_nullAtom = AtomicString();
    s_emptyAtom = AtomicString("");
    s_textAtom = AtomicString("#text");
    s_commentAtom = AtomicString("#comment");
    s_starAtom = AtomicString("*");
}

PassRefPtr<StringImpl> AtomicString::add(StringImpl* body) {
    if (!body || body->isAtomic())
        return body;
    if (!body->length())
        return StringImpl::empty();
    auto result = atomTable().add(body);
    if (result.second)
        body->setIsAtomic(true);
    return *result.first;
}

PassRefPtr<StringImpl> AtomicString::add(const char* text) {
    if (!text)
        return nullptr;
    size_t length = std::strlen(text);
    if (!length)
        return StringImpl::empty();
    if (length > StringImpl::maxLength)
        return nullptr;
    return addTranslated(hashedText(text, length));
}

PassRefPtr<StringImpl> AtomicString::add(const UChar* units) {
    if (!units)
        return nullptr;
    size_t length = 0;
    while (units[length])
        ++length;
    if (!length)
        return StringImpl::empty();
    if (length > StringImpl::maxLength)
        return nullptr;
    return addTranslated(hashedText(units, length));
}

[[gnu::flatten]] PassRefPtr<StringImpl> AtomicString::add(const UChar* units, int length) {
    if (!units || length < 0)
        return nullptr;
    if (!length)
        return StringImpl::empty();
    return addTranslated(hashedText(units, length));
}

PassRefPtr<StringImpl> AtomicString::add(const Qvl::UString& string) {
    if (string.isNull())
        return nullptr;
    if (!string.size())
        return StringImpl::empty();
    // A hash computed here is kept by the script string too.
    Qvl::UString::Rep* rep = string.rep();
    unsigned hash = rep->existingHash();
    if (!hash) {
        hash = Qvl::UString::Rep::computeHash(rep->data(), rep->size());
        rep->setHash(hash);
    }
    return addTranslated(scriptKey(string, hash));
}

PassRefPtr<StringImpl> AtomicString::add(const Qvl::Identifier& identifier) {
    if (identifier.isNull())
        return nullptr;
    if (!identifier.size())
        return StringImpl::empty();
    return addTranslated(identifierKey(identifier));
}

StringImpl* AtomicString::find(const Qvl::Identifier& identifier) {
    if (identifier.isNull())
        return nullptr;
    if (!identifier.size())
        return StringImpl::empty();
    return findTranslated(identifierKey(identifier));
}

void AtomicString::remove(StringImpl* body) {
    AtomicStringTable& table = atomTable();
    table.remove(table.find<StringImpl*, BodyIdentityTranslator>(body));
}

AtomicString::operator Qvl::UString() const {
    return m_string;
}

bool operator==(const AtomicString& atom, const char* text) {
    StringImpl* body = atom.impl();
    bool noCharacters = !body || !body->characters();
    if (noCharacters || !text)
        return noCharacters && !text;
    return equal(body, text);
}

} // namespace Tessaron
