// Decodes the input as a resource, once in one chunk and once in chunks of pseudo-random sizes.
//
// One chunk: whatever the decoder settled on (mark, declaration, vote or detector), its text is
// the whole resource decoded in that encoding, a leading mark dropped: no byte is lost or read
// twice while it holds bytes back, switches encoding or flushes.
//
// Both: the same text, encoding and source wherever the decoder promises it: not after the Japanese
// vote or the detector (each judges the bytes the chunks show it) and not for XML that met an error
// (each chunk stops at its own first error).
//
// Byte 0 picks the content type (bits 0-1), the default encoding (bits 2-4), lenient XML
// decoding (bit 5), the charset detector (bit 6) and a hint for it (bit 7); byte 1 seeds the
// chunk sizes and picks the hint (bits 5-7); the rest is the resource.
#include "FuzzBytes.h"

#include "platform/text/TextResourceDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <string>

using namespace Tessaron;

namespace {

// The same characters; a null text and an empty one both hold none.
bool sameText(const String& a, const String& b) {
    return a.length() == b.length() &&
           (!a.length() || !memcmp(a.characters(), b.characters(), a.length() * sizeof(UChar)));
}

struct Settings {
    String mimeType;
    TextEncoding defaultEncoding;
    bool lenient;
    bool detector;
    const char* hint;
};

struct Outcome {
    String text;
    TextEncoding encoding;
    TextResourceDecoder::EncodingSource source;
    bool sawError;
};

Outcome run(const Settings& settings, const char* bytes, size_t size, unsigned seed) {
    RefPtr<TextResourceDecoder> decoder =
        TextResourceDecoder::create(settings.mimeType, settings.defaultEncoding, settings.detector);
    if (settings.lenient)
        decoder->useLenientXMLDecoding();
    decoder->setHintEncoding(settings.hint);
    Outcome outcome;
    size_t at = 0;
    while (at < size) {
        size_t chunk = size - at;
        if (seed) {
            seed = seed * 1103515245 + 12345;
            chunk = std::min<size_t>(chunk, 1 + (seed >> 16) % (seed & 0x100 ? 4096 : 16));
        }
        outcome.text.append(decoder->decode(bytes + at, static_cast<unsigned>(chunk)));
        at += chunk;
    }
    outcome.text.append(decoder->flush());
    outcome.encoding = decoder->encoding();
    outcome.source = decoder->source();
    outcome.sawError = decoder->sawError();
    return outcome;
}

// The text is the bytes decoded in the settled encoding, after the mark it began with (a found
// marks are 2 to 4 bytes, fewer when the resource is shorter).
bool isWholeDecoding(const Outcome& outcome, const char* bytes, size_t size) {
    bool marked = outcome.source == TextResourceDecoder::AutoDetectedEncoding;
    for (size_t markLength : {0, 2, 3, 4}) {
        if (markLength && !marked)
            break;
        size_t skipped = std::min(markLength, size);
        bool sawError = false;
        String expected = outcome.encoding.decode(
            bytes + skipped, static_cast<unsigned>(size - skipped), false, sawError);
        if (sameText(outcome.text, expected))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    static const char* const mimeTypes[] = {"text/plain", "text/html", "application/xml",
                                            "text/css"};
    static const char* const encodings[] = {"windows-1252",   "UTF-8",           "KOI8-R",
                                            "UTF-16LE",       "Shift_JIS",       "EUC-JP",
                                            "x-user-defined", "no-such-encoding"};
    static const char* const hints[] = {"windows-1251", "Shift_JIS",       "UTF-8",
                                        "EUC-KR",       "ISO-8859-7",      "GBK",
                                        "UTF-16BE",     "no-such-encoding"};
    Settings settings{String(mimeTypes[data[0] & 3]), TextEncoding(encodings[(data[0] >> 2) & 7]),
                      (data[0] & 0x20) != 0, (data[0] & 0x40) != 0,
                      data[0] & 0x80 ? hints[data[1] >> 5] : nullptr};
    unsigned seed = data[1] | 0x10000;
    const char* bytes = reinterpret_cast<const char*>(data + 2);
    size -= 2;
    bool xml = (data[0] & 3) == 2;

    Outcome whole = run(settings, bytes, size, 0);
    Outcome chunked = run(settings, bytes, size, seed);
    check(whole.encoding.isValid() && chunked.encoding.isValid());
    if (!(xml && whole.sawError))
        check(isWholeDecoding(whole, bytes, size));

    bool voted = whole.encoding.isJapanese() || chunked.encoding.isJapanese();
    bool detected =
        settings.detector && (whole.source == TextResourceDecoder::AutoDetectedEncoding ||
                              chunked.source == TextResourceDecoder::AutoDetectedEncoding);
    bool stoppedAtErrors = xml && (whole.sawError || chunked.sawError);
    if (!voted && !detected && !stoppedAtErrors) {
        check(whole.encoding == chunked.encoding);
        check(whole.source == chunked.source);
        check(sameText(whole.text, chunked.text));
    }
    return 0;
}
