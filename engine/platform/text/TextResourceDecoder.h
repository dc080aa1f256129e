#pragma once
// Turns the bytes of one fetched resource (a document, style sheet or script), delivered in
// chunks, into text, settling the encoding on the way: a byte-order mark wins over everything;
// an XML declaration, a meta charset in the head of an HTML document or an "@charset" rule at
// the start of a style sheet count while the encoding is still the default or the parent
// frame's; a byte-statistics vote picks among the Japanese encodings; an outside detector may
// be asked. While a declaration might still come, the bytes are held back and decode() returns
// empty text.

#include "core/platform/text/String.h"
#include "platform/text/AtomicString.h"
#include "platform/text/TextEncoding.h"
#include "zarn/FastMalloc.h"
#include "zarn/OwnPtr.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/Vector.h"

namespace Tessaron {

class TextCodec;

class TextResourceDecoder : public Zarn::RefCounted<TextResourceDecoder>,
                            public Zarn::FastAllocBase {
public:
    enum ContentType { PlainText, HTML, XML, CSS };

    enum EncodingSource {
        DefaultEncoding,
        AutoDetectedEncoding,
        EncodingFromXMLHeader,
        EncodingFromMetaTag,
        EncodingFromCSSCharset,
        EncodingFromHTTPHeader,
        UserChosenEncoding,
        EncodingFromParentFrame,
    };

    // MIME type, default encoding, whether the outside detector may be asked.
    static PassRefPtr<TextResourceDecoder> create(const String& mimeType,
                                                  const TextEncoding& defaultEncoding = {},
                                                  bool usesEncodingDetector = false) {
        return adoptRef(new TextResourceDecoder(mimeType, defaultEncoding, usesEncodingDetector));
    }
    ~TextResourceDecoder();

    static ContentType determineContentType(const String& mimeType);
    static const TextEncoding& defaultEncoding(ContentType, const TextEncoding& specifiedDefault);

    // An invalid encoding is ignored. Declarations never settle on UTF-16 or UTF-32, and a meta
    // tag's x-user-defined means windows-1252.
    void setEncoding(const TextEncoding&, EncodingSource);
    const TextEncoding& encoding() const { return m_encoding; }
    EncodingSource source() const { return m_source; }
    ContentType contentType() const { return m_contentType; }

    // The encoding the detector should prefer, by any name the registry knows; null for none.
    void setHintEncoding(const char* name);
    const char* hintEncoding() const { return m_hintEncoding; }

    // XML decoding goes on past malformed bytes on the held-back path and in flush().
    void useLenientXMLDecoding() { m_useLenientXMLDecoding = true; }
    // A codec met malformed bytes.
    bool sawError() const { return m_sawError; }

    // Decodes one chunk; empty text while the bytes are held back.
    String decode(const char* bytes, unsigned length);
    // Decodes whatever is held back and ends the resource: no bytes held, no codec, the
    // byte-order mark looked for again; the encoding and the closed checks stay.
    String flush();

    bool shouldAutoDetect() const;

private:
    TextResourceDecoder(const String& mimeType, const TextEncoding& defaultEncoding,
                        bool usesEncodingDetector);

    // Each returns true once its question is settled, false while it waits for more bytes
    // (which it has then moved into the held bytes).
    unsigned checkForBOM(const char*, unsigned length);
    bool checkForCSSCharset(const char*, unsigned length, bool& movedDataToBuffer);
    bool checkForHeadCharset(const char*, unsigned length, bool& movedDataToBuffer);
    // The checks read the held bytes with the chunk after them, or the chunk alone while
    // nothing is held; a chunk read in place is copied into the held bytes only when the check
    // has to wait for more.
    void viewForScan(const char*, unsigned length, bool& movedDataToBuffer);
    void holdScannedChunk(const char*, unsigned length, bool& movedDataToBuffer);
    bool scanCSSCharset();
    bool scanForHeadCharset();
    enum class XMLDeclarationResult { Wait, NoneOrDeclared, Settled };
    XMLDeclarationResult checkForXMLDeclaration();
    bool scanHead();
    bool skipComment();
    bool skipToTagEnd();
    bool leftHeadAfterTag(bool isStartTag);
    bool checkMetaCharset(const char* tagContent, size_t length);
    void detectJapaneseEncoding(const char*, unsigned length);
    // The outside detector on the start of the bytes; a hit becomes the encoding.
    void detectEncoding(const char*, size_t length);

    void releaseBuffer();

    ContentType m_contentType;
    TextEncoding m_encoding;
    OwnPtr<TextCodec> m_codec;
    EncodingSource m_source = DefaultEncoding;
    const char* m_hintEncoding = nullptr;
    Zarn::Vector<char> m_buffer;
    bool m_checkedForBOM = false;
    bool m_checkedForCSSCharset = false;
    bool m_checkedForHeadCharset = false;
    bool m_useLenientXMLDecoding = false;
    bool m_sawError = false;
    bool m_usesEncodingDetector;

    // Where the checks stopped in the held bytes, so that each chunk costs only its own length:
    // a scan picks up where it could not go on, in the state it had there, which gives the
    // same answers as scanning everything held again. Reset whenever the held bytes go.
    struct CSSScan {
        enum Phase { BeforeQuote, InName, AfterName } phase = BeforeQuote;
        size_t position = 8; // just past "@charset"
        char quote = 0;
        size_t nameStart = 0;
        size_t nameEnd = 0; // just past the closing quote
    };
    struct HeadScan {
        enum Phase { Text, TagName, Comment, StartTag } phase = Text;
        size_t position = 0;
        bool inHead = true;
        AtomicString enclosingTag;
        // The tag being read.
        bool endTag = false;
        bool namespaced = false;
        unsigned nameLength = 0;
        char name[20] = {};
        AtomicString tag;
        // Comment: the first byte after "<!--"; start tag: the first byte after the name.
        size_t contentStart = 0;
        char quote = 0; // the quoted value being skipped inside a start tag, 0 outside one
    };
    // What the checks read (see viewForScan), valid only during a check.
    const char* m_scanBytes = nullptr;
    size_t m_scanSize = 0;
    bool m_chunkScannedInPlace = false;
    CSSScan m_cssScan;
    HeadScan m_headScan;
    size_t m_xmlDeclarationSearch = 0;
    bool m_checkedXMLDeclaration = false;
};

} // namespace Tessaron
