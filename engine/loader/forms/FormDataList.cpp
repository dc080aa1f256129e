#include "loader/forms/FormDataList.h"

namespace Tessaron {

namespace {

// Every CR LF, lone CR and lone LF becomes CR LF. The length is the CString's own: a NUL byte
// is data here, not the end.
CString normalizeLineBreaks(const CString& from) {
    const char* bytes = from.data();
    const unsigned length = from.length();
    uint64_t newLength = 0;
    for (unsigned i = 0; i < length; ++i) {
        if (bytes[i] == '\r' && i + 1 < length && bytes[i + 1] == '\n') {
            newLength += 2;
            ++i;
        } else if (bytes[i] == '\r' || bytes[i] == '\n') {
            newLength += 2;
        } else {
            ++newLength;
        }
    }
    if (newLength == length)
        return from;
    // A text whose breaks double past what a byte string can hold keeps its own breaks.
    if (newLength > UINT32_MAX - 1)
        return from;

    char* out;
    CString result = CString::newUninitialized(static_cast<unsigned>(newLength), out);
    for (unsigned i = 0; i < length; ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            *out++ = '\r';
            *out++ = '\n';
            if (bytes[i] == '\r' && i + 1 < length && bytes[i + 1] == '\n')
                ++i;
        } else {
            *out++ = bytes[i];
        }
    }
    return result;
}

} // namespace

FormDataList::FormDataList(const TextEncoding& encoding) : m_encoding(encoding) {}

FormDataList::~FormDataList() = default;

void FormDataList::appendString(const CString& bytes) {
    m_items.append(Item(bytes));
}

void FormDataList::appendString(const String& text) {
    CString encoded = m_encoding.encode(text.characters(), text.length(), EntitiesForUnencodables);
    m_items.append(Item(normalizeLineBreaks(encoded)));
}

} // namespace Tessaron
