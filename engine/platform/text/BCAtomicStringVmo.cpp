#include "platform/text/AtomicString.h"

#include "core/platform/text/StringHash.h"
#include "platform/ThreadGlobalData.h"
#include "qvl/Identifier.h"
#include "qvl/UString.h"
#include "zarn/HashSet.h"
#include "zarn/StringHashFunctions.h"

#include <cstring>

namespace Tessaron {

namespace {

// Constant-initialised null atoms; init() sets them once.
constinit AtomicString s_nullAtom;
constinit AtomicString s_emptyAtom;
constinit AtomicString s_textAtom;
constinit AtomicString s_commentAtom;
constinit AtomicString s_starAtom;

AtomicStringTable& atomTable() {
    return threadGlobalData().atomicStringTable();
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

// Inline rather than through the general comparison: a hit compares a short text in full,
// and the extra call cost about as much as the comparison.
inline bool bodyEquals(StringImpl* body, const UChar* characters, unsigned length) {
    return body->length() == length &&
           (!length || !std::memcmp(body->characters(), characters, length * sizeof(UChar)));
}

// The byte string ends right after the body's last unit.
inline bool bodyEquals(StringImpl* body, const char* characters, unsigned length) {
    return body->length() == length && Tessaron::equal(body, characters);
}

template <typename Char> struct HashAndCharactersTranslator {
    static unsigned hash(const HashAndCharacters<Char>& key) { return key.hash; }
    static bool equal(StringImpl* body, const HashAndCharacters<Char>& key) {
        return bodyEquals(body, key.characters, key.length);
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

PassRefPtr<StringImpl> AtomicString::add(const UChar* units, int length) {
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
