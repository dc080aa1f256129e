/*
 * Feeds a file to the engine's text decoder in pieces and records the text, the charset, how it
 * was found and the time taken. decodeText drives the decoder and asks it for its findings only
 * after the flush. startsWithByteOrderMark and sourceName then turn the source into a word for the
 * report.
 */
#include "demo/TextRoad.h"
#include "demo/EngineText.h"

#include "platform/text/TextResourceDecoder.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <strings.h>

namespace Demo {

using Tessaron::TextResourceDecoder;

// The decoder reports a byte-order mark as auto-detection; the demo tells the two apart by
// whether the bytes start with the mark of the encoding found.
static bool startsWithByteOrderMark(const std::vector<char>& bytes, const char* charset) {
    // The lengths are spelled out because the UTF-32 marks contain zero bytes. The charset has to
    // match as well, since the UTF-16LE mark is also the start of the UTF-32LE one.
    static const struct {
        const char* charset;
        const char* mark;
        size_t length;
    } marks[] = {{"UTF-8", "\xEF\xBB\xBF", 3},
                 {"UTF-16LE", "\xFF\xFE", 2},
                 {"UTF-16BE", "\xFE\xFF", 2},
                 {"UTF-32LE", "\xFF\xFE\x00\x00", 4},
                 {"UTF-32BE", "\x00\x00\xFE\xFF", 4}};
    for (const auto& mark : marks) {
        if (charset && !strcasecmp(charset, mark.charset) && bytes.size() >= mark.length &&
            !memcmp(bytes.data(), mark.mark, mark.length))
            return true;
    }
    return false;
}

static const char* sourceName(TextResourceDecoder::EncodingSource source, bool byteOrderMark) {
    switch (source) {
    case TextResourceDecoder::DefaultEncoding:
        return "default";
    case TextResourceDecoder::AutoDetectedEncoding:
        // Only this source needs the flag; the others name themselves.
        return byteOrderMark ? "byte-order mark" : "detector";
    case TextResourceDecoder::EncodingFromXMLHeader:
        return "XML declaration";
    case TextResourceDecoder::EncodingFromMetaTag:
        return "meta";
    case TextResourceDecoder::EncodingFromCSSCharset:
        return "@charset";
    case TextResourceDecoder::EncodingFromHTTPHeader:
        return "HTTP header";
    case TextResourceDecoder::UserChosenEncoding:
        return "user";
    case TextResourceDecoder::EncodingFromParentFrame:
        return "parent frame";
    }
    return "unknown";
}

DecodedText decodeText(const DemoFile& file) {
    DecodedText result;
    auto start = std::chrono::steady_clock::now();
    // Pages without a declaration fall back to windows-1252 unless the detector finds better.
    RefPtr<TextResourceDecoder> decoder =
        TextResourceDecoder::create(file.mimeType, Tessaron::TextEncoding("windows-1252"), true);
    for (size_t offset = 0; offset < file.bytes.size(); offset += cChunkSize) {
        // The last piece is whatever remains: with chunks of 1,000, a file of 2,500 bytes goes in
        // as 1,000, 1,000 and 500. An empty file skips the loop and only the flush runs.
        size_t length = std::min(cChunkSize, file.bytes.size() - offset);
        result.utf8 +=
            toUTF8(decoder->decode(file.bytes.data() + offset, static_cast<unsigned>(length)));
    }
    // Text the decoder still holds back after the last chunk comes out here, so leaving this out
    // could lose the end of the file. The time measured includes this and the conversions to
    // UTF-8.
    result.utf8 += toUTF8(decoder->flush());
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const char* name = decoder->encoding().name();
    // The name can be null, which a std::string must not be built from.
    result.charset = name ? name : "none";
    result.how = sourceName(decoder->source(), startsWithByteOrderMark(file.bytes, name));
    result.sawError = decoder->sawError();
    return result;
}

} // namespace Demo
