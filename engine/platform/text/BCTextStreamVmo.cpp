#include "platform/text/TextStream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Tessaron {

// Numbers are formatted into a buffer of this many bytes, the NUL included; longer texts (a
// double past 1e95 in "%.2f") are cut to what fits.
static constexpr size_t printBufferSize = 99;

static void appendBytes(Zarn::Vector<UChar>& text, const char* bytes, size_t length) {
    size_t start = text.size();
    text.grow(start + length);
    UChar* out = text.data() + start;
    for (size_t i = 0; i < length; ++i)
        out[i] = static_cast<unsigned char>(bytes[i]);
}

void TextStream::appendNumber(const char* format, ...) {
    char buffer[printBufferSize];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    // What was written, not what would have been: the two differ for a cut text.
    appendBytes(m_text, buffer, std::strlen(buffer));
}

TextStream& TextStream::operator<<(const String& string) {
    m_text.append(string.characters(), string.length());
    return *this;
}

TextStream& TextStream::operator<<(const char* bytes) {
    if (bytes)
        appendBytes(m_text, bytes, std::strlen(bytes));
    return *this;
}

TextStream& TextStream::operator<<(bool value) {
    m_text.append(static_cast<UChar>(value ? '1' : '0'));
    return *this;
}

TextStream& TextStream::operator<<(int value) {
    appendNumber("%d", value);
    return *this;
}

TextStream& TextStream::operator<<(unsigned value) {
    appendNumber("%u", value);
    return *this;
}

TextStream& TextStream::operator<<(long value) {
    appendNumber("%ld", value);
    return *this;
}

TextStream& TextStream::operator<<(unsigned long value) {
    appendNumber("%lu", value);
    return *this;
}

TextStream& TextStream::operator<<(float value) {
    return *this << static_cast<double>(value);
}

TextStream& TextStream::operator<<(double value) {
    appendNumber("%.2f", value);
    return *this;
}

String TextStream::release() {
    return String::adopt(m_text);
}

} // namespace Tessaron
