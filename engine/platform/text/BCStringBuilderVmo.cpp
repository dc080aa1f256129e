#include "platform/text/StringBuilder.h"

#include <climits>
#include <cstring>

namespace Tessaron {

// The total is an int; text past INT_MAX units could not become one body anyway, so growing
// past it is a hard stop, as growing a vector past its limit is.
static void addToTotal(int& total, unsigned length) {
    int64_t sum = (total < 0 ? 0 : static_cast<int64_t>(total)) + length;
    if (sum > INT_MAX)
        Zarn::crashWithMessage("StringBuilder: length would pass 2147483647 characters");
    total = static_cast<int>(sum);
}

void StringBuilder::append(const String& string) {
    if (string.isNull())
        return;
    addToTotal(m_totalLength, string.length());
    if (!string.isEmpty())
        m_strings.append(string);
}

void StringBuilder::append(char c) {
    addToTotal(m_totalLength, 1);
    m_strings.append(String(&c, 1));
}

void StringBuilder::append(UChar c) {
    addToTotal(m_totalLength, 1);
    m_strings.append(String(&c, 1));
}

String StringBuilder::toString() const {
    if (m_totalLength < 0)
        return String();
    if (m_strings.isEmpty())
        return StringImpl::empty();
    if (m_strings.size() == 1)
        return m_strings[0];

    UChar* buffer;
    String result = StringImpl::createUninitialized(m_totalLength, buffer);
    for (const String& piece : m_strings) {
        std::memcpy(buffer, piece.characters(), piece.length() * sizeof(UChar));
        buffer += piece.length();
    }
    return result;
}

} // namespace Tessaron
