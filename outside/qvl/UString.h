#pragma once
// Stand-in: the script engine's counted UTF-16 string, substrings sharing storage.
// A Rep either owns its buffer (a base string) or views a range of a base string at an offset.
// Each Rep caches the engine-wide string hash, 0 meaning not computed yet.

#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"
#include "zarn/StringHashFunctions.h"

#include <cstddef>
#include <cstdint>

namespace Qvl {

typedef unsigned short UChar;

class IdentifierTable;

class UString {
public:
    class Rep {
    public:
        // Longest text, in units: the limit of a vector of units (2^32 - 1 bytes).
        static constexpr int maxLength = 0x7FFFFFFF;

        // A new base string with a copy of the units; null past maxLength.
        static PassRefPtr<Rep> create(const UChar*, int length);
        // A new base string whose units the caller fills; null past maxLength.
        static PassRefPtr<Rep> createUninitialized(int length, UChar*& data);
        // A view of length units of base's text from offset on (offsets relative to base's
        // own text); the view keeps the underlying base string alive.
        static PassRefPtr<Rep> create(PassRefPtr<Rep> base, int offset, int length);

        // The null script string: no units, length 0. It is never freed.
        static Rep nullBaseString;
        // The empty script string. It is never freed.
        static Rep emptyBaseString;

        static unsigned computeHash(const UChar* data, int length) {
            return Zarn::StringHasher::computeHash(data, static_cast<size_t>(length));
        }
        static unsigned computeHash(const char* data, int length) {
            return Zarn::StringHasher::computeHash(data, static_cast<size_t>(length));
        }
        static unsigned computeHash(const char*);

        const UChar* data() const {
            const UChar* buffer = m_baseString ? m_baseString->m_buffer : m_buffer;
            return buffer ? buffer + m_offset : nullptr;
        }
        int size() const { return m_length; }
        int offset() const { return m_offset; }
        // The base string whose buffer holds the units (this Rep when it is a base string).
        const Rep* baseString() const { return m_baseString ? m_baseString : this; }

        unsigned hash() const {
            if (!m_hash)
                m_hash = computeHash(data(), m_length);
            return m_hash;
        }
        // 0 while no hash has been computed; callers that compute one store it back.
        unsigned existingHash() const { return m_hash; }
        void setHash(unsigned hash) const { m_hash = hash; }

        // Identifiers belong to the table that interned them and leave it when they die.
        bool isIdentifier() const { return m_identifierTable; }
        IdentifierTable* identifierTable() const { return m_identifierTable; }
        void setIdentifierTable(IdentifierTable* table) { m_identifierTable = table; }

        void ref() { ++m_refCount; }
        void deref() {
            if (m_refCount == 1 && !m_isStatic)
                destroy();
            else
                --m_refCount;
        }
        int refCount() const { return m_refCount; }

        // Every Rep that is not a static one comes from the engine allocator.
        static void* operator new(size_t size) { return Zarn::fastMalloc(size); }
        static void operator delete(void* p) { Zarn::fastFree(p); }

    private:
        constexpr Rep(UChar* buffer, int length, bool isStatic, unsigned hash)
            : m_length(length), m_buffer(buffer), m_hash(hash), m_isStatic(isStatic) {}
        Rep(Rep* base, int offset, int length);
        // Trivial, so the two static Reps need no code at start-up or exit; destroy() releases
        // what a Rep holds.
        ~Rep() = default;
        Rep(const Rep&) = delete;
        Rep& operator=(const Rep&) = delete;

        void destroy();

        int m_refCount = 1;
        int m_length;
        int m_offset = 0;
        // Set for a view; the view holds one reference to it. Always a base string itself.
        Rep* m_baseString = nullptr;
        // Owned units of a base string (null for a view and for the null string).
        UChar* m_buffer;
        mutable unsigned m_hash;
        IdentifierTable* m_identifierTable = nullptr;
        bool m_isStatic;
    };

    // The null string.
    UString();
    UString(const char*);
    UString(const UChar*, int length);
    UString(PassRefPtr<Rep> rep) : m_rep(rep) {}
    UString(Rep* rep) : m_rep(rep) {}

    static UString null() { return UString(); }

    bool isNull() const { return m_rep.get() == &Rep::nullBaseString; }
    bool isEmpty() const { return !m_rep->size(); }
    int size() const { return m_rep->size(); }
    const UChar* data() const { return m_rep->data(); }
    Rep* rep() const { return m_rep.get(); }

    // A view sharing this string's units; positions are clamped to the text.
    UString substr(int position, int length = 0x7FFFFFFF) const;

private:
    RefPtr<Rep> m_rep;
};

bool operator==(const UString&, const UString&);
inline bool operator==(const UString& a, const char* b) {
    return a == UString(b);
}

} // namespace Qvl
