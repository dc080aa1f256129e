/*
 * Implements the shared string body, a reference-counted run of UTF-16 units that sit either in
 * one block with the body or in an adopted buffer. Operations that yield text leave existing units
 * untouched: they return the same body where they find nothing to change, and null when the result
 * would be too long or ICU fails. Callers therefore have to expect both a shared body and a null
 * one. Comparing, searching and hashing without regard to case rest on the same simple folding, so
 * that texts which compare equal also hash alike.
 */
#include "core/platform/text/StringImpl.h"

#include "core/platform/text/StringHash.h"
#include "platform/ThreadGlobalData.h"
#include "platform/text/AtomicString.h"
#include "zarn/ASCIICType.h"
#include "zarn/UTF16.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Tessaron {

namespace {

// The units of every empty body: never null, so callers can copy zero units from it safely.
const UChar emptyUnits[1] = {0};

// Both types hold one UTF-16 unit, so ICU can work on the units in place.
inline const ::UChar* icu(const UChar* p) {
    return reinterpret_cast<const ::UChar*>(p);
}
inline ::UChar* icu(UChar* p) {
    return reinterpret_cast<::UChar*>(p);
}

// Simple (one-to-one) case folding by code point: lengths never change, so two texts can be
// compared position by position and a hash over the folded units agrees with that comparison.
inline UChar32 foldedCodePointAt(const UChar* s, unsigned length, unsigned& i) {
    UChar32 c;
    // Joins a surrogate pair into one code point and moves i past both units; an unpaired
    // surrogate comes back as itself and moves i by one.
    U16_NEXT(s, i, length, c);
    if (c < 0x80)
        return toASCIILower(static_cast<UChar>(c));
    return u_foldCase(c, U_FOLD_CASE_DEFAULT);
}

// Reads the byte as the code point of the same value, so 0xC9 folds to U+00E9. The result may lie
// past the byte range: 0xB5 folds to U+03BC.
inline UChar32 foldedByte(char c) {
    unsigned char b = static_cast<unsigned char>(c);
    return b < 0x80 ? toASCIILower(b) : u_foldCase(b, U_FOLD_CASE_DEFAULT);
}

// Both sides hold at least length units.
inline bool unitsEqualIgnoringCase(const UChar* a, const UChar* b, unsigned length) {
    unsigned i = 0;
    while (i < length) {
        // A supplementary character folds to a supplementary one, so both positions advance
        // alike whenever the folded code points match.
        unsigned j = i;
        if (foldedCodePointAt(a, length, i) != foldedCodePointAt(b, length, j))
            return false;
    }
    return true;
}

// Folding unit by unit is enough here, since half of a surrogate pair folds to itself and so
// matches no byte.
inline bool unitsEqualIgnoringCase(const UChar* a, const char* b, unsigned length) {
    for (unsigned i = 0; i < length; ++i) {
        UChar32 c = a[i] < 0x80 ? toASCIILower(a[i]) : u_foldCase(a[i], U_FOLD_CASE_DEFAULT);
        if (c != foldedByte(b[i]))
            return false;
    }
    return true;
}

inline bool unitsEqual(const UChar* a, const UChar* b, unsigned length) {
    return !length || !std::memcmp(a, b, length * sizeof(UChar));
}

// Bytes are compared by their unsigned value, so 0xE9 equals U+00E9 even where char is signed.
inline bool unitsEqual(const UChar* a, const char* b, unsigned length) {
    for (unsigned i = 0; i < length; ++i) {
        if (a[i] != static_cast<unsigned char>(b[i]))
            return false;
    }
    return true;
}

// The caller makes sure that at least patternLength units are left at text.
template <typename PatternChar>
inline bool matchesAt(const UChar* text, const PatternChar* pattern, unsigned patternLength,
                      bool caseSensitive) {
    return caseSensitive ? unitsEqual(text, pattern, patternLength)
                         : unitsEqualIgnoringCase(text, pattern, patternLength);
}

inline unsigned unitOf(UChar c) {
    return c;
}
inline unsigned unitOf(char c) {
    return static_cast<unsigned char>(c);
}

// Tries each position from start up to the last one where the whole pattern still fits. A negative
// start counts as 0. An empty pattern matches right at start, even if that is the end of the text.
template <typename PatternChar>
int findPattern(const UChar* text, unsigned length, const PatternChar* pattern,
                unsigned patternLength, int start, bool caseSensitive) {
    unsigned from = start < 0 ? 0 : static_cast<unsigned>(start);
    // Testing from first keeps the subtraction from wrapping. In a text of 5 units searched from
    // 3, a pattern of up to 2 units goes on.
    if (from > length || patternLength > length - from)
        return -1;
    // The last position is included in the loops: 5 units and a pattern of 2 give 3.
    unsigned last = length - patternLength;
    // ASCII units fold to their lower case: where the first pattern unit and a text unit are
    // both ASCII, differing lower cases start no match. Other text units (U+212A folds to "k")
    // take the whole comparison.
    unsigned first = patternLength ? static_cast<unsigned>(unitOf(pattern[0])) : 0x80;
    if (!caseSensitive && first < 0x80) {
        UChar lowerFirst = toASCIILower(static_cast<UChar>(first));
        for (unsigned i = from; i <= last; ++i) {
            UChar c = text[i];
            if (c < 0x80 && toASCIILower(c) != lowerFirst)
                continue;
            if (unitsEqualIgnoringCase(text + i, pattern, patternLength))
                return static_cast<int>(i);
        }
        return -1;
    }
    for (unsigned i = from; i <= last; ++i) {
        if (matchesAt(text + i, pattern, patternLength, caseSensitive))
            return static_cast<int>(i);
    }
    return -1;
}

// Integer parsing shared by the integer forms: optional whitespace, a sign (minus only for
// signed types), then the digits up to the first other character, which ends the number.
template <typename T> T parseIntegral(const UChar* data, unsigned length, bool* ok) {
    using Unsigned = std::make_unsigned_t<T>;
    // Cleared up front, so each early return below reports failure along with the value 0.
    if (ok)
        *ok = false;
    unsigned i = 0;
    while (i < length && isSpaceOrNewline(data[i]))
        ++i;
    bool negative = false;
    // For an unsigned type the minus is not consumed, so "-5" fails at the digit test below.
    if (i < length && data[i] == '-' && std::is_signed_v<T>) {
        negative = true;
        ++i;
    } else if (i < length && data[i] == '+') {
        ++i;
    }
    if (i == length || !isASCIIDigit(data[i]))
        return 0;
    // The magnitude is built unsigned because the negative range reaches one further: for int the
    // limit is 2147483647, or 2147483648 after a minus.
    Unsigned limit = static_cast<Unsigned>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
    Unsigned value = 0;
    for (; i < length && isASCIIDigit(data[i]); ++i) {
        unsigned digit = data[i] - '0';
        // Asks whether value * 10 + digit would pass the limit without computing it. For the limit
        // 2147483647 and digit 8 the bound is 214748363, so 214748364 followed by 8 is refused;
        // for digit 7 the bound is 214748364 and it passes.
        if (value > (limit - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    if (ok)
        *ok = true;
    // Negated in the unsigned type, since the magnitude 2147483648 has no positive int to negate.
    return negative ? static_cast<T>(Unsigned(0) - value) : static_cast<T>(value);
}

// Runs an ICU case mapping into a new body sized by a first, measuring call. Text that comes
// out unchanged keeps its body.
template <typename Mapping> PassRefPtr<StringImpl> mapWithICU(StringImpl* source, Mapping mapping) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = mapping(nullptr, 0, &status);
    // Given no room, ICU reports a buffer overflow together with the length it needs, so that
    // status is the expected one here.
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
        return nullptr;
    if (needed < 0 || static_cast<unsigned>(needed) > StringImpl::maxLength)
        return nullptr;
    UChar* data;
    RefPtr<StringImpl> result = StringImpl::createUninitialized(needed, data);
    if (!needed)
        return result.release();
    // ICU functions do nothing when status already holds a failure, so the overflow from measuring
    // has to be cleared.
    status = U_ZERO_ERROR;
    // The buffer has no room for a NUL. ICU answers that with a warning, which U_FAILURE() does
    // not count.
    mapping(icu(data), needed, &status);
    if (U_FAILURE(status))
        return nullptr;
    if (static_cast<unsigned>(needed) == source->length() &&
        unitsEqual(data, source->characters(), needed))
        return source;
    return result.release();
}

// Maps all-ASCII text unit by unit and anything else through ICU, whose mappings may change
// the length (U+00DF upper-cases to "SS").
template <typename ICUMapping>
PassRefPtr<StringImpl> convertCase(StringImpl* source, UChar (*mapASCII)(UChar),
                                   ICUMapping mapICU) {
    const UChar* units = source->characters();
    unsigned length = source->length();
    // Or-ing the units together shows after one pass whether a bit above 0x7F was set anywhere.
    // The same pass notes whether the ASCII mapping would change a unit; that note is used only
    // when the text is all ASCII.
    UChar ored = 0;
    bool changes = false;
    for (unsigned i = 0; i < length; ++i) {
        ored |= units[i];
        changes |= mapASCII(units[i]) != units[i];
    }
    if (!(ored & ~0x7F)) {
        // Empty text leaves here too, as nothing in it changes.
        if (!changes)
            return source;
        UChar* data;
        RefPtr<StringImpl> result = StringImpl::createUninitialized(length, data);
        for (unsigned i = 0; i < length; ++i)
            data[i] = mapASCII(units[i]);
        return result.release();
    }
    return mapWithICU(source, [=](::UChar* out, int32_t capacity, UErrorCode* status) {
        return mapICU(out, capacity, icu(units), static_cast<int32_t>(length), status);
    });
}

inline void copyUnits(UChar* to, const UChar* from, unsigned length) {
    if (length)
        std::memcpy(to, from, size_t(length) * sizeof(UChar));
}

// Each byte becomes the unit of the same value; without the unsigned step a byte from 0x80 on
// could be sign-extended.
inline void copyUnits(UChar* to, const char* from, unsigned length) {
    for (unsigned i = 0; i < length; ++i)
        to[i] = static_cast<unsigned char>(from[i]);
}

} // namespace

// Past ASCII a unit counts as whitespace by its bidirectional class. U+2003 has the whitespace
// class and counts, while U+00A0 is classed as a separator and does not.
bool isSpaceOrNewline(UChar c) {
    return c < 0x80 ? isASCIISpace(c) : u_charDirection(c) == U_WHITE_SPACE_NEUTRAL;
}

// Makes an empty body apart from the shared one. It points at the static unit without the owning
// flag, so the destructor frees no buffer.
StringImpl::StringImpl() : m_length(0), m_data(emptyUnits), m_hash(0), m_flags(0) {}

StringImpl::~StringImpl() {
    // The atom table finds the body by its text, so it must leave while the units still exist.
    if (isAtomic())
        AtomicString::remove(this);
    // Only an adopted buffer is an allocation of its own; units placed behind the body belong to
    // the body's block.
    if (m_flags & ownsBufferFlag)
        Zarn::fastFree(const_cast<UChar*>(m_data));
}

StringImpl* StringImpl::empty() {
    // The thread-global holder keeps the one empty body.
    return threadGlobalData().emptyString();
}

// Callers check length against maxLength first. The raw pointer returned carries a reference that
// the caller has to adopt.
StringImpl* StringImpl::allocate(unsigned length, UChar*& data) {
    // One block: the body, then its units.
    void* block = Zarn::fastMalloc(sizeof(StringImpl) + size_t(length) * sizeof(UChar));
    data = reinterpret_cast<UChar*>(static_cast<char*>(block) + sizeof(StringImpl));
    return new (block) StringImpl(data, length, 0);
}

// For length 0 the result is the shared empty body and data stays null, so callers must not write
// through it. A length past maxLength gives null. In the remaining case the caller has to fill all
// the units before anyone reads the body.
PassRefPtr<StringImpl> StringImpl::createUninitialized(unsigned length, UChar*& data) {
    data = nullptr;
    if (!length)
        return empty();
    if (length > maxLength)
        return nullptr;
    return adoptRef(allocate(length, data));
}

template <typename Char>
PassRefPtr<StringImpl> StringImpl::createCopying(const Char* characters, unsigned length) {
    // Null units count as empty text here; keeping null apart from empty is left to the String
    // constructors.
    if (!characters || !length)
        return empty();
    UChar* data;
    RefPtr<StringImpl> body = createUninitialized(length, data);
    if (body)
        copyUnits(data, characters, length);
    return body.release();
}

// Always a new body, never the shared empty one: the atom table registers exactly the body it
// asked for.
template <typename Char>
PassRefPtr<StringImpl> StringImpl::createCopyingWithHash(const Char* characters, unsigned length,
                                                         unsigned hash) {
    if (length > maxLength)
        return nullptr;
    UChar* data;
    StringImpl* body = allocate(length, data);
    copyUnits(data, characters, length);
    // Stored unchecked, so it must be the hash of these very units: StringHash relies on equal
    // texts having equal hashes.
    body->m_hash = hash;
    return adoptRef(body);
}

PassRefPtr<StringImpl> StringImpl::create(const UChar* characters, unsigned length) {
    return createCopying(characters, length);
}

PassRefPtr<StringImpl> StringImpl::create(const char* characters, unsigned length) {
    return createCopying(characters, length);
}

PassRefPtr<StringImpl> StringImpl::create(const char* characters) {
    if (!characters)
        return empty();
    size_t length = std::strlen(characters);
    // Compared before narrowing, because the cast would cut a length past 32 bits down to a small,
    // wrong one.
    if (length > maxLength)
        return nullptr;
    return create(characters, static_cast<unsigned>(length));
}

PassRefPtr<StringImpl> StringImpl::createWithHash(const UChar* characters, unsigned length,
                                                  unsigned hash) {
    return createCopyingWithHash(characters, length, hash);
}

PassRefPtr<StringImpl> StringImpl::createWithHash(const char* characters, unsigned length,
                                                  unsigned hash) {
    return createCopyingWithHash(characters, length, hash);
}

// Takes ownership without copying. The buffer has to come from fastMalloc(), since the destructor
// passes it to fastFree().
PassRefPtr<StringImpl> StringImpl::adoptBuffer(UChar* buffer, unsigned length) {
    return adoptRef(new StringImpl(buffer, length, ownsBufferFlag));
}

int StringImpl::find(UChar c, int start) const {
    // A negative start searches from the beginning, and one at or past the end finds nothing.
    for (unsigned i = start < 0 ? 0 : static_cast<unsigned>(start); i < m_length; ++i) {
        if (m_data[i] == c)
            return static_cast<int>(i);
    }
    return -1;
}

int StringImpl::find(const char* pattern, int start, bool caseSensitive) const {
    if (!pattern)
        return -1;
    size_t patternLength = std::strlen(pattern);
    // Besides ending a hopeless search early, this keeps the cast below from cutting off a longer
    // length.
    if (patternLength > m_length)
        return -1;
    return findPattern(m_data, m_length, pattern, static_cast<unsigned>(patternLength), start,
                       caseSensitive);
}

int StringImpl::find(const StringImpl* pattern, int start, bool caseSensitive) const {
    if (!pattern)
        return -1;
    return findPattern(m_data, m_length, pattern->m_data, pattern->m_length, start, caseSensitive);
}

int StringImpl::reverseFind(UChar c, int start) const {
    if (!m_length)
        return -1;
    // A start that is negative or past the end means the last unit.
    unsigned i = (start < 0 || static_cast<unsigned>(start) >= m_length)
                     ? m_length - 1
                     : static_cast<unsigned>(start);
    for (;;) {
        if (m_data[i] == c)
            return static_cast<int>(i);
        // The index is unsigned, so 0 has to be caught before the decrement would wrap it.
        if (!i)
            return -1;
        --i;
    }
}

int StringImpl::reverseFind(const StringImpl* pattern, int start, bool caseSensitive) const {
    if (!pattern || pattern->m_length > m_length)
        return -1;
    // start names the first unit of a match, so this is the highest useful one: looking for "ab"
    // in "abcab" begins at 5 - 2 = 3 and matches there.
    unsigned last = m_length - pattern->m_length;
    unsigned i =
        (start < 0 || static_cast<unsigned>(start) > last) ? last : static_cast<unsigned>(start);
    for (;;) {
        if (matchesAt(m_data + i, pattern->m_data, pattern->m_length, caseSensitive))
            return static_cast<int>(i);
        if (!i)
            return -1;
        --i;
    }
}

// A null prefix gives false, while an empty one matches any body.
bool StringImpl::startsWith(const StringImpl* prefix, bool caseSensitive) const {
    return prefix && prefix->m_length <= m_length &&
           matchesAt(m_data, prefix->m_data, prefix->m_length, caseSensitive);
}

bool StringImpl::endsWith(const StringImpl* suffix, bool caseSensitive) const {
    // The length test comes first because the subtraction after it would wrap for a suffix longer
    // than the text.
    return suffix && suffix->m_length <= m_length &&
           matchesAt(m_data + (m_length - suffix->m_length), suffix->m_data, suffix->m_length,
                     caseSensitive);
}

// A start at or past the end gives empty text, and asking for the whole text gives this same body.
PassRefPtr<StringImpl> StringImpl::substring(unsigned pos, unsigned length) {
    if (pos >= m_length)
        return empty();
    // Compared by subtraction, as pos + length would wrap for the default length 0xFFFFFFFF that
    // String passes.
    if (length > m_length - pos)
        length = m_length - pos;
    if (!pos && length == m_length)
        return this;
    return create(m_data + pos, length);
}

PassRefPtr<StringImpl> StringImpl::lower() {
    return convertCase(
        this, toASCIILower,
        [](::UChar* out, int32_t capacity, const ::UChar* source, int32_t length,
           UErrorCode* status) { return u_strToLower(out, capacity, source, length, "", status); });
}

PassRefPtr<StringImpl> StringImpl::upper() {
    return convertCase(
        this, toASCIIUpper,
        [](::UChar* out, int32_t capacity, const ::UChar* source, int32_t length,
           UErrorCode* status) { return u_strToUpper(out, capacity, source, length, "", status); });
}

// Applies full folding, which may change the length, unlike the one-to-one folding of the
// comparisons. U+00DF becomes "ss" here, though equalIgnoringCase() does not match it with "ss".
PassRefPtr<StringImpl> StringImpl::foldCase() {
    // ASCII letters fold to lower case.
    return convertCase(this, toASCIILower,
                       [](::UChar* out, int32_t capacity, const ::UChar* source, int32_t length,
                          UErrorCode* status) {
                           return u_strFoldCase(out, capacity, source, length, U_FOLD_CASE_DEFAULT,
                                                status);
                       });
}

PassRefPtr<StringImpl> StringImpl::stripWhiteSpace() {
    unsigned start = 0;
    unsigned end = m_length;
    while (start < end && isSpaceOrNewline(m_data[start]))
        ++start;
    // Stops at start, so text of nothing but whitespace ends with both equal and gives the empty
    // body.
    while (end > start && isSpaceOrNewline(m_data[end - 1]))
        --end;
    if (start == end)
        return empty();
    if (!start && end == m_length)
        return this;
    return create(m_data + start, end - start);
}

// Drops whitespace at both ends and turns each run inside into one space: " a \n b " becomes "a
// b".
PassRefPtr<StringImpl> StringImpl::simplifyWhiteSpace() {
    if (!m_length)
        return this;
    // Each space written stands for at least one whitespace unit read, so m_length suffices.
    UChar* buffer = static_cast<UChar*>(Zarn::fastMalloc(size_t(m_length) * sizeof(UChar)));
    unsigned out = 0;
    bool changedToSpace = false;
    unsigned i = 0;
    // Each round skips a run of whitespace, copies the word after it and adds a space if text is
    // left. For "a b " the last round finds only whitespace, which leaves "a b " in the buffer and
    // one space to take back after the loop.
    for (;;) {
        while (i < m_length && isSpaceOrNewline(m_data[i])) {
            changedToSpace |= m_data[i] != ' ';
            ++i;
        }
        while (i < m_length && !isSpaceOrNewline(m_data[i]))
            buffer[out++] = m_data[i++];
        if (i == m_length)
            break;
        buffer[out++] = ' ';
    }
    if (out && buffer[out - 1] == ' ')
        --out;
    RefPtr<StringImpl> result;
    // An equal length alone does not prove the text unchanged: in "a\tb" the tab turns into a
    // space and the count stays 3.
    if (out == m_length && !changedToSpace)
        result = this;
    else
        result = create(buffer, out);
    Zarn::fastFree(buffer);
    return result.release();
}

PassRefPtr<StringImpl> StringImpl::replace(UChar pattern, UChar replacement) {
    // The first match doubles as the test for having anything to do and as the start of the loop
    // below, since no earlier unit can match.
    int first = find(pattern);
    if (first < 0 || pattern == replacement)
        return this;
    UChar* data;
    RefPtr<StringImpl> result = createUninitialized(m_length, data);
    std::memcpy(data, m_data, size_t(m_length) * sizeof(UChar));
    for (unsigned i = static_cast<unsigned>(first); i < m_length; ++i) {
        if (data[i] == pattern)
            data[i] = replacement;
    }
    return result.release();
}

PassRefPtr<StringImpl> StringImpl::replace(UChar pattern, const StringImpl* replacement) {
    if (!replacement)
        return this;
    uint64_t matches = 0;
    for (unsigned i = 0; i < m_length; ++i)
        matches += m_data[i] == pattern;
    if (!matches)
        return this;
    // matches is at most m_length, so the difference cannot go below zero, and 64 bits hold the
    // product. Two matches in 3 units, each replaced by 4 units, give 3 - 2 + 8 = 9.
    uint64_t newLength = m_length - matches + matches * replacement->m_length;
    if (newLength > maxLength)
        return nullptr;
    UChar* data;
    // For a new length of 0 data is null, but then each unit matched and the replacement is empty,
    // so the loop writes nothing.
    RefPtr<StringImpl> result = createUninitialized(static_cast<unsigned>(newLength), data);
    for (unsigned i = 0; i < m_length; ++i) {
        if (m_data[i] != pattern) {
            *data++ = m_data[i];
        } else if (replacement->m_length) {
            std::memcpy(data, replacement->m_data, replacement->m_length * sizeof(UChar));
            data += replacement->m_length;
        }
    }
    return result.release();
}

PassRefPtr<StringImpl> StringImpl::replace(const StringImpl* pattern,
                                           const StringImpl* replacement) {
    // An empty pattern matches everywhere and nowhere in particular: leave the text alone.
    if (!pattern || !replacement || !pattern->m_length)
        return this;
    unsigned patternLength = pattern->m_length;
    uint64_t matches = 0;
    // Counts matches from left to right without overlap. The copying loop below repeats this same
    // walk, and the two must agree or the buffer would have the wrong size. "aaa" holds one "aa",
    // so replacing it with "b" gives 3 - 2 + 1 = 2 units, "ba".
    for (int at = find(pattern); at >= 0; at = find(pattern, at + patternLength))
        ++matches;
    if (!matches)
        return this;
    uint64_t newLength = m_length - matches * patternLength + matches * replacement->m_length;
    if (newLength > maxLength)
        return nullptr;
    UChar* data;
    RefPtr<StringImpl> result = createUninitialized(static_cast<unsigned>(newLength), data);
    // data is null in this case, and memcpy() must not be given a null pointer even for zero
    // bytes.
    if (!newLength)
        return result.release();
    // Marks the first source unit not yet written out. Each round copies the stretch up to the
    // match, then the replacement, and moves this past the match.
    unsigned copied = 0;
    for (int at = find(pattern); at >= 0; at = find(pattern, at + patternLength)) {
        unsigned before = static_cast<unsigned>(at) - copied;
        std::memcpy(data, m_data + copied, size_t(before) * sizeof(UChar));
        data += before;
        if (replacement->m_length)
            std::memcpy(data, replacement->m_data, replacement->m_length * sizeof(UChar));
        data += replacement->m_length;
        copied = static_cast<unsigned>(at) + patternLength;
    }
    // What follows the last match, which may be nothing.
    std::memcpy(data, m_data + copied, size_t(m_length - copied) * sizeof(UChar));
    return result.release();
}

// Clamps the range to the text, so a position past the end appends and an overlong length stops at
// the end. A null replacement just removes the range. String's insert() and remove() are built on
// this form.
PassRefPtr<StringImpl> StringImpl::replace(unsigned position, unsigned lengthToReplace,
                                           const StringImpl* replacement) {
    if (position > m_length)
        position = m_length;
    // position is already at most m_length, so the subtraction cannot wrap.
    if (lengthToReplace > m_length - position)
        lengthToReplace = m_length - position;
    unsigned replacementLength = replacement ? replacement->m_length : 0;
    if (!lengthToReplace && !replacementLength)
        return this;
    uint64_t newLength = uint64_t(m_length) - lengthToReplace + replacementLength;
    if (newLength > maxLength)
        return nullptr;
    UChar* data;
    RefPtr<StringImpl> result = createUninitialized(static_cast<unsigned>(newLength), data);
    if (!newLength)
        return result.release();
    std::memcpy(data, m_data, size_t(position) * sizeof(UChar));
    if (replacementLength)
        std::memcpy(data + position, replacement->m_data, replacementLength * sizeof(UChar));
    // Replacing 2 units at position 1 of "abcdef" with "X" leaves a tail of 6 - 1 - 2 = 3 units
    // and gives "aXdef".
    unsigned tail = m_length - position - lengthToReplace;
    std::memcpy(data + position + replacementLength, m_data + position + lengthToReplace,
                size_t(tail) * sizeof(UChar));
    return result.release();
}

// Tests for ASCII whitespace only, so text holding U+2003 gives false although stripWhiteSpace()
// would strip it. Empty text gives true.
bool StringImpl::containsOnlyWhitespace() const {
    for (unsigned i = 0; i < m_length; ++i) {
        if (!isASCIISpace(m_data[i]))
            return false;
    }
    return true;
}

int StringImpl::toInt(bool* ok) const {
    return parseIntegral<int>(m_data, m_length, ok);
}

unsigned StringImpl::toUInt(bool* ok) const {
    return parseIntegral<unsigned>(m_data, m_length, ok);
}

int64_t StringImpl::toInt64(bool* ok) const {
    return parseIntegral<int64_t>(m_data, m_length, ok);
}

uint64_t StringImpl::toUInt64(bool* ok) const {
    return parseIntegral<uint64_t>(m_data, m_length, ok);
}

// Finds the extent of the number first and hands only that part to strtod. Leading whitespace is
// skipped but trailing whitespace is not: "1.5 " gives 1.5 with ok false.
double StringImpl::toDouble(bool* ok) const {
    if (ok)
        *ok = false;
    unsigned i = 0;
    while (i < m_length && isSpaceOrNewline(m_data[i]))
        ++i;
    // The longest prefix in decimal notation. Hexadecimal, infinity and NaN spellings are not
    // numbers here, so no text can produce a value it does not plainly write.
    unsigned start = i;
    if (i < m_length && (m_data[i] == '-' || m_data[i] == '+'))
        ++i;
    // Counted on both sides of the point together, so "5." and ".5" are numbers while "." and "-"
    // are not.
    unsigned digits = 0;
    while (i < m_length && isASCIIDigit(m_data[i]))
        ++i, ++digits;
    if (i < m_length && m_data[i] == '.') {
        ++i;
        while (i < m_length && isASCIIDigit(m_data[i]))
            ++i, ++digits;
    }
    if (!digits)
        return 0;
    // An exponent is taken only if it has a digit. In "2e+" the number ends before the e, which
    // gives 2 with ok false.
    if (i < m_length && (m_data[i] == 'e' || m_data[i] == 'E')) {
        unsigned e = i + 1;
        if (e < m_length && (m_data[e] == '-' || m_data[e] == '+'))
            ++e;
        if (e < m_length && isASCIIDigit(m_data[e])) {
            while (e < m_length && isASCIIDigit(m_data[e]))
                ++e;
            i = e;
        }
    }
    unsigned count = i - start;
    char stackBuffer[64];
    // The strict comparison leaves room for the NUL: 63 characters stay on the stack, 64 go to the
    // heap.
    char* bytes =
        count < sizeof(stackBuffer) ? stackBuffer : static_cast<char*>(Zarn::fastMalloc(count + 1));
    // The scanned part holds only digits, signs, a point and an exponent letter, so narrowing
    // loses nothing.
    for (unsigned k = 0; k < count; ++k)
        bytes[k] = static_cast<char>(m_data[start + k]);
    bytes[count] = '\0';
    // The C locale's decimal point, whatever the process locale is; overflow gives infinity
    // and underflow zero, as strtod does.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    double value = cLocale ? strtod_l(bytes, nullptr, cLocale) : std::strtod(bytes, nullptr);
    if (bytes != stackBuffer)
        Zarn::fastFree(bytes);
    // Like strtod: the value of the number at the start, and ok only when nothing follows it.
    if (ok)
        *ok = i == m_length;
    return value;
}

float StringImpl::toFloat(bool* ok) const {
    // ok keeps what the double parse set, so "1e300" gives infinity with ok true.
    double value = toDouble(ok);
    // Past the float range the conversion itself would be undefined; it overflows like strtof.
    if (value > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

template <typename Char>
static bool bodyEquals(const StringImpl* a, const Char* b, size_t length, bool caseSensitive) {
    if (!a || !b)
        return !a && !b;
    // length is a size_t, so a very long C string is not cut down to a length that happens to
    // match.
    if (a->length() != length)
        return false;
    return caseSensitive ? unitsEqual(a->characters(), b, a->length())
                         : unitsEqualIgnoringCase(a->characters(), b, a->length());
}

bool equal(const StringImpl* a, const StringImpl* b) {
    // Identical pointers settle a shared body and two nulls at once. Past that test a null b is
    // unequal, and it is checked before its units are asked for.
    return a == b || (b && bodyEquals(a, b->characters(), b->length(), true));
}

bool equal(const StringImpl* a, const char* b) {
    if (!a || !b)
        return !a && !b;
    const UChar* units = a->characters();
    unsigned length = a->length();
    // Compares without measuring b first. Reaching its NUL inside the loop means that b is
    // shorter, and a body with a 0 unit equals no C string.
    for (unsigned i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(b[i]);
        if (!c || units[i] != c)
            return false;
    }
    // No NUL came among the first length bytes, so this byte can be read; b must end exactly here.
    return !b[length];
}

bool equal(const StringImpl* a, const UChar* b, unsigned length) {
    return bodyEquals(a, b, length, true);
}

bool equalIgnoringCase(const StringImpl* a, const StringImpl* b) {
    return a == b || (b && bodyEquals(a, b->characters(), b->length(), false));
}

bool equalIgnoringCase(const StringImpl* a, const char* b) {
    // strlen() must not see a null pointer; bodyEquals() then decides whether both sides are null.
    return bodyEquals(a, b, b ? std::strlen(b) : 0, false);
}

bool equalIgnoringCase(const UChar* a, const UChar* b, unsigned length) {
    return unitsEqualIgnoringCase(a, b, length);
}

// Returns -1, 0 or 1. Null is ordered like empty text, so the two compare as 0 here although
// equal() tells them apart.
int codePointCompare(const StringImpl* a, const StringImpl* b) {
    static const UChar nothing = 0;
    const UChar* aUnits = a ? a->characters() : &nothing;
    const UChar* bUnits = b ? b->characters() : &nothing;
    int32_t aLength = a ? static_cast<int32_t>(a->length()) : 0;
    int32_t bLength = b ? static_cast<int32_t>(b->length()) : 0;
    // The last argument asks for code point order, which differs from unit order at surrogates:
    // U+FF5E comes before U+1F600, although that character's first unit, 0xD83D, is the smaller
    // one.
    int32_t result = u_strCompare(icu(aUnits), aLength, icu(bUnits), bLength, true);
    return (result > 0) - (result < 0);
}

unsigned CaseFoldingHash::hash(const UChar* data, unsigned length) {
    Zarn::StringHasher hasher;
    unsigned i = 0;
    while (i < length) {
        UChar32 c = foldedCodePointAt(data, length, i);
        // Folded code points go into the hash as the UTF-16 units that spell them, so "Host" and
        // "HOST" feed it the same units. An unpaired surrogate takes this branch as a single unit.
        if (U_IS_BMP(c)) {
            hasher.addCharacter(static_cast<UChar>(c));
        } else {
            hasher.addCharacter(leadSurrogate(c));
            hasher.addCharacter(trailSurrogate(c));
        }
    }
    return hasher.hash();
}

// Gives the same hash as the form above for the same text in units. Folded bytes stay below
// U+10000, so one unit holds each.
unsigned CaseFoldingHash::hash(const char* data, unsigned length) {
    Zarn::StringHasher hasher;
    for (unsigned i = 0; i < length; ++i)
        hasher.addCharacter(static_cast<UChar>(foldedByte(data[i])));
    return hasher.hash();
}

} // namespace Tessaron
