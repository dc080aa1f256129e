#pragma once
// Stand-in: the string handle and the operations the units call, over the shared body.
// String: one pointer to a shared StringImpl body; a null pointer is the null string. Copies
// share the body, and every "changing" operation swaps in a new body, so a body seen through
// one String never changes under another.

#include "core/platform/text/StringImpl.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace Qvl {
class Identifier;
class UString;
} // namespace Qvl

namespace Tessaron {

class CString;

class String {
public:
    String() = default;
    String(const UChar*, unsigned length);
    // Units up to the first 0 unit.
    explicit String(const UChar*);
    // One unit per byte, with the byte's value 0-255 (not UTF-8: see fromUTF8).
    String(const char*);
    String(const char*, unsigned length);
    String(StringImpl* impl) : m_impl(impl) {}
    String(PassRefPtr<StringImpl> impl) : m_impl(impl) {}
    String(const RefPtr<StringImpl>& impl) : m_impl(impl) {}
    String(const Qvl::UString&);
    String(const Qvl::Identifier&);

    operator Qvl::UString() const;

    // The deleted-slot marker of hash tables keyed by strings.
    String(Zarn::HashTableDeletedValueType) : m_impl(Zarn::HashTableDeletedValue) {}
    bool isHashTableDeletedValue() const { return m_impl.isHashTableDeletedValue(); }

    // Takes over the vector's buffer without copying.
    template <size_t inlineCapacity> static String adopt(Zarn::Vector<UChar, inlineCapacity>& v) {
        return StringImpl::adopt(v);
    }

    bool isNull() const { return !m_impl; }
    bool isEmpty() const { return !m_impl || !m_impl->length(); }
    unsigned length() const { return m_impl ? m_impl->length() : 0; }
    // Null for the null string.
    const UChar* characters() const { return m_impl ? m_impl->characters() : nullptr; }
    UChar operator[](unsigned i) const { return m_impl ? (*m_impl)[i] : 0; }
    StringImpl* impl() const { return m_impl.get(); }

    // Decimal forms; doubles print the shortest text that reads back to the same value.
    static String number(int);
    static String number(unsigned);
    static String number(long);
    static String number(unsigned long);
    static String number(long long);
    static String number(unsigned long long);
    static String number(double);
    // printf formatting; each byte of the result becomes one unit.
    static String format(const char*, ...) __attribute__((format(printf, 1, 2)));

    int find(UChar c, int start = 0) const { return m_impl ? m_impl->find(c, start) : -1; }
    int find(const char* pattern, int start = 0, bool caseSensitive = true) const {
        return m_impl ? m_impl->find(pattern, start, caseSensitive) : -1;
    }
    int find(const String& pattern, int start = 0, bool caseSensitive = true) const {
        return m_impl ? m_impl->find(pattern.impl(), start, caseSensitive) : -1;
    }
    int reverseFind(UChar c, int start = -1) const {
        return m_impl ? m_impl->reverseFind(c, start) : -1;
    }
    int reverseFind(const String& pattern, int start = -1, bool caseSensitive = true) const {
        return m_impl ? m_impl->reverseFind(pattern.impl(), start, caseSensitive) : -1;
    }
    bool contains(UChar c) const { return find(c) != -1; }
    bool contains(const char* pattern, bool caseSensitive = true) const {
        return find(pattern, 0, caseSensitive) != -1;
    }
    bool contains(const String& pattern, bool caseSensitive = true) const {
        return find(pattern, 0, caseSensitive) != -1;
    }
    bool startsWith(const String& prefix, bool caseSensitive = true) const {
        return m_impl ? m_impl->startsWith(prefix.impl(), caseSensitive) : prefix.isEmpty();
    }
    bool endsWith(const String& suffix, bool caseSensitive = true) const {
        return m_impl ? m_impl->endsWith(suffix.impl(), caseSensitive) : suffix.isEmpty();
    }

    void append(const String&);
    void append(char);
    void append(UChar);
    void append(const UChar*, unsigned length);
    void insert(const String&, unsigned position);
    void insert(const UChar*, unsigned length, unsigned position);

    // Replacing with an empty pattern changes nothing.
    String& replace(UChar pattern, UChar replacement);
    String& replace(UChar pattern, const String& replacement);
    String& replace(const String& pattern, const String& replacement);
    String& replace(unsigned position, unsigned length, const String& replacement);

    void truncate(unsigned length);
    void remove(unsigned position, int length = 1);

    String substring(unsigned position, unsigned length = 0xFFFFFFFFU) const;
    String left(unsigned length) const { return substring(0, length); }
    String right(unsigned length) const {
        return length < this->length() ? substring(this->length() - length, length) : *this;
    }

    String lower() const;
    String upper() const;
    String foldCase() const;
    String stripWhiteSpace() const;
    String simplifyWhiteSpace() const;
    bool containsOnlyWhitespace() const { return !m_impl || m_impl->containsOnlyWhitespace(); }

    // Splitting on an empty separator gives the whole text as one piece.
    void split(const String& separator, bool allowEmptyEntries, Zarn::Vector<String>&) const;
    void split(const String& separator, Zarn::Vector<String>& result) const {
        split(separator, false, result);
    }
    void split(UChar separator, bool allowEmptyEntries, Zarn::Vector<String>&) const;
    void split(UChar separator, Zarn::Vector<String>& result) const {
        split(separator, false, result);
    }

    // Numbers read as StringImpl reads them (integers end at the first other unit, doubles
    // are ok only when nothing follows); the null string is no number.
    int toInt(bool* ok = nullptr) const;
    unsigned toUInt(bool* ok = nullptr) const;
    int64_t toInt64(bool* ok = nullptr) const;
    uint64_t toUInt64(bool* ok = nullptr) const;
    double toDouble(bool* ok = nullptr) const;
    float toFloat(bool* ok = nullptr) const;

    // A deep copy with a body of its own, also for empty text, so it may go to another thread.
    String copy() const;

    // Strict UTF-8: invalid input (bad or overlong sequences, encoded surrogates, values past
    // U+10FFFF, a truncated end) gives the null string; a null pointer too.
    static String fromUTF8(const char*, size_t length);
    static String fromUTF8(const char*);

    // UTF-8 bytes; a surrogate without its partner becomes U+FFFD.
    CString utf8() const;
    // One byte per unit; units past U+00FF become '?'.
    CString latin1() const;

private:
    RefPtr<StringImpl> m_impl;
};

String operator+(const String&, const String&);
String operator+(const String&, const char*);
String operator+(const char*, const String&);

inline bool equal(const String& a, const String& b) {
    return equal(a.impl(), b.impl());
}
inline bool equalIgnoringCase(const String& a, const String& b) {
    return equalIgnoringCase(a.impl(), b.impl());
}
inline bool equalIgnoringCase(const String& a, const char* b) {
    return equalIgnoringCase(a.impl(), b);
}
inline int codePointCompare(const String& a, const String& b) {
    return codePointCompare(a.impl(), b.impl());
}

inline bool operator==(const String& a, const String& b) {
    return equal(a.impl(), b.impl());
}
inline bool operator==(const String& a, const char* b) {
    return equal(a.impl(), b);
}
inline bool operator<(const String& a, const String& b) {
    return codePointCompare(a, b) < 0;
}

} // namespace Tessaron
