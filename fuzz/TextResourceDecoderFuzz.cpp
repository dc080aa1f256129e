// Decodes the input as a resource, once in one chunk and once in chunks of pseudo-random sizes,
// and checks that both give the same text and encoding wherever the decoder promises it: not
// after the Japanese vote (it judges one chunk at a time) and not for XML that met an error
// (each chunk stops at its own first error).
//
// Byte 0 picks the content type (bits 0-1), the default encoding (bits 2-4) and lenient XML
// decoding (bit 5); byte 1 seeds the chunk sizes; the rest is the resource.
#include "platform/text/TextResourceDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Tessaron;

namespace {

void check(bool condition) {
    if (!condition)
        abort();
}

// The same characters; a null text and an empty one both hold none.
bool sameText(const String& a, const String& b) {
    return a.length() == b.length() &&
           (!a.length() || !memcmp(a.characters(), b.characters(), a.length() * sizeof(UChar)));
}

struct Outcome {
    String text;
    TextEncoding encoding;
    bool sawError;
};

Outcome run(const String& mimeType, const TextEncoding& defaultEncoding, bool lenient,
            const char* bytes, size_t size, unsigned seed) {
    RefPtr<TextResourceDecoder> decoder = TextResourceDecoder::create(mimeType, defaultEncoding);
    if (lenient)
        decoder->useLenientXMLDecoding();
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
    outcome.sawError = decoder->sawError();
    return outcome;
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
    String mimeType(mimeTypes[data[0] & 3]);
    TextEncoding defaultEncoding(encodings[(data[0] >> 2) & 7]);
    bool lenient = data[0] & 0x20;
    unsigned seed = data[1] | 0x10000;
    const char* bytes = reinterpret_cast<const char*>(data + 2);
    size -= 2;

    Outcome whole = run(mimeType, defaultEncoding, lenient, bytes, size, 0);
    Outcome chunked = run(mimeType, defaultEncoding, lenient, bytes, size, seed);
    check(whole.encoding.isValid() && chunked.encoding.isValid());
    bool voted = whole.encoding.isJapanese() || chunked.encoding.isJapanese();
    bool stoppedAtErrors = (data[0] & 3) == 2 && (whole.sawError || chunked.sawError);
    if (!voted && !stoppedAtErrors) {
        check(whole.encoding == chunked.encoding);
        check(sameText(whole.text, chunked.text));
    }
    return 0;
}
