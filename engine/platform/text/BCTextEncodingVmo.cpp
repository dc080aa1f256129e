/*
 * Resolves an encoding name to the registry's canonical pointer and answers questions about the
 * encoding by comparing that pointer. A null m_name marks an unknown encoding, for which encode
 * and decode give null results. Several queries first ask whether the extended names are loaded
 * and return a default if not, because a lookup the base maps can't answer would load them. After
 * that point their lookups are final and can be kept in statics.
 */
#include "platform/text/TextEncoding.h"

#include "core/platform/text/TextCodecICU.h"
#include "platform/text/TextEncodingRegistry.h"
#include "zarn/HashSet.h"
#include "zarn/OwnPtr.h"

namespace Tessaron {

// m_name has to be initialized first, as backslashAsCurrencySymbol() reads it; members are
// initialized in the order of their declaration, not of this list.
TextEncoding::TextEncoding(const char* name)
    : m_name(atomicCanonicalTextEncodingName(name)),
      m_backslashAsCurrencySymbol(backslashAsCurrencySymbol()) {}

TextEncoding::TextEncoding(const String& name)
    : m_name(atomicCanonicalTextEncodingName(name.characters(), name.length())),
      m_backslashAsCurrencySymbol(backslashAsCurrencySymbol()) {}

CString TextEncoding::encode(const UChar* characters, unsigned length,
                             UnencodableHandling handling) const {
    if (!m_name)
        return CString();
    // Empty text in a known encoding gives an empty, non-null result, which callers can tell from
    // the null one for an unknown encoding.
    if (!length)
        return CString("", 0);
    // A new codec for each call means no state is left over from earlier text.
    OwnPtr<TextCodec> codec = newTextCodec(*this);
    if (!codec)
        return CString();
    return codec->encode(characters, length, handling);
}

String TextEncoding::decode(const char* bytes, unsigned length, bool stopOnError,
                            bool& sawError) const {
    if (!m_name)
        return String();
    OwnPtr<TextCodec> codec = newTextCodec(*this);
    if (!codec)
        return String();
    // The true argument is the flush flag: these bytes are the whole input, with no later call to
    // complete them.
    return codec->decode(bytes, length, true, stopOnError, sawError);
}

const char* TextEncoding::domName() const {
    if (noExtendedTextEncodingNameUsed())
        return m_name;
    // Pages name the Windows superset of EUC-KR by the name they know.
    static const char* const windows949 = atomicCanonicalTextEncodingName("windows-949");
    // The null test matters because a failed lookup leaves the static null too, and an unknown
    // encoding would then match it. The other pointer comparisons here guard against the same
    // thing.
    if (m_name && m_name == windows949)
        return "EUC-KR";
    return m_name;
}

UChar TextEncoding::backslashAsCurrencySymbol() const {
    if (noExtendedTextEncodingNameUsed())
        return '\\';
    // Japanese fonts draw the backslash code point as a yen sign in these two encodings.
    static const char* const shiftJISX0213 =
        atomicCanonicalTextEncodingName("Shift_JIS_X0213-2000");
    // Plain name pointers are used because the TextEncoding constructors call this function; a
    // static TextEncoding here would re-enter its own initialization.
    static const char* const eucJP = atomicCanonicalTextEncodingName("EUC-JP");
    if (m_name && (m_name == shiftJISX0213 || m_name == eucJP))
        return 0x00A5;
    return '\\';
}

bool TextEncoding::usesVisualOrdering() const {
    if (noExtendedTextEncodingNameUsed())
        return false;
    static const char* const iso88598 = atomicCanonicalTextEncodingName("ISO-8859-8");
    return m_name && m_name == iso88598;
}

bool TextEncoding::isUTF7Encoding() const {
    if (noExtendedTextEncodingNameUsed())
        return false;
    static const TextEncoding utf7("UTF-7");
    return m_name && *this == utf7;
}

bool TextEncoding::isNonByteBasedEncoding() const {
    if (!m_name)
        return false;
    // Both UTF-16 encodings belong to the base set, so they are recognized even before the
    // extended names are loaded.
    if (*this == UTF16LittleEndianEncoding() || *this == UTF16BigEndianEncoding())
        return true;
    if (noExtendedTextEncodingNameUsed())
        return false;
    // The extended set names the wide encodings in many ways of its own (UTF-32, UCS-4,
    // UnicodeBig, UTF16_PlatformEndian, ...), so the converter decides, not a list of names.
    return TextCodecICU::usesWideCodeUnits(m_name);
}

const TextEncoding& TextEncoding::closestByteBasedEquivalent() const {
    if (isNonByteBasedEncoding())
        return UTF8Encoding();
    return *this;
}

// Differs from closestByteBasedEquivalent in one case: UTF-7 is replaced by UTF-8 as well.
const TextEncoding& TextEncoding::encodingForFormSubmission() const {
    if (isNonByteBasedEncoding() || isUTF7Encoding())
        return UTF8Encoding();
    return *this;
}

namespace {

typedef HashSet<const char*> EncodingNameSet;

// Unknown names are left out, so null never enters the set, and aliases of one encoding share a
// single entry.
void addEncodingName(EncodingNameSet& set, const char* name) {
    if (const char* atomicName = atomicCanonicalTextEncodingName(name))
        set.add(atomicName);
}

// Built only once the extended set exists, when every lookup below has its final answer.
const EncodingNameSet& japaneseEncodings() {
    // Built once by the first caller and never freed, so the returned reference stays valid.
    static const EncodingNameSet* set = [] {
        EncodingNameSet* names = Zarn::fastNew<EncodingNameSet>();
        static const char* const japaneseNames[] = {
            "x-mac-japanese", "cp932",          "JIS_X0201",      "JIS_X0208-1983",
            "JIS_X0208-1990", "JIS_X0212-1990", "JIS_C6226-1978", "Shift_JIS_X0213-2000",
            "ISO-2022-JP",    "ISO-2022-JP-2",  "ISO-2022-JP-1",  "ISO-2022-JP-3",
            "EUC-JP",         "Shift_JIS",
        };
        for (const char* name : japaneseNames)
            addEncodingName(*names, name);
        return names;
    }();
    return *set;
}

} // namespace

bool TextEncoding::isJapanese() const {
    if (noExtendedTextEncodingNameUsed() || !m_name)
        return false;
    return japaneseEncodings().contains(m_name);
}

// Like the accessors below, builds its encoding on the first call, which avoids any dependence on
// the order of static initialization, and returns the same object from then on.
const TextEncoding& ASCIIEncoding() {
    static const TextEncoding encoding("ASCII");
    return encoding;
}

const TextEncoding& Latin1Encoding() {
    static const TextEncoding encoding("Latin-1");
    return encoding;
}

const TextEncoding& UTF16BigEndianEncoding() {
    static const TextEncoding encoding("UTF-16BE");
    return encoding;
}

const TextEncoding& UTF16LittleEndianEncoding() {
    static const TextEncoding encoding("UTF-16LE");
    return encoding;
}

// If the base maps lack this name, the first call loads the extended set, which changes what
// noExtendedTextEncodingNameUsed() reports from then on.
const TextEncoding& UTF32BigEndianEncoding() {
    static const TextEncoding encoding("UTF-32BE");
    return encoding;
}

const TextEncoding& UTF32LittleEndianEncoding() {
    static const TextEncoding encoding("UTF-32LE");
    return encoding;
}

const TextEncoding& UTF8Encoding() {
    static const TextEncoding encoding("UTF-8");
    return encoding;
}

const TextEncoding& WindowsLatin1Encoding() {
    static const TextEncoding encoding("WinLatin-1");
    return encoding;
}

} // namespace Tessaron
