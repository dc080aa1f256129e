/*
 * Implements the string handle over the shared body: a call typically checks for a null handle,
 * lets StringImpl do the work and stores or wraps the body that comes back. Null and empty are
 * kept apart, so a null source gives a null string while a non-null source of zero units gives an
 * empty one. Changing calls put another body in m_impl and leave the old one to the handles that
 * share it. A result that would be too long comes back as a null body, which makes the handle the
 * null string.
 */
#include "core/platform/text/String.h"

#include "core/platform/text/UTF8.h"
#include "platform/text/CString.h"
#include "qvl/Identifier.h"
#include "qvl/UString.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace Tessaron {

namespace {

// Needs a 0 unit to stop at, and leaves it out of the count.
unsigned unitCount(const UChar* characters) {
    unsigned length = 0;
    while (characters[length])
        ++length;
    return length;
}

// A new body holding a's units followed by b's; null when the sum is too long.
PassRefPtr<StringImpl> concatenate(const UChar* a, unsigned aLength, const UChar* b,
                                   unsigned bLength) {
    // Added in 64 bits, because two long lengths could wrap around in 32: 0x80000000 twice would
    // give 0.
    uint64_t length = uint64_t(aLength) + bLength;
    if (length > StringImpl::maxLength)
        return nullptr;
    UChar* data;
    RefPtr<StringImpl> body = StringImpl::createUninitialized(static_cast<unsigned>(length), data);
    // If both sides are empty, createUninitialized() leaves data null, so copies of zero units are
    // skipped.
    if (aLength)
        std::memcpy(data, a, size_t(aLength) * sizeof(UChar));
    if (bLength)
        std::memcpy(data + aLength, b, size_t(bLength) * sizeof(UChar));
    return body.release();
}

} // namespace

String::String(const UChar* characters, unsigned length) {
    if (characters)
        m_impl = StringImpl::create(characters, length);
}

String::String(const UChar* characters) {
    if (characters)
        m_impl = StringImpl::create(characters, unitCount(characters));
}

String::String(const char* characters) {
    if (characters)
        m_impl = StringImpl::create(characters);
}

String::String(const char* characters, unsigned length) {
    if (characters)
        m_impl = StringImpl::create(characters, length);
}

String::String(const Qvl::UString& string) {
    if (!string.isNull())
        m_impl = StringImpl::create(string.data(), static_cast<unsigned>(string.size()));
}

String::String(const Qvl::Identifier& identifier) : String(identifier.ustring()) {}

String::operator Qvl::UString() const {
    if (!m_impl)
        return Qvl::UString();
    return Qvl::UString(m_impl->characters(), static_cast<int>(m_impl->length()));
}

String String::number(int n) {
    return format("%d", n);
}
String String::number(unsigned n) {
    return format("%u", n);
}
String String::number(long n) {
    return format("%ld", n);
}
String String::number(unsigned long n) {
    return format("%lu", n);
}
String String::number(long long n) {
    return format("%lld", n);
}
String String::number(unsigned long long n) {
    return format("%llu", n);
}

String String::number(double n) {
    // Shortest round-trip form; the conversion never depends on the process locale.
    char buffer[32];
    // The longest shortest form of a double has 24 characters, as in -2.2250738585072014e-308, so
    // the buffer suffices.
    std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), n);
    // to_chars() writes no NUL, so the length has to come from where it stopped.
    return String(buffer, static_cast<unsigned>(result.ptr - buffer));
}

// The first pass formats into the stack buffer and measures the text at the same time; only longer
// text takes a second pass into a heap buffer. A formatting error gives the null string.
String String::format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    char stackBuffer[128];
    va_list measuring;
    // Formatting uses up the list it reads, so the first pass gets a copy and arguments stays
    // fresh for a second one.
    va_copy(measuring, arguments);
    int length = std::vsnprintf(stackBuffer, sizeof(stackBuffer), format, measuring);
    va_end(measuring);
    if (length < 0) {
        va_end(arguments);
        return String();
    }
    // The returned length leaves out the NUL: 127 bytes still fit in the buffer with it, 128 do
    // not.
    if (static_cast<size_t>(length) < sizeof(stackBuffer)) {
        va_end(arguments);
        return String(stackBuffer, static_cast<unsigned>(length));
    }
    char* buffer = static_cast<char*>(Zarn::fastMalloc(size_t(length) + 1));
    std::vsnprintf(buffer, size_t(length) + 1, format, arguments);
    va_end(arguments);
    String result(buffer, static_cast<unsigned>(length));
    Zarn::fastFree(buffer);
    return result;
}

// Onto a null or empty string the other body is shared instead of copied, so appending an empty
// string to a null one makes it empty. Appending null changes nothing.
void String::append(const String& other) {
    if (!other.m_impl)
        return;
    if (!m_impl || !m_impl->length()) {
        m_impl = other.m_impl;
        return;
    }
    append(other.characters(), other.length());
}

void String::append(char c) {
    // Goes through unsigned char so that byte 0xE9 becomes U+00E9 and not the sign-extended
    // U+FFE9.
    UChar unit = static_cast<unsigned char>(c);
    append(&unit, 1);
}

void String::append(UChar c) {
    append(&c, 1);
}

void String::append(const UChar* characters, unsigned length) {
    if (!characters)
        return;
    // Zero units from a non-null pointer still turn a null string into an empty one.
    if (!m_impl) {
        m_impl = StringImpl::create(characters, length);
        return;
    }
    if (!length)
        return;
    // The new body is complete before the assignment lets go of the old one, so characters may
    // point into this string's own units.
    m_impl = concatenate(m_impl->characters(), m_impl->length(), characters, length);
}

void String::insert(const String& string, unsigned position) {
    if (string.isEmpty()) {
        // Only a null string takes over the argument here: it becomes empty if that is empty and
        // stays null if that is null.
        if (isNull())
            m_impl = string.m_impl;
        return;
    }
    insert(string.characters(), string.length(), position);
}

void String::insert(const UChar* characters, unsigned length, unsigned position) {
    if (!characters || !length) {
        if (characters && !m_impl)
            m_impl = StringImpl::empty();
        return;
    }
    if (!m_impl) {
        m_impl = StringImpl::create(characters, length);
        return;
    }
    // An insertion is a replacement of zero units. The body clamps position, so one past the end
    // appends.
    RefPtr<StringImpl> inserted = StringImpl::create(characters, length);
    if (inserted)
        m_impl = m_impl->replace(position, 0, inserted.get());
    else
        m_impl = nullptr;
}

String& String::replace(UChar pattern, UChar replacement) {
    if (m_impl)
        m_impl = m_impl->replace(pattern, replacement);
    return *this;
}

// A null replacement leaves the text alone, while an empty one deletes each match.
String& String::replace(UChar pattern, const String& replacement) {
    if (m_impl)
        m_impl = m_impl->replace(pattern, replacement.impl());
    return *this;
}

String& String::replace(const String& pattern, const String& replacement) {
    if (m_impl)
        m_impl = m_impl->replace(pattern.impl(), replacement.impl());
    return *this;
}

// Unlike in the pattern forms, a null replacement counts as empty here and the range is removed.
String& String::replace(unsigned position, unsigned length, const String& replacement) {
    if (m_impl)
        m_impl = m_impl->replace(position, length, replacement.impl());
    return *this;
}

void String::truncate(unsigned length) {
    if (m_impl && length < m_impl->length())
        m_impl = m_impl->substring(0, length);
}

// A length of zero or less removes nothing. The body clamps the range, so removing 5 units at
// position 3 of a 4-unit text drops just the last one.
void String::remove(unsigned position, int length) {
    if (m_impl && length > 0)
        m_impl = m_impl->replace(position, static_cast<unsigned>(length), nullptr);
}

String String::substring(unsigned position, unsigned length) const {
    return m_impl ? String(m_impl->substring(position, length)) : String();
}

String String::lower() const {
    return m_impl ? String(m_impl->lower()) : String();
}
String String::upper() const {
    return m_impl ? String(m_impl->upper()) : String();
}
String String::foldCase() const {
    return m_impl ? String(m_impl->foldCase()) : String();
}

String String::stripWhiteSpace() const {
    return m_impl ? String(m_impl->stripWhiteSpace()) : String();
}

String String::simplifyWhiteSpace() const {
    return m_impl ? String(m_impl->simplifyWhiteSpace()) : String();
}

// Appends the stretch before each separator and then the rest after the last one. With empty
// entries allowed, "a,,b," split on "," gives "a", "", "b" and ""; without them it gives "a" and
// "b".
void String::split(const String& separator, bool allowEmptyEntries,
                   Zarn::Vector<String>& result) const {
    result.clear();
    // An empty separator would match at every position without moving forward.
    if (separator.isEmpty()) {
        if (allowEmptyEntries || !isEmpty())
            result.append(*this);
        return;
    }
    unsigned start = 0;
    int end;
    while ((end = find(separator, static_cast<int>(start))) != -1) {
        if (allowEmptyEntries || start != static_cast<unsigned>(end))
            result.append(substring(start, static_cast<unsigned>(end) - start));
        // Steps over the whole separator, so matches do not overlap: "aaa" split on "aa" has one
        // match and leaves "a" as the rest.
        start = static_cast<unsigned>(end) + separator.length();
    }
    if (allowEmptyEntries || start != length())
        result.append(substring(start));
}

// The same walk for a one-unit separator, which cannot be empty and so needs no guard. A null
// string gives one null entry if empty entries are allowed, otherwise none.
void String::split(UChar separator, bool allowEmptyEntries, Zarn::Vector<String>& result) const {
    result.clear();
    unsigned start = 0;
    int end;
    while ((end = find(separator, static_cast<int>(start))) != -1) {
        if (allowEmptyEntries || start != static_cast<unsigned>(end))
            result.append(substring(start, static_cast<unsigned>(end) - start));
        start = static_cast<unsigned>(end) + 1;
    }
    if (allowEmptyEntries || start != length())
        result.append(substring(start));
}

// The null string is no number.
template <typename T>
static T convertNumber(const StringImpl* impl, T (StringImpl::*convert)(bool*) const, bool* ok) {
    // The member pointer selects the parser, so the null check is written once for the six forms
    // below.
    if (impl)
        return (impl->*convert)(ok);
    if (ok)
        *ok = false;
    return 0;
}

int String::toInt(bool* ok) const {
    return convertNumber(impl(), &StringImpl::toInt, ok);
}
unsigned String::toUInt(bool* ok) const {
    return convertNumber(impl(), &StringImpl::toUInt, ok);
}
int64_t String::toInt64(bool* ok) const {
    return convertNumber(impl(), &StringImpl::toInt64, ok);
}
uint64_t String::toUInt64(bool* ok) const {
    return convertNumber(impl(), &StringImpl::toUInt64, ok);
}
double String::toDouble(bool* ok) const {
    return convertNumber(impl(), &StringImpl::toDouble, ok);
}
float String::toFloat(bool* ok) const {
    return convertNumber(impl(), &StringImpl::toFloat, ok);
}

String String::copy() const {
    if (!m_impl)
        return String();
    // Empty text too gets a body of its own rather than the shared empty one: a copy is what
    // a message hands to another thread, and bodies count their references without atomics.
    if (!m_impl->length())
        return adoptRef(new StringImpl);
    return String(StringImpl::create(m_impl->characters(), m_impl->length()));
}

// Takes two passes: the first checks the bytes and counts the units, the second decodes into a
// body of exactly that size.
String String::fromUTF8(const char* bytes, size_t length) {
    if (!bytes)
        return String();
    int64_t units = Unicode::utf16LengthOfUTF8(bytes, length);
    // A negative count means invalid input, as opposed to 0 for empty text.
    if (units < 0 || static_cast<uint64_t>(units) > StringImpl::maxLength)
        return String();
    UChar* data;
    RefPtr<StringImpl> body = StringImpl::createUninitialized(static_cast<unsigned>(units), data);
    if (units)
        Unicode::decodeUTF8(bytes, length, data);
    return String(body.release());
}

String String::fromUTF8(const char* bytes) {
    return bytes ? fromUTF8(bytes, std::strlen(bytes)) : String();
}

CString String::utf8() const {
    if (!m_impl)
        return CString();
    // Measured first, so that the bytes go straight into a buffer of the right size; U+00E9 needs
    // two bytes, U+20AC three.
    size_t length = Unicode::utf8LengthOfUTF16(m_impl->characters(), m_impl->length());
    // The byte buffer, with its NUL, is limited to 2^32 - 1 bytes like every vector.
    if (length >= 0xFFFFFFFFU)
        return CString();
    char* bytes;
    CString result = CString::newUninitialized(static_cast<unsigned>(length), bytes);
    Unicode::encodeUTF8(m_impl->characters(), m_impl->length(), bytes);
    return result;
}

CString String::latin1() const {
    if (!m_impl)
        return CString();
    unsigned length = m_impl->length();
    const UChar* units = m_impl->characters();
    char* bytes;
    CString result = CString::newUninitialized(length, bytes);
    for (unsigned i = 0; i < length; ++i)
        bytes[i] = units[i] > 0xFF ? '?' : static_cast<char>(units[i]);
    return result;
}

// If one side is empty, the other's body is shared without copying. Null plus null stays null;
// null plus empty, in either order, is empty.
String operator+(const String& a, const String& b) {
    if (a.isEmpty())
        return b.isNull() ? a : b;
    if (b.isEmpty())
        return a;
    return String(concatenate(a.characters(), a.length(), b.characters(), b.length()));
}

String operator+(const String& a, const char* b) {
    return a + String(b);
}
String operator+(const char* a, const String& b) {
    return String(a) + b;
}

} // namespace Tessaron
