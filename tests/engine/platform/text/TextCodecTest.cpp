// The codecs: windows-1252 against ICU's uconv for every byte, UTF-16 against iconv(3) with
// every chunk split, x-user-defined, the unencodable-character modes, and the ICU family
// against iconv on real text in several encodings.
#include "core/platform/text/TextCodec.h"
#include "TextTestSupport.h"
#include "core/platform/text/ICUConverterWrapper.h"
#include "platform/ThreadGlobalData.h"
#include "platform/text/TextEncoding.h"
#include "platform/text/TextEncodingRegistry.h"
#include "zarn/OwnPtr.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unistd.h>
#include <vector>

using namespace Tessaron;

namespace {

std::u16string unitsOf(const String& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.characters()), s.length());
}

std::string bytesOf(const CString& s) {
    return std::string(s.data(), s.length());
}

CString encode(const char* encoding, const std::u16string& text,
               UnencodableHandling handling = QuestionMarksForUnencodables) {
    return TextEncoding(encoding).encode(reinterpret_cast<const Tessaron::UChar*>(text.data()),
                                         static_cast<unsigned>(text.size()), handling);
}

String decode(const char* encoding, const std::string& bytes) {
    bool sawError = false;
    return TextEncoding(encoding).decode(bytes.data(), static_cast<unsigned>(bytes.size()), false,
                                         sawError);
}

std::string allBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

// Runs uconv over the bytes; fails the test when the tool is missing.
std::u16string uconvToUTF16(const char* from, const std::string& bytes) {
    char inPath[] = "/tmp/velmora-uconv-XXXXXX";
    int fd = mkstemp(inPath);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    std::string command = std::string("uconv -f ") + from + " -t UTF-16LE " + inPath;
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    size_t n;
    while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    int status = pipe ? pclose(pipe) : -1;
    unlink(inPath);
    EXPECT_EQ(status, 0) << "uconv (package icu-devtools) is needed for this test";
    std::u16string units(out.size() / 2, u'\0');
    std::memcpy(units.data(), out.data(), units.size() * 2);
    return units;
}

TEST(TextCodecLatin1, EveryByteMatchesUconvWindows1252) {
    std::u16string expected = uconvToUTF16("windows-1252", allBytes());
    ASSERT_EQ(expected.size(), 256U);
    for (const char* name : {"windows-1252", "ISO-8859-1", "US-ASCII"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(unitsOf(decode(name, allBytes())), expected);
        // And every character comes back as its byte.
        EXPECT_EQ(bytesOf(encode(name, expected)), allBytes());
    }
    // Long text runs through the block-wise paths, with ASCII-only blocks between others and
    // a length that leaves a tail.
    std::mt19937 random(1252);
    std::string bytes;
    std::u16string text;
    for (int i = 0; i < 9001; ++i) {
        unsigned char b = (i / 2048) % 2 ? random() % 0x80 : random() % 0x100;
        bytes.push_back(static_cast<char>(b));
        text.push_back(expected[b]);
    }
    EXPECT_EQ(unitsOf(decode("windows-1252", bytes)), text);
    EXPECT_EQ(bytesOf(encode("windows-1252", text)), bytes);
    // The five bytes windows-1252 leaves undefined stand for themselves.
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(expected[b], b);
}

TEST(TextCodecLatin1, EdgeCases) {
    EXPECT_EQ(unitsOf(decode("US-ASCII", "\x41\x80\x81")), u"A\u20AC\u0081");
    EXPECT_EQ(unitsOf(decode("latin1", "plain ascii")), u"plain ascii");
    String empty = decode("latin1", "");
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());

    EXPECT_EQ(bytesOf(encode("latin1", u"\u20AC")), "\x80");
    EXPECT_EQ(bytesOf(encode("US-ASCII", u"\u00E9")), "\xE9");
    EXPECT_EQ(bytesOf(encode("latin1", u"\u0080\u4E00")), "??");
    // A pair is one character with one replacement; a lone surrogate stands for itself.
    EXPECT_EQ(bytesOf(encode("latin1", u"a\U0001F600b", EntitiesForUnencodables)), "a&#128512;b");
    EXPECT_EQ(bytesOf(encode("latin1",
                             u"a\xD800"
                             u"b\xDC00",
                             EntitiesForUnencodables)),
              "a&#55296;b&#56320;");
}

// ICU's windows-1252 converter decides which code points have a byte and which units make one
// code point; each code point it cannot encode gets the replacement of the mode, so the codec's
// choices and where its replacements go are checked against ICU's.
void replaceUnencodable(const void* context, UConverterFromUnicodeArgs* args, const ::UChar*,
                        int32_t, UChar32 codePoint, UConverterCallbackReason reason,
                        UErrorCode* error) {
    if (reason > UCNV_IRREGULAR)
        return;
    UnencodableReplacementArray replacement;
    int length = TextCodec::getUnencodableReplacement(
        static_cast<unsigned>(codePoint), *static_cast<const UnencodableHandling*>(context),
        replacement);
    *error = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, replacement, length, 0, error);
}

std::string encodeWindows1252ICU(const std::u16string& text, UnencodableHandling handling) {
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-1252", &error);
    ucnv_setFromUCallBack(converter, replaceUnencodable, &handling, nullptr, nullptr, &error);
    std::string bytes(text.size() * sizeof(UnencodableReplacementArray) + 16, '\0');
    int32_t length = ucnv_fromUChars(converter, bytes.data(), static_cast<int32_t>(bytes.size()),
                                     reinterpret_cast<const ::UChar*>(text.data()),
                                     static_cast<int32_t>(text.size()), &error);
    ucnv_close(converter);
    EXPECT_TRUE(U_SUCCESS(error)) << u_errorName(error);
    bytes.resize(U_SUCCESS(error) ? length : 0);
    return bytes;
}

// Our bytes and ICU's in every mode, reporting the first difference rather than whole texts.
void expectEncodesAsICU(const std::u16string& text, const std::string& what) {
    for (UnencodableHandling handling : {QuestionMarksForUnencodables, EntitiesForUnencodables,
                                         URLEncodedEntitiesForUnencodables}) {
        std::string ours = bytesOf(encode("windows-1252", text, handling));
        std::string icu = encodeWindows1252ICU(text, handling);
        if (ours == icu)
            continue;
        size_t at = 0;
        while (at < ours.size() && at < icu.size() && ours[at] == icu[at])
            ++at;
        size_t from = at > 16 ? at - 16 : 0;
        ADD_FAILURE() << what << ", mode " << handling << ": bytes differ at " << at << ": ours \""
                      << ours.substr(from, 40) << "\", ICU's \"" << icu.substr(from, 40) << "\"";
        return;
    }
}

TEST(TextCodecLatin1, EncodesEveryCodePointAsICU) {
    // Every unit in order, so that blocks hold long stretches of characters with no byte and
    // U+DBFF U+DC00 makes the one pair; then every unit alone between ASCII letters, so that
    // each surrogate is lone; then supplementary code points as pairs, and a reversed pair.
    std::u16string inOrder, apart;
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
        inOrder.push_back(static_cast<char16_t>(unit));
        apart.push_back(static_cast<char16_t>(unit));
        apart.push_back(u'x');
    }
    for (unsigned codePoint = 0x10000; codePoint <= 0x10FFFF; codePoint += 0xFFF) {
        apart.push_back(static_cast<char16_t>(0xD7C0 + (codePoint >> 10)));
        apart.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    }
    apart += u"\U0010FFFF\xDC00\xD800x";
    expectEncodesAsICU(inOrder, "every unit in order");
    expectEncodesAsICU(apart, "every unit apart");
}

TEST(TextCodecLatin1, EncodesAsICUAtEveryBlockOffset) {
    // Characters with a byte: ASCII, U+0000, U+007F, U+0081 (a byte windows-1252 leaves
    // undefined), U+00A0, U+00FF and characters of the 80-9F row.
    const std::u16string encodable = u"a\u00E9\u20AC b\u0081\u00A0\u007F\u0152z\u2122\u00FF\u0000";
    // Characters with none: past the row, the row's own gap, lone surrogates both ways round,
    // a pair, the last unit, and the unit just past U+00FF.
    const std::u16string intruders[] = {u"\u4E00",     u"\u0080", u"\xD800", u"\xDC00",
                                        u"\U0001F600", u"\uFFFF", u"\u0100", u"\u009F"};
    for (bool asciiOnly : {true, false}) {
        for (size_t length = 0; length <= 80; ++length) {
            std::u16string text;
            for (size_t i = 0; i < length; ++i)
                text.push_back(asciiOnly ? static_cast<char16_t>(u'a' + i % 26)
                                         : encodable[i * 7 % encodable.size()]);
            std::string what = (asciiOnly ? "ASCII" : "mixed") + std::string(" of length ") +
                               std::to_string(length);
            expectEncodesAsICU(text, what);
            for (size_t at = 0; at < length; ++at) {
                for (const std::u16string& intruder : intruders) {
                    std::u16string changed = text;
                    changed.replace(at, std::min(intruder.size(), length - at), intruder);
                    expectEncodesAsICU(changed, what + ", no byte at " + std::to_string(at));
                    // A second one later in the same block: the fast path starts again after
                    // the first.
                    if (at + 3 < changed.size()) {
                        changed[at + 3] = u'\u4E01';
                        expectEncodesAsICU(changed, what + ", no byte at " + std::to_string(at) +
                                                        " and " + std::to_string(at + 3));
                    }
                }
            }
        }
    }
}

TEST(TextCodecUserDefined, DecodesAndEncodesEveryByte) {
    String text = decode("x-user-defined", allBytes());
    ASSERT_EQ(text.length(), 256U);
    EXPECT_EQ(text[0x7F], 0x7F);
    EXPECT_EQ(text[0x80], 0xF780);
    EXPECT_EQ(text[0xFF], 0xF7FF);
    EXPECT_EQ(bytesOf(encode("x-user-defined", unitsOf(text))), allBytes());
    EXPECT_EQ(bytesOf(encode("x-user-defined", u"\uF7FF")), "\xFF");
    EXPECT_EQ(bytesOf(encode("x-user-defined", u"a\u00E9\uF77F\uF800")), "a???");
}

struct HandlingCase {
    const char* encoding;
    UnencodableHandling handling;
    const char* expected;
};

TEST(TextCodec, UnencodableCharactersInEachMode) {
    // U+4E00 and U+1F600 have no byte in either single-byte encoding; the ICU family
    // replaces the same way, also for a lone surrogate.
    const std::u16string text = u"a\u4E00b\U0001F600";
    const HandlingCase cases[] = {
        {"windows-1252", QuestionMarksForUnencodables, "a?b?"},
        {"windows-1252", EntitiesForUnencodables, "a&#19968;b&#128512;"},
        {"windows-1252", URLEncodedEntitiesForUnencodables, "a%26%2319968%3Bb%26%23128512%3B"},
        {"x-user-defined", QuestionMarksForUnencodables, "a?b?"},
        {"x-user-defined", EntitiesForUnencodables, "a&#19968;b&#128512;"},
        {"x-user-defined", URLEncodedEntitiesForUnencodables, "a%26%2319968%3Bb%26%23128512%3B"},
        {"KOI8-R", QuestionMarksForUnencodables, "a?b?"},
        {"KOI8-R", EntitiesForUnencodables, "a&#19968;b&#128512;"},
        {"KOI8-R", URLEncodedEntitiesForUnencodables, "a%26%2319968%3Bb%26%23128512%3B"},
    };
    for (const HandlingCase& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + " mode " + std::to_string(c.handling));
        EXPECT_EQ(bytesOf(encode(c.encoding, text, c.handling)), c.expected);
    }
    EXPECT_EQ(bytesOf(encode("UTF-8", u"x\xD800y", EntitiesForUnencodables)), "x&#55296;y");

    UnencodableReplacementArray replacement;
    EXPECT_EQ(TextCodec::getUnencodableReplacement(0xFFFFFFFFU, URLEncodedEntitiesForUnencodables,
                                                   replacement),
              19);
    EXPECT_STREQ(replacement, "%26%234294967295%3B");
    EXPECT_EQ(TextCodec::getUnencodableReplacement(0, EntitiesForUnencodables, replacement), 4);
    EXPECT_STREQ(replacement, "&#0;");
}

// Random text with surrogate pairs in it, as UTF-32 code points.
std::u32string sampleCodePoints(unsigned seed, size_t count) {
    std::mt19937 random(seed);
    std::u32string text;
    while (text.size() < count) {
        switch (random() % 4) {
        case 0:
            text.push_back(0x20 + random() % 0x5F);
            break;
        case 1:
            text.push_back(0xA0 + random() % 0x700);
            break;
        case 2: {
            char32_t c = 0x800 + random() % (0xFFFE - 0x800);
            if (c < 0xD800 || c > 0xDFFF)
                text.push_back(c);
            break;
        }
        default:
            text.push_back(0x10000 + random() % 0xFFFF0);
        }
    }
    return text;
}

std::u16string toUTF16(const std::u32string& text) {
    std::u16string units;
    for (char32_t c : text) {
        if (c >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return units;
}

std::u16string decodeInChunks(const char* encoding, const std::string& bytes,
                              const std::vector<size_t>& cuts) {
    Zarn::OwnPtr<TextCodec> codec = newTextCodec(TextEncoding(encoding));
    std::u16string text;
    size_t start = 0;
    bool sawError = false;
    for (size_t i = 0; i <= cuts.size(); ++i) {
        size_t end = i < cuts.size() ? cuts[i] : bytes.size();
        String piece = codec->decode(bytes.data() + start, static_cast<unsigned>(end - start),
                                     i == cuts.size(), false, sawError);
        text += unitsOf(piece);
        start = end;
    }
    EXPECT_FALSE(sawError);
    return text;
}

TEST(TextCodecUTF16, MatchesIconvAtEveryChunkSplit) {
    std::u32string codePoints = sampleCodePoints(16, 300);
    std::string utf32(reinterpret_cast<const char*>(codePoints.data()), codePoints.size() * 4);
    const std::u16string expected = toUTF16(codePoints);
    for (const char* encoding : {"UTF-16LE", "UTF-16BE"}) {
        SCOPED_TRACE(encoding);
        bool converted = false;
        std::string bytes = TextTestSupport::iconvConvert(encoding, "UTF-32LE", utf32, &converted);
        ASSERT_TRUE(converted);
        ASSERT_EQ(bytes.size(), expected.size() * 2);

        // Our encoder gives iconv's bytes, and iconv reads ours back.
        EXPECT_EQ(bytesOf(encode(encoding, expected)), bytes);
        std::string back = TextTestSupport::iconvConvert("UTF-32LE", encoding, bytes, &converted);
        ASSERT_TRUE(converted);
        EXPECT_EQ(back, utf32);

        EXPECT_EQ(unitsOf(decode(encoding, bytes)), expected);
        for (size_t cut = 0; cut <= bytes.size(); ++cut)
            ASSERT_EQ(decodeInChunks(encoding, bytes, {cut}), expected) << "cut at " << cut;
        // Odd bytes carried over many small chunks.
        for (size_t step : {1, 3, 5, 7}) {
            std::vector<size_t> cuts;
            for (size_t at = step; at < bytes.size(); at += step)
                cuts.push_back(at);
            EXPECT_EQ(decodeInChunks(encoding, bytes, cuts), expected) << "step " << step;
        }
    }
}

TEST(TextCodecUTF16, EdgeCases) {
    Zarn::OwnPtr<TextCodec> le = newTextCodec(UTF16LittleEndianEncoding());
    bool sawError = false;
    String first = le->decode("\x41", 1, false, false, sawError);
    EXPECT_FALSE(first.isNull());
    EXPECT_TRUE(first.isEmpty());
    EXPECT_EQ(unitsOf(le->decode("\x00\x42", 2, false, false, sawError)), u"A");
    // A zero-length chunk is the null string and keeps the byte.
    EXPECT_TRUE(le->decode("", 0, false, false, sawError).isNull());
    EXPECT_EQ(unitsOf(le->decode("\x00", 1, true, false, sawError)), u"B");
    // An odd last byte at flush stays buffered and goes with the codec.
    EXPECT_TRUE(le->decode("\x43", 1, true, false, sawError).isEmpty());
    EXPECT_FALSE(sawError);

    EXPECT_EQ(unitsOf(decode("UTF-16BE", std::string("\x00\x41", 2))), u"A");
    // Unpaired surrogates pass through both ways.
    EXPECT_EQ(unitsOf(decode("UTF-16BE", std::string("\xD8\x00\x00\x41", 4))), u"\xD800"
                                                                               u"A");
    EXPECT_EQ(bytesOf(encode("UTF-16BE", u"\u00E9")), std::string("\x00\xE9", 2));
    EXPECT_EQ(bytesOf(encode("UTF-16LE", u"\u00E9\xDC00")), std::string("\xE9\x00\x00\xDC", 4));
}

// Text that each encoding below can hold, in UTF-8.
struct SampleCase {
    const char* encoding;
    const char* iconvName;
    const char* utf8;
};

const SampleCase samples[] = {
    {"UTF-8", "UTF-8", "ascii \xC3\xA9\xE2\x82\xAC \xF0\x9F\x98\x80 \xE4\xB8\x80"},
    {"windows-1251", "CP1251", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, world"},
    {"KOI8-R", "KOI8-R", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
    {"ISO-8859-2", "ISO-8859-2", "\xC5\xBA\xC5\x82\xC3\xB3\xC4\x87"},
    {"Shift_JIS", "SHIFT_JIS", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86"},
    {"EUC-JP", "EUC-JP", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE"},
    {"ISO-2022-JP", "ISO-2022-JP",
     "abc\xE6\x97\xA5\xE6\x9C\xAC"
     "def"},
    {"EUC-KR", "EUC-KR", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"},
    {"GBK", "GBK", "\xE4\xB8\xAD\xE6\x96\x87"},
    {"GB18030", "GB18030", "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80"},
    {"Big5", "BIG5", "\xE4\xB8\xAD\xE6\x96\x87"},
    {"UTF-32BE", "UTF-32BE", "x\xF0\x9F\x98\x80y"},
};

TEST(TextCodecICU, MatchesIconvOnRealText) {
    for (const SampleCase& c : samples) {
        SCOPED_TRACE(c.encoding);
        String text = String::fromUTF8(c.utf8);
        ASSERT_FALSE(text.isNull());
        bool converted = false;
        std::string bytes = TextTestSupport::iconvConvert(c.iconvName, "UTF-8", c.utf8, &converted);
        ASSERT_TRUE(converted);
        EXPECT_EQ(unitsOf(decode(c.encoding, bytes)), unitsOf(text));
        EXPECT_EQ(
            bytesOf(TextEncoding(c.encoding)
                        .encode(text.characters(), text.length(), QuestionMarksForUnencodables)),
            bytes);
        // Streaming: one byte at a time gives the same text.
        std::vector<size_t> cuts;
        for (size_t at = 1; at < bytes.size(); ++at)
            cuts.push_back(at);
        EXPECT_EQ(decodeInChunks(c.encoding, bytes, cuts), unitsOf(text));
    }
}

TEST(TextCodecICU, EUCKRReadsItsWindowsSuperset) {
    // U+AC02 exists only in the Windows superset; pages labelled EUC-KR use it all the same.
    bool converted = false;
    std::string syllable =
        TextTestSupport::iconvConvert("CP949", "UTF-8", "\xEA\xB0\x82", &converted);
    ASSERT_TRUE(converted);
    ASSERT_EQ(syllable, "\x81\x41");
    for (const char* name : {"EUC-KR", "euc-kr", "csEUCKR", "KS_C_5601-1987", "windows-949"}) {
        EXPECT_EQ(unitsOf(decode(name, "a" + syllable + "b")), u"a\uAC02b") << name;
        EXPECT_STREQ(TextEncoding(name).domName(), "EUC-KR") << name;
    }
    // The syllable survives the way back too, as the superset writes it.
    EXPECT_EQ(bytesOf(encode("EUC-KR", u"\uAC02")), syllable);
}

TEST(TextCodecICU, EUCKRMatchesIconvOnEveryDoubleBytePair) {
    std::string bytes;
    std::u16string expected;
    for (int lead = 0xA1; lead <= 0xFE; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            // The circled Korean character mark of the 2002 revision is not in ICU's table.
            if (lead == 0xA2 && trail == 0xE8)
                continue;
            std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
            bool converted = false;
            std::string utf16 =
                TextTestSupport::iconvConvert("UTF-16LE", "EUC-KR", pair, &converted);
            if (!converted)
                continue;
            bytes += pair;
            expected.append(reinterpret_cast<const char16_t*>(utf16.data()), utf16.size() / 2);
        }
    }
    // KS X 1001 holds 8,000-odd characters.
    ASSERT_GT(expected.size(), 8000U);
    bool sawError = false;
    String text = TextEncoding("EUC-KR").decode(bytes.data(), static_cast<unsigned>(bytes.size()),
                                                false, sawError);
    EXPECT_FALSE(sawError);
    EXPECT_EQ(unitsOf(text), expected);
}

TEST(TextCodecICU, MalformedInput) {
    Zarn::OwnPtr<TextCodec> codec = newTextCodec(UTF8Encoding());
    bool sawError = false;
    // An incomplete sequence waits for the next chunk, and becomes U+FFFD only at flush.
    EXPECT_EQ(unitsOf(codec->decode("a\xE2\x82", 3, false, false, sawError)), u"a");
    EXPECT_FALSE(sawError);
    EXPECT_EQ(unitsOf(codec->decode("b", 1, true, false, sawError)), u"\uFFFDb");
    EXPECT_TRUE(sawError);

    // Stopping at the first error returns the text before it.
    sawError = false;
    String stopped = UTF8Encoding().decode("ok\xFF"
                                           "after",
                                           8, true, sawError);
    EXPECT_TRUE(sawError);
    EXPECT_EQ(unitsOf(stopped), u"ok");
    sawError = false;
    String replaced = UTF8Encoding().decode("ok\xFF"
                                            "after",
                                            8, false, sawError);
    EXPECT_TRUE(sawError);
    EXPECT_EQ(unitsOf(replaced), u"ok\uFFFD"
                                 u"after");
}

TEST(TextCodecICU, ConverterKeptBetweenCodecsStartsClean) {
    UConverter*& slot = threadGlobalData().cachedConverterICU().converter;
    TextEncoding shiftJIS("Shift_JIS");
    bool sawError = false;
    {
        Zarn::OwnPtr<TextCodec> codec = newTextCodec(shiftJIS);
        // A lead byte waits for its second byte when the codec goes.
        EXPECT_TRUE(codec->decode("\x82", 1, false, false, sawError).isEmpty());
    }
    UConverter* kept = slot;
    ASSERT_NE(kept, nullptr);
    {
        Zarn::OwnPtr<TextCodec> codec = newTextCodec(shiftJIS);
        EXPECT_EQ(unitsOf(codec->decode("A\x82\xA0", 3, true, false, sawError)), u"A\u3042");
        EXPECT_EQ(slot, nullptr);
    }
    EXPECT_FALSE(sawError);
    EXPECT_EQ(slot, kept);
    // Another encoding opens a converter of its own, which then takes the slot.
    EXPECT_EQ(unitsOf(decode("KOI8-R", "\xC1")), u"\u0430");
    EXPECT_NE(slot, nullptr);
    EXPECT_NE(slot, kept);
}

TEST(TextCodecICU, EveryConverterNameGivesAWorkingCodec) {
    int32_t count = ucnv_countAvailable();
    ASSERT_GT(count, 100);
    const std::u16string text = u"Az09 \u00E9\u4E00";
    for (int32_t i = 0; i < count; ++i) {
        const char* name = ucnv_getAvailableName(i);
        SCOPED_TRACE(name);
        TextEncoding encoding(name);
        ASSERT_TRUE(encoding.isValid());
        Zarn::OwnPtr<TextCodec> codec = newTextCodec(encoding);
        ASSERT_NE(codec.get(), nullptr);
        CString bytes = encode(name, text, EntitiesForUnencodables);
        ASSERT_FALSE(bytes.isNull());
        bool sawError = false;
        codec->decode(bytes.data(), bytes.length(), true, false, sawError);
    }
}

} // namespace
