#pragma once
// Stand-in: the string hash and the case-folding hash the tables use; kept whole.
// Hash functions for string keys. StringHash is the engine's one string hash, cached in each
// body; CaseFoldingHash hashes the case-folded text, for keys that compare ignoring case
// (header names). Both hash a body the way they compare it, so equal keys hash alike.

#include "core/platform/text/String.h"
#include "core/platform/text/StringImpl.h"
#include "zarn/HashTraits.h"

namespace Tessaron {

struct StringHash {
    static unsigned hash(StringImpl* key) { return key->hash(); }
    static unsigned hash(const RefPtr<StringImpl>& key) { return key->hash(); }
    static unsigned hash(const String& key) { return key.impl()->hash(); }

    static bool equal(const StringImpl* a, const StringImpl* b) { return Tessaron::equal(a, b); }
    static bool equal(const RefPtr<StringImpl>& a, const RefPtr<StringImpl>& b) {
        return Tessaron::equal(a.get(), b.get());
    }
    static bool equal(const String& a, const String& b) {
        return Tessaron::equal(a.impl(), b.impl());
    }

    static const bool safeToCompareToEmptyOrDeleted = false;
};

struct CaseFoldingHash {
    // Simple case folding by code point, the same folding equalIgnoringCase compares with.
    static unsigned hash(const UChar*, unsigned length);
    static unsigned hash(const char*, unsigned length);
    static unsigned hash(const StringImpl* key) { return hash(key->characters(), key->length()); }
    static unsigned hash(const RefPtr<StringImpl>& key) { return hash(key.get()); }
    static unsigned hash(const String& key) { return hash(key.impl()); }

    static bool equal(const StringImpl* a, const StringImpl* b) { return equalIgnoringCase(a, b); }
    static bool equal(const RefPtr<StringImpl>& a, const RefPtr<StringImpl>& b) {
        return equalIgnoringCase(a.get(), b.get());
    }
    static bool equal(const String& a, const String& b) {
        return equalIgnoringCase(a.impl(), b.impl());
    }

    static const bool safeToCompareToEmptyOrDeleted = false;
};

} // namespace Tessaron

namespace Zarn {

template <> struct DefaultHash<Tessaron::String, void> { using Hash = Tessaron::StringHash; };

template <> struct DefaultHash<Tessaron::StringImpl*, void> { using Hash = Tessaron::StringHash; };

template <> struct DefaultHash<RefPtr<Tessaron::StringImpl>, void> {
    using Hash = Tessaron::StringHash;
};

template <> struct HashTraits<Tessaron::String, void> : SimpleClassHashTraits<Tessaron::String> {};

} // namespace Zarn
