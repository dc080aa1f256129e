#pragma once
// Stand-in: the shared string body and the text operations the handle calls on it.
// The shared, immutable body behind String and AtomicString: a plain reference count, the
// length, a pointer to the UTF-16 units, the cached hash and a flag byte. Bodies are never
// changed once made (except for the cached hash and the registered flag), so every operation
// that "changes" text hands back a body, often this one when nothing had to change.

#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/StringHashFunctions.h"
#include "zarn/Vector.h"

#include <cstddef>
#include <cstdint>

namespace Tessaron {

typedef unsigned short UChar;
typedef int32_t UChar32;

// ASCII whitespace (space, tab, line feed, vertical tab, form feed, carriage return) and, beyond
// ASCII, every character whose bidirectional class is white space.
bool isSpaceOrNewline(UChar);

class StringImpl : public Zarn::RefCounted<StringImpl> {
public:
    // Longest body, in units: the same limit as a vector of units (2^32 - 1 bytes). Requests
    // past it fail with a null result instead of wrapping a size.
    static constexpr unsigned maxLength = 0x7FFFFFFFU;

    // Makes a body holding nothing. Only the holder of the one shared empty body and
    // String::copy (whose result must share nothing) call it; everyone else uses empty().
    StringImpl();
    ~StringImpl();

    static PassRefPtr<StringImpl> create(const UChar*, unsigned length);
    // One unit per byte, with the byte's value 0-255.
    static PassRefPtr<StringImpl> create(const char*, unsigned length);
    static PassRefPtr<StringImpl> create(const char*);
    // For the atom table's translators, which already know the hash of the text.
    static PassRefPtr<StringImpl> createWithHash(const UChar*, unsigned length, unsigned hash);
    static PassRefPtr<StringImpl> createWithHash(const char*, unsigned length, unsigned hash);
    // Hands out the units of a new body for the caller to fill before anyone else sees it.
    // Length 0 gives the shared empty body (data is then null); past maxLength, null and null.
    static PassRefPtr<StringImpl> createUninitialized(unsigned length, UChar*& data);
    // Takes over the vector's buffer without copying; the vector is left empty.
    template <size_t inlineCapacity>
    static PassRefPtr<StringImpl> adopt(Zarn::Vector<UChar, inlineCapacity>& vector) {
        size_t size = vector.size();
        if (!size)
            return empty();
        if (size > maxLength)
            return nullptr;
        return adoptBuffer(vector.releaseBuffer(), static_cast<unsigned>(size));
    }

    // The one shared empty body.
    static StringImpl* empty();

    unsigned length() const { return m_length; }
    const UChar* characters() const { return m_data; }
    UChar operator[](unsigned i) const { return i < m_length ? m_data[i] : 0; }

    unsigned hash() const {
        if (!m_hash)
            m_hash = computeHash(m_data, m_length);
        return m_hash;
    }
    // 0 while no hash has been computed.
    unsigned existingHash() const { return m_hash; }
    static unsigned computeHash(const UChar* data, unsigned length) {
        return Zarn::StringHasher::computeHash(data, length);
    }
    static unsigned computeHash(const char* data, unsigned length) {
        return Zarn::StringHasher::computeHash(data, length);
    }

    // Set by the atom table when it registers this body; the teardown then leaves the table.
    bool isAtomic() const { return m_flags & registeredFlag; }
    void setIsAtomic(bool atomic) {
        m_flags = atomic ? (m_flags | registeredFlag) : (m_flags & ~registeredFlag);
    }

    // Searching. Start positions past the end find nothing; negative ones start at 0.
    int find(UChar, int start = 0) const;
    int find(const char*, int start = 0, bool caseSensitive = true) const;
    int find(const StringImpl*, int start = 0, bool caseSensitive = true) const;
    // Searching backwards from start (-1 or past the end: from the last possible position).
    int reverseFind(UChar, int start = -1) const;
    int reverseFind(const StringImpl*, int start = -1, bool caseSensitive = true) const;
    bool startsWith(const StringImpl*, bool caseSensitive = true) const;
    bool endsWith(const StringImpl*, bool caseSensitive = true) const;

    // Derived bodies. Each returns this (with one more reference) when the text is unchanged.
    PassRefPtr<StringImpl> substring(unsigned pos, unsigned length = 0xFFFFFFFFU);
    PassRefPtr<StringImpl> lower();
    PassRefPtr<StringImpl> upper();
    PassRefPtr<StringImpl> foldCase();
    PassRefPtr<StringImpl> stripWhiteSpace();
    PassRefPtr<StringImpl> simplifyWhiteSpace();
    PassRefPtr<StringImpl> replace(UChar pattern, UChar replacement);
    PassRefPtr<StringImpl> replace(UChar pattern, const StringImpl* replacement);
    PassRefPtr<StringImpl> replace(const StringImpl* pattern, const StringImpl* replacement);
    PassRefPtr<StringImpl> replace(unsigned position, unsigned lengthToReplace,
                                   const StringImpl* replacement);

    bool containsOnlyWhitespace() const;

    // Numbers. Integers: leading whitespace, a sign, then digits up to the first other unit;
    // ok is false (and the result 0) without digits or past the type's range. toDouble reads
    // the decimal number at the start like strtod: ok only when nothing follows it, though the
    // value read is returned either way.
    int toInt(bool* ok = nullptr) const;
    unsigned toUInt(bool* ok = nullptr) const;
    int64_t toInt64(bool* ok = nullptr) const;
    uint64_t toUInt64(bool* ok = nullptr) const;
    double toDouble(bool* ok = nullptr) const;
    float toFloat(bool* ok = nullptr) const;

    // Bodies come from the engine allocator; the units of a body usually share its block.
    static void* operator new(size_t size) { return Zarn::fastMalloc(size); }
    static void* operator new(size_t, void* where) { return where; }
    static void operator delete(void* p) { Zarn::fastFree(p); }
    static void operator delete(void*, void*) {}

private:
    enum : uint8_t {
        ownsBufferFlag = 1, // units in a separate fastMalloc block (adopted vector)
        registeredFlag = 2, // the body is in the atom table
    };

    StringImpl(const UChar* data, unsigned length, uint8_t flags)
        : m_length(length), m_data(data), m_hash(0), m_flags(flags) {}

    static PassRefPtr<StringImpl> adoptBuffer(UChar* buffer, unsigned length);
    template <typename Char>
    static PassRefPtr<StringImpl> createCopying(const Char*, unsigned length);
    template <typename Char>
    static PassRefPtr<StringImpl> createCopyingWithHash(const Char*, unsigned length,
                                                        unsigned hash);
    // A new body of the given length in one block with its units, count 1.
    static StringImpl* allocate(unsigned length, UChar*& data);

    // The reference count is the first field, from RefCounted.
    unsigned m_length;
    const UChar* m_data;
    mutable unsigned m_hash;
    uint8_t m_flags;
};

bool equal(const StringImpl*, const StringImpl*);
bool equal(const StringImpl*, const char*);
bool equal(const StringImpl*, const UChar*, unsigned length);
bool equalIgnoringCase(const StringImpl*, const StringImpl*);
bool equalIgnoringCase(const StringImpl*, const char*);
bool equalIgnoringCase(const UChar*, const UChar*, unsigned length);
// Compares by Unicode code point order (supplementary characters after all BMP characters);
// a null body sorts as the empty text.
int codePointCompare(const StringImpl*, const StringImpl*);

} // namespace Tessaron
