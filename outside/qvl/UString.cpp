/*
 * Builds counted strings from byte text, from 16-bit units or as ranges of existing strings. A
 * UString always points at a Rep, with two static Reps standing for the null and the empty string,
 * so failed construction yields the null string and not a null pointer. A Rep owns its buffer or
 * holds a reference to the base string that does, and releases one or the other when its last
 * reference goes.
 */
#include "qvl/UString.h"

#include "qvl/Identifier.h"

#include <cstring>

namespace Qvl {

namespace {

// The units of the static empty string: present, so its data is never null.
UChar emptyUnits[1] = {0};

// Hashed over zero units. Both static Reps start with this value, since they compare equal and
// must hash alike.
constexpr unsigned emptyHash = Zarn::StringHasher::computeHash(emptyUnits, 0);

} // namespace

constinit UString::Rep UString::Rep::nullBaseString(nullptr, 0, true, emptyHash);
constinit UString::Rep UString::Rep::emptyBaseString(emptyUnits, 0, true, emptyHash);

unsigned UString::Rep::computeHash(const char* text) {
    return Zarn::StringHasher::computeHash(text, std::strlen(text));
}

// Returns null for a negative length and the shared empty Rep for 0, with data left null in both
// cases. Only a positive length gives units to fill, which must happen before the text is read or
// hashed.
PassRefPtr<UString::Rep> UString::Rep::createUninitialized(int length, UChar*& data) {
    data = nullptr;
    if (length < 0)
        return nullptr;
    if (!length)
        return &emptyBaseString;
    data = static_cast<UChar*>(Zarn::fastMalloc(size_t(length) * sizeof(UChar)));
    return adoptRef(new Rep(data, length, false, 0));
}

PassRefPtr<UString::Rep> UString::Rep::create(const UChar* characters, int length) {
    // Null characters with length 0 pass and give the empty string, not the null one.
    if (!characters && length)
        return nullptr;
    UChar* data;
    RefPtr<Rep> rep = createUninitialized(length, data);
    if (rep && length)
        std::memcpy(data, characters, size_t(length) * sizeof(UChar));
    return rep.release();
}

UString::Rep::Rep(Rep* base, int offset, int length)
    : m_length(length), m_offset(offset), m_baseString(base), m_buffer(nullptr), m_hash(0),
      m_isStatic(false) {
    base->ref();
}

PassRefPtr<UString::Rep> UString::Rep::create(PassRefPtr<Rep> passedBase, int offset, int length) {
    RefPtr<Rep> base = passedBase;
    // Subtracting keeps the range check from overflowing, as offset + length could.
    if (!base || offset < 0 || length < 0 || offset > base->m_length ||
        length > base->m_length - offset)
        return nullptr;
    if (!length)
        return &emptyBaseString;
    if (!offset && length == base->m_length)
        return base.release();
    // Views always point at the buffer's owner, never at another view.
    Rep* owner = base->m_baseString ? base->m_baseString : base.get();
    // Offsets add up: offset 1 within a view at offset 2 becomes offset 3 in the owner.
    return adoptRef(new Rep(owner, base->m_offset + offset, length));
}

void UString::Rep::destroy() {
    // The table looks the Rep up by its text, so it leaves before the units go.
    if (m_identifierTable)
        m_identifierTable->remove(this);
    // The counterpart of the ref() in the view constructor.
    if (m_baseString)
        m_baseString->deref();
    else
        Zarn::fastFree(m_buffer);
    delete this;
}

UString::UString() : m_rep(&Rep::nullBaseString) {}

UString::UString(const char* text) {
    if (!text) {
        m_rep = &Rep::nullBaseString;
        return;
    }
    size_t length = std::strlen(text);
    // Compared as size_t before the cast to int below, which could otherwise change the value.
    if (length > size_t(Rep::maxLength)) {
        m_rep = &Rep::nullBaseString;
        return;
    }
    UChar* data;
    m_rep = Rep::createUninitialized(static_cast<int>(length), data);
    // Going through unsigned char maps byte 0xE9 to 0x00E9; a signed char would extend to 0xFFE9.
    for (size_t i = 0; i < length; ++i)
        data[i] = static_cast<unsigned char>(text[i]);
}

UString::UString(const UChar* characters, int length) {
    m_rep = Rep::create(characters, length);
    if (!m_rep)
        m_rep = &Rep::nullBaseString;
}

UString UString::substr(int position, int length) const {
    int size = m_rep->size();
    if (position < 0)
        position = 0;
    if (position > size)
        position = size;
    if (length < 0)
        length = 0;
    // With position already within 0..size this cannot go negative: for size 5 and position 3, the
    // default length shrinks to 2.
    if (length > size - position)
        length = size - position;
    // Without this, the zero-length range would come back as the empty string and lose its
    // nullness.
    if (isNull())
        return UString();
    return UString(Rep::create(m_rep, position, length));
}

bool operator==(const UString& a, const UString& b) {
    if (a.rep() == b.rep())
        return true;
    int size = a.size();
    if (size != b.size())
        return false;
    // The size test comes first because the null string's data is a null pointer, which memcmp
    // must not get.
    return !size || !std::memcmp(a.data(), b.data(), size_t(size) * sizeof(UChar));
}

} // namespace Qvl
