/*
 * Interns script names so that a text has one Rep in its table and names can be compared by
 * pointer. The Identifier::add overloads settle null, empty and already interned input, then hand
 * the rest to the global data's table. Raw characters are looked up through a translator, so a Rep
 * is built only when the text is new. The set holds bare pointers, so a Rep carries a pointer back
 * to its table, which the table's destructor resets.
 */
#include "qvl/Identifier.h"

#include "qvl/ExecState.h"
#include "zarn/HashSet.h"

#include <cstring>
#include <type_traits>

namespace Qvl {

namespace {

// Reps in the table hash by their text and compare by it, so each text is present once.
struct IdentifierRepHash {
    static unsigned hash(UString::Rep* rep) { return rep->hash(); }
    static bool equal(UString::Rep* a, UString::Rep* b) {
        return a == b || (a->size() == b->size() &&
                          !std::memcmp(a->data(), b->data(), size_t(a->size()) * sizeof(UChar)));
    }
};

// A lookup key over raw characters; the table travels with it because translate must store it in a
// new Rep.
template <typename CharType> struct Characters {
    const CharType* data;
    int length;
    IdentifierTable* table;
};

template <typename CharType> struct CharactersTranslator {
    // Has to give the same hash as a stored Rep of equal text, or the lookup would miss it and
    // intern the text twice.
    static unsigned hash(const Characters<CharType>& key) {
        return UString::Rep::computeHash(key.data, key.length);
    }
    static bool equal(UString::Rep* stored, const Characters<CharType>& key) {
        if (stored->size() != key.length)
            return false;
        const UChar* units = stored->data();
        for (int i = 0; i < key.length; ++i) {
            // Going through the unsigned type prevents sign extension: where char is signed, byte
            // 0xE9 would otherwise widen to 0xFFE9 instead of 0x00E9.
            if (units[i] !=
                static_cast<UChar>(static_cast<std::make_unsigned_t<CharType>>(key.data[i])))
                return false;
        }
        return true;
    }
    // The new Rep's first reference goes to the caller of add; the table keeps none.
    static void translate(UString::Rep*& slot, const Characters<CharType>& key, unsigned hash) {
        UChar* units;
        UString::Rep* rep = UString::Rep::createUninitialized(key.length, units).leakRef();
        for (int i = 0; i < key.length; ++i)
            units[i] = static_cast<std::make_unsigned_t<CharType>>(key.data[i]);
        // Identifier::hash() reads the stored hash without computing it, so it must be set before
        // the Rep is handed out.
        rep->setHash(hash);
        rep->setIdentifierTable(key.table);
        slot = rep;
    }
};

} // namespace

struct IdentifierTable::Set {
    Zarn::HashSet<UString::Rep*, IdentifierRepHash> reps;

    static void* operator new(size_t size) { return Zarn::fastMalloc(size); }
    static void operator delete(void* p) { Zarn::fastFree(p); }
};

IdentifierTable::IdentifierTable() : m_set(new Set) {}

IdentifierTable::~IdentifierTable() {
    for (UString::Rep* rep : m_set->reps)
        rep->setIdentifierTable(nullptr);
    delete m_set;
}

unsigned IdentifierTable::size() const {
    return m_set->reps.size();
}

template <typename CharType>
static PassRefPtr<UString::Rep> addCharacters(IdentifierTable* table,
                                              Zarn::HashSet<UString::Rep*, IdentifierRepHash>& set,
                                              const CharType* data, int length) {
    Characters<CharType> key = {data, length, table};
    auto result = set.template add<Characters<CharType>, CharactersTranslator<CharType>>(key);
    // True when the text was new. That Rep already carries its creation reference, so it is
    // adopted; taking another would leak it. An existing Rep belongs to other holders, so the
    // plain return below takes a reference of its own for the caller.
    if (result.second)
        return adoptRef(*result.first);
    return *result.first;
}

PassRefPtr<UString::Rep> IdentifierTable::add(const char* text, int length) {
    return addCharacters(this, m_set->reps, text, length);
}

PassRefPtr<UString::Rep> IdentifierTable::add(const UChar* units, int length) {
    return addCharacters(this, m_set->reps, units, length);
}

// When the text is new, the caller's own Rep becomes the shared one; otherwise the Rep interned
// earlier is returned and the argument stays outside the table.
PassRefPtr<UString::Rep> IdentifierTable::add(UString::Rep* rep) {
    auto result = m_set->reps.add(rep);
    if (result.second) {
        // Called for its effect: the hash stays stored in the Rep for later reads.
        rep->hash();
        rep->setIdentifierTable(this);
    }
    return *result.first;
}

void IdentifierTable::remove(UString::Rep* rep) {
    // The entry is found through the Rep's hash, so the Rep must still be intact at this point.
    m_set->reps.remove(rep);
}

PassRefPtr<UString::Rep> Identifier::add(JSGlobalData* globalData, const char* text) {
    if (!text)
        return &UString::Rep::nullBaseString;
    size_t length = std::strlen(text);
    if (!length)
        return &UString::Rep::emptyBaseString;
    // Text too long for a Rep becomes the null string and never reaches the narrowing cast below.
    if (length > size_t(UString::Rep::maxLength))
        return &UString::Rep::nullBaseString;
    return globalData->identifierTable()->add(text, static_cast<int>(length));
}

PassRefPtr<UString::Rep> Identifier::add(JSGlobalData* globalData, const UChar* units, int length) {
    // Tested before the zero length, so null units with length 0 give the null string, not the
    // empty one.
    if (!units || length < 0)
        return &UString::Rep::nullBaseString;
    if (!length)
        return &UString::Rep::emptyBaseString;
    return globalData->identifierTable()->add(units, length);
}

PassRefPtr<UString::Rep> Identifier::add(JSGlobalData* globalData, UString::Rep* rep) {
    if (!rep)
        return &UString::Rep::nullBaseString;
    // The two static strings are identifiers as they are; their hash is built in.
    if (rep == &UString::Rep::nullBaseString || rep->isIdentifier())
        return rep;
    // Another empty Rep is replaced by the shared one, so that empty names also match by pointer.
    if (!rep->size())
        return &UString::Rep::emptyBaseString;
    return globalData->identifierTable()->add(rep);
}

PassRefPtr<UString::Rep> Identifier::add(ExecState* exec, const char* text) {
    return add(&exec->globalData(), text);
}

PassRefPtr<UString::Rep> Identifier::add(ExecState* exec, const UChar* units, int length) {
    return add(&exec->globalData(), units, length);
}

PassRefPtr<UString::Rep> Identifier::add(ExecState* exec, UString::Rep* rep) {
    return add(&exec->globalData(), rep);
}

} // namespace Qvl
