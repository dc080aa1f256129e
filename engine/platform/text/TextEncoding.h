#pragma once
// TextEncoding: a small value naming one encoding by its canonical name in the encoding
// registry, so two encodings are the same exactly when their name pointers are equal. A null
// name is the invalid encoding, which encodes to a null CString and decodes to a null String.

#include "core/platform/text/String.h"
#include "core/platform/text/TextCodec.h"
#include "platform/text/CString.h"

namespace Tessaron {

class TextEncoding {
public:
    TextEncoding() = default;
    TextEncoding(const char* name);
    TextEncoding(const String& name);

    bool isValid() const { return m_name; }
    // The canonical name; null for the invalid encoding.
    const char* name() const { return m_name; }
    // The name to show to scripts.
    const char* domName() const;

    // The character a backslash displays as, computed from the registry's present state.
    UChar backslashAsCurrencySymbol() const;
    // The same, as computed when this value was made.
    UChar backslashCharacter() const { return m_backslashAsCurrencySymbol; }

    bool usesVisualOrdering() const;
    bool isJapanese() const;
    bool isNonByteBasedEncoding() const;
    bool isUTF7Encoding() const;
    const TextEncoding& closestByteBasedEquivalent() const;
    const TextEncoding& encodingForFormSubmission() const;

    // Each call uses a codec of its own: the whole text in one go, with flush on.
    CString encode(const UChar*, unsigned length, UnencodableHandling) const;
    String decode(const char*, unsigned length, bool stopOnError, bool& sawError) const;

private:
    const char* m_name = nullptr;
    UChar m_backslashAsCurrencySymbol = '\\';
};

inline bool operator==(const TextEncoding& a, const TextEncoding& b) {
    return a.name() == b.name();
}
inline bool operator!=(const TextEncoding& a, const TextEncoding& b) {
    return a.name() != b.name();
}

const TextEncoding& ASCIIEncoding();
const TextEncoding& Latin1Encoding();
const TextEncoding& UTF16BigEndianEncoding();
const TextEncoding& UTF16LittleEndianEncoding();
const TextEncoding& UTF32BigEndianEncoding();
const TextEncoding& UTF32LittleEndianEncoding();
const TextEncoding& UTF8Encoding();
const TextEncoding& WindowsLatin1Encoding();

} // namespace Tessaron
