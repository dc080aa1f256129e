#pragma once
// CString: a shared, copy-on-write byte string for encoded text (codec output, form bodies,
// file paths, cookie text). The bytes always end in a NUL that is not part of the length, so
// data() can go straight to C functions; the bytes themselves may contain NULs.

#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

// The counted bytes behind a CString: length + 1 bytes, the last one NUL.
class CStringBuffer : public RefCounted<CStringBuffer>, public Zarn::FastAllocBase {
public:
    // Room for length bytes and the NUL, which is already set.
    static PassRefPtr<CStringBuffer> create(unsigned length) {
        return adoptRef(new CStringBuffer(length));
    }

    char* data() { return m_vector.data(); }
    const char* data() const { return m_vector.data(); }
    // Bytes including the NUL.
    size_t size() const { return m_vector.size(); }

private:
    explicit CStringBuffer(unsigned length) : m_vector(static_cast<size_t>(length) + 1) {}

    Zarn::Vector<char> m_vector;
};

class CString {
public:
    CString() = default;
    // Copies length bytes; a null source gives the null CString.
    CString(const char*, unsigned length);
    // Copies the bytes up to the NUL; a null source gives the null CString.
    CString(const char*);

    // A CString of the given length whose bytes the caller fills through characterBuffer
    // before anyone else sees them; the closing NUL is already in place.
    static CString newUninitialized(unsigned length, char*& characterBuffer);

    bool isNull() const { return !m_buffer; }
    // Null for the null CString.
    const char* data() const { return m_buffer ? m_buffer->data() : nullptr; }
    // Bytes without the closing NUL; 0 for the null CString.
    unsigned length() const { return m_buffer ? static_cast<unsigned>(m_buffer->size() - 1) : 0; }

    // The bytes, made private to this CString first; null for the null CString.
    char* mutableData();
    // Gives this CString a buffer of its own when the current one is shared.
    void copyBufferIfNeeded();

    CStringBuffer* buffer() const { return m_buffer.get(); }

private:
    void init(const char*, unsigned length);

    RefPtr<CStringBuffer> m_buffer;
};

// Two null values are equal, null and non-null are not; otherwise every byte counts, NULs
// included, since encoded text (UTF-16 for one) may hold them.
bool operator==(const CString&, const CString&);
inline bool operator!=(const CString& a, const CString& b) {
    return !(a == b);
}

} // namespace Tessaron
