#include "platform/text/TextResourceDecoder.h"

#include "core/platform/DOMImplementation.h"
#include "core/platform/HTMLNames.h"
#include "core/platform/text/TextCodec.h"
#include "core/platform/text/TextEncodingDetector.h"
#include "platform/text/KanjiCode.h"
#include "platform/text/TextEncodingRegistry.h"
#include "zarn/ASCIICType.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Tessaron {

using namespace HTMLNames;

namespace {

// Past this many bytes, a scan that has left the head gives up looking for a meta charset.
constexpr size_t headCharsetScanLimit = 1024;

// The most bytes of a resource's start that the outside detector is shown.
constexpr size_t detectorSampleLimit = 8192;

// Longest tag name the head scan tells apart.
constexpr unsigned maxTagNameLength = 19;

// In declarations and meta values every control byte and every byte past ASCII separates.
inline bool isDeclarationSpace(char c) {
    return static_cast<signed char>(c) <= ' ';
}

inline bool startsWith(const char* data, size_t length, const char* prefix) {
    size_t prefixLength = std::strlen(prefix);
    return length >= prefixLength && !std::memcmp(data, prefix, prefixLength);
}

// The offset of the first occurrence of the ASCII pattern, ignoring ASCII case, at or after
// from; SIZE_MAX when there is none.
size_t findIgnoringASCIICase(const char* data, size_t length, size_t from, const char* pattern) {
    size_t patternLength = std::strlen(pattern);
    if (length < patternLength)
        return SIZE_MAX;
    for (size_t i = from; i + patternLength <= length; ++i) {
        if (equalIgnoringASCIICase(data + i, pattern, patternLength))
            return i;
    }
    return SIZE_MAX;
}

// An encoding named by the bytes. Registry lookups take a NUL-terminated name; short names stay
// on the stack.
TextEncoding findTextEncoding(const char* data, size_t length) {
    Zarn::Vector<char, 64> name;
    name.append(data, length);
    name.append('\0');
    return TextEncoding(name.data());
}

enum class MarkCheck { None, Found, Undecided };

// Looks for a byte-order mark at the start of the first bytes of a resource (count of them,
// at most 4). Undecided while more bytes could still make or unmake a mark; atEnd says no more
// bytes will come.
MarkCheck checkMark(const unsigned char* c, size_t count, bool atEnd, const TextEncoding** encoding,
                    unsigned* markLength) {
    auto at = [&](size_t i) -> unsigned char { return i < count ? c[i] : 0; };
    if (count >= 2 && c[0] == 0xFF && c[1] == 0xFE) {
        // Zeros after it make it UTF-32: wait for the bytes that tell.
        if (count < 4 && !atEnd)
            return MarkCheck::Undecided;
        if (at(2) || at(3)) {
            *encoding = &UTF16LittleEndianEncoding();
            *markLength = 2;
        } else {
            *encoding = &UTF32LittleEndianEncoding();
            *markLength = 4;
        }
        return MarkCheck::Found;
    }
    if (count >= 3 && c[0] == 0xEF && c[1] == 0xBB && c[2] == 0xBF) {
        *encoding = &UTF8Encoding();
        *markLength = 3;
        return MarkCheck::Found;
    }
    if (count >= 2 && c[0] == 0xFE && c[1] == 0xFF) {
        *encoding = &UTF16BigEndianEncoding();
        *markLength = 2;
        return MarkCheck::Found;
    }
    if (count >= 4 && !c[0] && !c[1] && c[2] == 0xFE && c[3] == 0xFF) {
        *encoding = &UTF32BigEndianEncoding();
        *markLength = 4;
        return MarkCheck::Found;
    }
    if (atEnd || count >= 4)
        return MarkCheck::None;
    static const unsigned char marks[][4] = {
        {0xEF, 0xBB, 0xBF}, {0xFE, 0xFF}, {0xFF, 0xFE}, {0x00, 0x00, 0xFE, 0xFF}};
    for (const unsigned char* mark : marks) {
        if (!std::memcmp(c, mark, count))
            return MarkCheck::Undecided;
    }
    return MarkCheck::None;
}

} // namespace

TextResourceDecoder::TextResourceDecoder(const String& mimeType,
                                         const TextEncoding& specifiedDefaultEncoding,
                                         bool usesEncodingDetector)
    : m_contentType(determineContentType(mimeType)),
      m_encoding(defaultEncoding(m_contentType, specifiedDefaultEncoding)),
      m_usesEncodingDetector(usesEncodingDetector) {}

TextResourceDecoder::~TextResourceDecoder() = default;

TextResourceDecoder::ContentType TextResourceDecoder::determineContentType(const String& mimeType) {
    if (equalIgnoringCase(mimeType, "text/css"))
        return CSS;
    if (equalIgnoringCase(mimeType, "text/html"))
        return HTML;
    if (DOMImplementation::isXMLMIMEType(mimeType))
        return XML;
    return PlainText;
}

const TextEncoding& TextResourceDecoder::defaultEncoding(ContentType contentType,
                                                         const TextEncoding& specifiedDefault) {
    // XML without a declaration or a mark is UTF-8.
    if (contentType == XML)
        return UTF8Encoding();
    if (!specifiedDefault.isValid())
        return Latin1Encoding();
    return specifiedDefault;
}

void TextResourceDecoder::setEncoding(const TextEncoding& encoding, EncodingSource source) {
    // Pages name encodings that do not exist; the one we have serves them better than none.
    if (!encoding.isValid())
        return;

    // A page declaring x-user-defined means windows-1252 (only XML sent to scripts means the
    // real thing, and that never comes through a meta tag).
    if (source == EncodingFromMetaTag && !strcasecmp(encoding.name(), "x-user-defined"))
        m_encoding = TextEncoding("windows-1252");
    else if (source == EncodingFromMetaTag || source == EncodingFromXMLHeader ||
             source == EncodingFromCSSCharset)
        // The declaration was readable as ASCII, so the bytes are not UTF-16 or UTF-32.
        m_encoding = encoding.closestByteBasedEquivalent();
    else
        m_encoding = encoding;

    m_codec.clear();
    m_source = source;
}

void TextResourceDecoder::setHintEncoding(const char* name) {
    // Kept as the registry's canonical name, which lives as long as the process.
    m_hintEncoding = name ? TextEncoding(name).name() : nullptr;
}

bool TextResourceDecoder::shouldAutoDetect() const {
    return m_usesEncodingDetector &&
           (m_source == DefaultEncoding || (m_source == EncodingFromParentFrame && m_hintEncoding));
}

void TextResourceDecoder::detectJapaneseEncoding(const char* data, unsigned length) {
    int judged = static_cast<int>(std::min<unsigned>(length, INT_MAX));
    switch (KanjiCode::judge(data, judged)) {
    case KanjiCode::JIS:
        setEncoding(TextEncoding("ISO-2022-JP"), AutoDetectedEncoding);
        break;
    case KanjiCode::EUC:
        setEncoding(TextEncoding("EUC-JP"), AutoDetectedEncoding);
        break;
    case KanjiCode::SJIS:
        setEncoding(TextEncoding("Shift_JIS"), AutoDetectedEncoding);
        break;
    case KanjiCode::ASCII:
        break;
    }
}

void TextResourceDecoder::detectEncoding(const char* data, size_t length) {
    // The first few kilobytes tell the encoding as well as the whole; the rest would only
    // cost time.
    TextEncoding detected;
    if (detectTextEncoding(data, static_cast<unsigned>(std::min(length, detectorSampleLimit)),
                           m_hintEncoding, &detected))
        setEncoding(detected, AutoDetectedEncoding);
}

unsigned TextResourceDecoder::checkForBOM(const char* data, unsigned length) {
    // The first four bytes of the resource: the held ones, then the chunk.
    unsigned char first[4];
    size_t held = m_buffer.size();
    size_t count = std::min<size_t>(4, held + length);
    for (size_t i = 0; i < count; ++i)
        first[i] = static_cast<unsigned char>(i < held ? m_buffer[i] : data[i - held]);

    const TextEncoding* encoding = nullptr;
    unsigned markLength = 0;
    switch (checkMark(first, count, false, &encoding, &markLength)) {
    case MarkCheck::Undecided:
        return 0;
    case MarkCheck::Found:
        setEncoding(*encoding, AutoDetectedEncoding);
        break;
    case MarkCheck::None:
        break;
    }
    m_checkedForBOM = true;
    return markLength;
}

void TextResourceDecoder::viewForScan(const char* data, unsigned length, bool& movedDataToBuffer) {
    // While nothing is held, the chunk is read where it is: a check that settles within it
    // spares copying it (a whole resource, when it comes in one piece).
    if (m_buffer.isEmpty()) {
        m_scanBytes = data;
        m_scanSize = length;
        m_chunkScannedInPlace = true;
        return;
    }
    m_buffer.append(data, length);
    movedDataToBuffer = true;
    m_scanBytes = m_buffer.data();
    m_scanSize = m_buffer.size();
}

void TextResourceDecoder::holdScannedChunk(const char* data, unsigned length,
                                           bool& movedDataToBuffer) {
    if (!m_chunkScannedInPlace)
        return;
    m_chunkScannedInPlace = false;
    m_buffer.append(data, length);
    movedDataToBuffer = true;
}

bool TextResourceDecoder::checkForCSSCharset(const char* data, unsigned length,
                                             bool& movedDataToBuffer) {
    if (m_source != DefaultEncoding && m_source != EncodingFromParentFrame) {
        m_checkedForCSSCharset = true;
        return true;
    }
    viewForScan(data, length, movedDataToBuffer);
    if (scanCSSCharset())
        return true;
    holdScannedChunk(data, length, movedDataToBuffer);
    return false;
}

bool TextResourceDecoder::scanCSSCharset() {
    const char* bytes = m_scanBytes;
    size_t size = m_scanSize;
    if (size <= 8)
        return false;
    if (!startsWith(bytes, size, "@charset")) {
        m_checkedForCSSCharset = true;
        return true;
    }

    CSSScan& scan = m_cssScan;
    if (scan.phase == CSSScan::BeforeQuote) {
        while (scan.position < size &&
               (bytes[scan.position] == ' ' || bytes[scan.position] == '\t'))
            ++scan.position;
        if (scan.position == size)
            return false;
        char quote = bytes[scan.position];
        if (quote != '"' && quote != '\'') {
            m_checkedForCSSCharset = true;
            return true;
        }
        scan.quote = quote;
        scan.nameStart = ++scan.position;
        scan.phase = CSSScan::InName;
    }
    if (scan.phase == CSSScan::InName) {
        const void* closingQuote =
            std::memchr(bytes + scan.position, scan.quote, size - scan.position);
        if (!closingQuote) {
            scan.position = size;
            return false;
        }
        scan.position = static_cast<const char*>(closingQuote) - bytes + 1;
        scan.nameEnd = scan.position;
        scan.phase = CSSScan::AfterName;
    }
    while (scan.position < size && (bytes[scan.position] == ' ' || bytes[scan.position] == '\t'))
        ++scan.position;
    if (scan.position == size)
        return false;
    // The closing quote goes along with the name; the registry ignores it.
    if (bytes[scan.position] == ';')
        setEncoding(findTextEncoding(bytes + scan.nameStart, scan.nameEnd - scan.nameStart),
                    EncodingFromCSSCharset);
    m_checkedForCSSCharset = true;
    return true;
}

bool TextResourceDecoder::checkForHeadCharset(const char* data, unsigned length,
                                              bool& movedDataToBuffer) {
    // An encoding this check took from the declaration does not end it: a meta charset read
    // after the declaration wins in a page, and must win however the page is cut.
    const bool declaredByThisCheck = m_checkedXMLDeclaration && m_source == EncodingFromXMLHeader;
    if (m_source != DefaultEncoding && m_source != EncodingFromParentFrame &&
        !declaredByThisCheck) {
        m_checkedForHeadCharset = true;
        return true;
    }

    viewForScan(data, length, movedDataToBuffer);
    if (scanForHeadCharset())
        return true;
    holdScannedChunk(data, length, movedDataToBuffer);
    return false;
}

bool TextResourceDecoder::scanForHeadCharset() {
    if (m_scanSize < 8)
        return false;

    if (!m_checkedXMLDeclaration) {
        switch (checkForXMLDeclaration()) {
        case XMLDeclarationResult::Wait:
            return false;
        case XMLDeclarationResult::Settled:
            m_checkedForHeadCharset = true;
            return true;
        case XMLDeclarationResult::NoneOrDeclared:
            m_checkedXMLDeclaration = true;
            break;
        }
    }

    // Only the declaration counts for XML.
    if (m_contentType == XML) {
        m_checkedForHeadCharset = true;
        return true;
    }

    // A meta charset may have come after a declaration without an encoding.
    if (scanHead()) {
        m_checkedForHeadCharset = true;
        return true;
    }
    return false;
}

TextResourceDecoder::XMLDeclarationResult TextResourceDecoder::checkForXMLDeclaration() {
    const char* bytes = m_scanBytes;
    size_t size = m_scanSize;

    if (startsWith(bytes, size, "<?xml")) {
        const void* found =
            std::memchr(bytes + m_xmlDeclarationSearch, '>', size - m_xmlDeclarationSearch);
        if (!found) {
            m_xmlDeclarationSearch = size;
            return XMLDeclarationResult::Wait;
        }
        // The declaration is everything before its ">"; the encoding must lie inside it.
        size_t length = static_cast<const char*>(found) - bytes;
        const char* keyword =
            length >= 8 ? static_cast<const char*>(memmem(bytes, length, "encoding", 8)) : nullptr;
        if (keyword) {
            size_t i = keyword - bytes + 8;
            while (i < length && isDeclarationSpace(bytes[i]))
                ++i;
            if (i < length && bytes[i] == '=') {
                ++i;
                while (i < length && isDeclarationSpace(bytes[i]))
                    ++i;
                if (i < length && (bytes[i] == '"' || bytes[i] == '\'')) {
                    char quote = bytes[i++];
                    const void* closingQuote = std::memchr(bytes + i, quote, length - i);
                    if (closingQuote)
                        setEncoding(
                            findTextEncoding(bytes + i,
                                             static_cast<const char*>(closingQuote) - (bytes + i)),
                            EncodingFromXMLHeader);
                }
            }
        }
        return XMLDeclarationResult::NoneOrDeclared;
    }

    // A declaration in UTF-16 or UTF-32 without a byte-order mark.
    static const struct {
        char pattern[8];
        size_t length;
        const TextEncoding& (*encoding)();
    } wideDeclarations[] = {
        {{'<', 0, '?', 0, 'x', 0}, 6, UTF16LittleEndianEncoding},
        {{0, '<', 0, '?', 0, 'x'}, 6, UTF16BigEndianEncoding},
        {{'<', 0, 0, 0, '?', 0, 0, 0}, 8, UTF32LittleEndianEncoding},
        {{0, 0, 0, '<', 0, 0, 0, '?'}, 8, UTF32BigEndianEncoding},
    };
    for (const auto& declaration : wideDeclarations) {
        if (size >= declaration.length &&
            !std::memcmp(bytes, declaration.pattern, declaration.length)) {
            setEncoding(declaration.encoding(), AutoDetectedEncoding);
            return XMLDeclarationResult::Settled;
        }
    }
    return XMLDeclarationResult::NoneOrDeclared;
}

bool TextResourceDecoder::skipComment() {
    HeadScan& scan = m_headScan;
    const char* bytes = m_scanBytes;
    size_t size = m_scanSize;
    size_t& position = scan.position;

    if (position == scan.contentStart) {
        if (position == size)
            return false;
        // "<!-->" is a whole comment.
        if (bytes[position] == '>') {
            ++position;
            return true;
        }
    }
    while (position + 2 < size) {
        if (bytes[position] == '-' && bytes[position + 1] == '-') {
            if (bytes[position + 2] == '>') {
                position += 3;
                return true;
            }
            // The "--!>" that pages use as an end.
            if (position + 3 < size && bytes[position + 2] == '!' && bytes[position + 3] == '>') {
                position += 4;
                return true;
            }
        }
        ++position;
    }
    return false;
}

bool TextResourceDecoder::skipToTagEnd() {
    HeadScan& scan = m_headScan;
    const char* bytes = m_scanBytes;
    size_t size = m_scanSize;
    size_t& position = scan.position;

    while (position < size) {
        if (scan.quote) {
            const void* closingQuote = std::memchr(bytes + position, scan.quote, size - position);
            if (!closingQuote) {
                position = size;
                return false;
            }
            position = static_cast<const char*>(closingQuote) - bytes + 1;
            scan.quote = 0;
            continue;
        }
        char c = bytes[position++];
        if (c == '>')
            return true;
        if (c == '"' || c == '\'')
            scan.quote = c;
    }
    return false;
}

bool TextResourceDecoder::leftHeadAfterTag(bool isStartTag) {
    HeadScan& scan = m_headScan;
    const AtomicString& tag = scan.tag;
    if (scan.enclosingTag.isNull()) {
        bool mayBeInHead =
            tag == scriptTag.localName() || tag == noscriptTag.localName() ||
            tag == styleTag.localName() || tag == linkTag.localName() ||
            tag == metaTag.localName() || tag == objectTag.localName() ||
            tag == titleTag.localName() || tag == baseTag.localName() ||
            (isStartTag && (tag == htmlTag.localName() || tag == headTag.localName()));
        if (!mayBeInHead && isASCIIAlpha(tag[0]))
            scan.inHead = false;
    }
    return scan.position >= headCharsetScanLimit && !scan.inHead;
}

bool TextResourceDecoder::scanHead() {
    HTMLNames::init();
    HeadScan& scan = m_headScan;
    const char* bytes = m_scanBytes;
    size_t size = m_scanSize;

    for (;;) {
        switch (scan.phase) {
        case HeadScan::Text: {
            size_t& position = scan.position;
            while (position + 3 < size && bytes[position] != '<') {
                const void* found = std::memchr(bytes + position, '<', size - position);
                position = found ? static_cast<const char*>(found) - bytes : size;
            }
            if (position + 3 >= size)
                return false;
            if (bytes[position + 1] == '!' && bytes[position + 2] == '-' &&
                bytes[position + 3] == '-') {
                position += 4;
                scan.contentStart = position;
                scan.phase = HeadScan::Comment;
                break;
            }
            // Only a letter, "/", "!" or "?" after "<" opens a tag: the "<" of "a < b" in a
            // script or a title is text, and so is any quote after it.
            const char next = bytes[position + 1];
            if (!isASCIIAlpha(next) && next != '/' && next != '!' && next != '?') {
                ++position;
                break;
            }
            ++position;
            scan.endTag = bytes[position] == '/';
            if (scan.endTag)
                ++position;
            scan.namespaced = false;
            scan.nameLength = 0;
            scan.phase = HeadScan::TagName;
            break;
        }

        case HeadScan::Comment: {
            bool closed = skipComment();
            if (scan.position >= headCharsetScanLimit && !scan.inHead)
                return true;
            if (!closed) {
                // Every position from which an end could still be found with more bytes.
                if (scan.position > scan.contentStart)
                    scan.position = std::max(scan.contentStart, size >= 3 ? size - 3 : 0);
                return false;
            }
            scan.phase = HeadScan::Text;
            break;
        }

        case HeadScan::TagName: {
            size_t& position = scan.position;
            while (scan.nameLength < maxTagNameLength) {
                if (position == size)
                    return false;
                char c = bytes[position];
                if (c == ':') {
                    // A namespace prefix: the name starts again after it.
                    scan.nameLength = 0;
                    scan.namespaced = true;
                    ++position;
                    continue;
                }
                if (!isASCIIAlphanumeric(c))
                    break;
                scan.name[scan.nameLength++] = toASCIILower(c);
                ++position;
            }
            scan.name[scan.nameLength] = '\0';
            scan.tag = AtomicString(scan.name);

            // Inside title, script and noscript, tags are text until the element's end tag.
            if (scan.enclosingTag.isNull()) {
                if (scan.tag == titleTag.localName() || scan.tag == scriptTag.localName() ||
                    scan.tag == noscriptTag.localName())
                    scan.enclosingTag = scan.tag;
            } else if (scan.endTag && scan.tag == scan.enclosingTag) {
                scan.enclosingTag = AtomicString();
            }

            if (scan.endTag) {
                scan.phase = HeadScan::Text;
                if (leftHeadAfterTag(false))
                    return true;
                break;
            }
            scan.contentStart = position;
            scan.quote = 0;
            scan.phase = HeadScan::StartTag;
            break;
        }

        case HeadScan::StartTag: {
            if (!skipToTagEnd())
                return false;
            scan.phase = HeadScan::Text;
            if (scan.tag == metaTag.localName() && !scan.namespaced) {
                if (checkMetaCharset(bytes + scan.contentStart, scan.position - scan.contentStart))
                    return true;
                break;
            }
            if (leftHeadAfterTag(true))
                return true;
            break;
        }
        }
    }
}

bool TextResourceDecoder::checkMetaCharset(const char* tag, size_t length) {
    size_t position = 0;
    while (length - position >= 7) {
        position = findIgnoringASCIICase(tag, length, position, "charset");
        if (position == SIZE_MAX)
            return false;
        position += 7;
        while (position < length && isDeclarationSpace(tag[position]))
            ++position;
        if (position == length)
            return false;
        if (tag[position] != '=') {
            ++position;
            continue;
        }
        while (position < length && (isDeclarationSpace(tag[position]) || tag[position] == '=' ||
                                     tag[position] == '"' || tag[position] == '\''))
            ++position;
        if (position == length)
            return false;
        size_t valueEnd = position;
        while (valueEnd < length && !isDeclarationSpace(tag[valueEnd]) && tag[valueEnd] != '"' &&
               tag[valueEnd] != '\'' && tag[valueEnd] != ';' && tag[valueEnd] != '>')
            ++valueEnd;
        setEncoding(findTextEncoding(tag + position, valueEnd - position), EncodingFromMetaTag);
        if (m_source == EncodingFromMetaTag)
            return true;
        if (valueEnd == length || tag[valueEnd] == '/' || tag[valueEnd] == '>')
            return false;
        position = valueEnd + 1;
    }
    return false;
}

void TextResourceDecoder::releaseBuffer() {
    m_buffer.clear();
    m_cssScan = CSSScan();
    m_headScan = HeadScan();
    m_xmlDeclarationSearch = 0;
    m_checkedXMLDeclaration = false;
}

String TextResourceDecoder::decode(const char* data, unsigned length) {
    unsigned lengthOfBOM = 0;
    if (!m_checkedForBOM) {
        lengthOfBOM = checkForBOM(data, length);
        if (!m_checkedForBOM) {
            // The bytes so far may be the start of a mark: keep them until that is settled.
            m_buffer.append(data, length);
            return StringImpl::empty();
        }
    }

    bool movedDataToBuffer = false;
    m_chunkScannedInPlace = false;
    if (m_contentType == CSS && !m_checkedForCSSCharset) {
        if (!checkForCSSCharset(data, length, movedDataToBuffer))
            return StringImpl::empty();
    }
    if ((m_contentType == HTML || m_contentType == XML) && !m_checkedForHeadCharset) {
        if (!checkForHeadCharset(data, length, movedDataToBuffer))
            return StringImpl::empty();
    }

    // Held bytes are released with this chunk: it joins them before the detector looks.
    if (!m_buffer.isEmpty() && !movedDataToBuffer) {
        m_buffer.append(data, length);
        movedDataToBuffer = true;
    }

    // The vote looks at this chunk only. The detector looks at the bytes held so far, this
    // chunk among them, when there are any: the head check may have held a page back over many
    // small chunks, and the last of them alone is often too little to tell anything.
    if (m_source != AutoDetectedEncoding && m_source != UserChosenEncoding &&
        m_encoding.isJapanese()) {
        detectJapaneseEncoding(data, length);
    } else if (shouldAutoDetect()) {
        if (m_buffer.isEmpty())
            detectEncoding(data, length);
        else
            detectEncoding(m_buffer.data(), m_buffer.size());
    }

    if (!m_codec)
        m_codec = newTextCodec(m_encoding);

    // A chunk a check read in place is what is held: it is released as held bytes are.
    const bool heldInPlace = m_chunkScannedInPlace;
    m_chunkScannedInPlace = false;
    if (m_buffer.isEmpty() && !heldInPlace) {
        if (!m_codec)
            return String();
        lengthOfBOM = std::min(lengthOfBOM, length);
        return m_codec->decode(data + lengthOfBOM, length - lengthOfBOM, false,
                               m_contentType == XML, m_sawError);
    }

    if (!heldInPlace && !movedDataToBuffer)
        m_buffer.append(data, length);
    const char* held = heldInPlace ? data : m_buffer.data();
    size_t heldSize = heldInPlace ? length : m_buffer.size();
    String result;
    if (m_codec) {
        size_t skipped = std::min<size_t>(lengthOfBOM, heldSize);
        result = m_codec->decode(held + skipped, static_cast<unsigned>(heldSize - skipped), false,
                                 m_contentType == XML && !m_useLenientXMLDecoding, m_sawError);
    }
    releaseBuffer();
    return result;
}

String TextResourceDecoder::flush() {
    // Bytes that could still have grown into a mark are all there will be.
    unsigned lengthOfBOM = 0;
    if (!m_checkedForBOM && !m_buffer.isEmpty()) {
        unsigned char first[4];
        size_t count = std::min<size_t>(4, m_buffer.size());
        std::memcpy(first, m_buffer.data(), count);
        const TextEncoding* encoding = nullptr;
        if (checkMark(first, count, true, &encoding, &lengthOfBOM) == MarkCheck::Found)
            setEncoding(*encoding, AutoDetectedEncoding);
        lengthOfBOM = std::min<size_t>(lengthOfBOM, m_buffer.size());
    }

    // Nothing settled the encoding while bytes were held: the detector sees their start.
    if (!m_buffer.isEmpty() && shouldAutoDetect() &&
        (((m_contentType == HTML || m_contentType == XML) && !m_checkedForHeadCharset) ||
         (m_contentType == CSS && !m_checkedForCSSCharset))) {
        detectEncoding(m_buffer.data(), m_buffer.size());
    }

    if (!m_codec)
        m_codec = newTextCodec(m_encoding);
    String result;
    if (m_codec)
        result = m_codec->decode(m_buffer.data() + lengthOfBOM,
                                 static_cast<unsigned>(m_buffer.size() - lengthOfBOM), true,
                                 m_contentType == XML && !m_useLenientXMLDecoding, m_sawError);
    releaseBuffer();
    m_codec.clear();
    // A new resource may begin with a mark of its own.
    m_checkedForBOM = false;
    return result;
}

} // namespace Tessaron
