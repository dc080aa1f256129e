#include "platform/text/CString.h"

#include <cstring>

namespace Tessaron {

CString::CString(const char* bytes, unsigned length) {
    init(bytes, length);
}

CString::CString(const char* bytes) {
    if (!bytes)
        return;
    size_t length = std::strlen(bytes);
    // The buffer with its NUL is a vector of at most 2^32 - 1 bytes; the vector stops the
    // process past that, so a longer text is passed on whole rather than cut to 32 bits.
    init(bytes, length > 0xFFFFFFFFU ? 0xFFFFFFFFU : static_cast<unsigned>(length));
}

void CString::init(const char* bytes, unsigned length) {
    if (!bytes)
        return;
    m_buffer = CStringBuffer::create(length);
    if (length)
        std::memcpy(m_buffer->data(), bytes, length);
}

CString CString::newUninitialized(unsigned length, char*& characterBuffer) {
    CString result;
    result.m_buffer = CStringBuffer::create(length);
    characterBuffer = result.m_buffer->data();
    return result;
}

char* CString::mutableData() {
    copyBufferIfNeeded();
    return m_buffer ? m_buffer->data() : nullptr;
}

void CString::copyBufferIfNeeded() {
    if (!m_buffer || m_buffer->hasOneRef())
        return;
    RefPtr<CStringBuffer> copy = CStringBuffer::create(length());
    std::memcpy(copy->data(), m_buffer->data(), m_buffer->size());
    m_buffer = copy.release();
}

bool operator==(const CString& a, const CString& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.length() == b.length() && !std::memcmp(a.data(), b.data(), a.length());
}

} // namespace Tessaron
