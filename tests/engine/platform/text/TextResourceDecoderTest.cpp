/*
 * Tests how a decoder chooses the encoding of a resource and turns its chunks into text, using
 * byte-order marks, CSS, XML and HTML declarations, a vote among Japanese encodings and a
 * statistical detector. Typically a test encodes known UTF-8 text, runs it through decodeWhole
 * with a DecoderSetup and checks the text, encoding and source in the Result. Many then call
 * expectSplitsAgree, which cuts the same bytes in many places and demands the same Result. Tests
 * that rely on Japanese encodings or the detector call extendRegistry first, because the registry
 * state belongs to the whole process.
 */
#include "platform/text/TextResourceDecoder.h"

#include "TextTestSupport.h"
#include "core/platform/text/ICUCharsetDetectorWrapper.h"
#include "core/platform/text/TextEncodingDetector.h"
#include "platform/ThreadGlobalData.h"
#include "platform/text/TextEncodingRegistry.h"
#include "tests/support/WholeFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace Tessaron;
using TextTestSupport::encodeUTF8Text;
using TextTestSupport::utf8;

namespace {

typedef TextResourceDecoder Decoder;

// Must stay within what both windows-1251 and KOI8-R can write, since tests encode it in each.
const std::string russian = "Съешь же ещё этих мягких французских булок, да выпей чаю.";
// Czech followed by Polish, all of it within ISO-8859-2. A character outside that set would make
// the Latin-2 cases impossible to encode.
const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy; zażółć gęślą jaźń.";
// Ordinary prose: statistical detectors are trained on it, not on pangrams.
const std::string russianProse =
    "Москва является столицей Российской Федерации и крупнейшим по численности населения городом "
    "страны. Город расположен на реке Москве в центре Восточно-Европейской равнины. Это важный "
    "политический, экономический, культурный и научный центр России.\n";
// Mixes hiragana, katakana, kanji and full-width punctuation, all of which exist in Shift_JIS,
// EUC-JP and ISO-2022-JP, so one text serves for all three.
const std::string japanese = "いろはにほへと　ちりぬるを。日本語の文章です。カタカナも含みます。\n"
                             "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。\n";

// The Japanese set and the vote exist only once the registry holds its extended set, which the
// first lookup of a name it does not know adds.
void extendRegistry() {
    // Calling this again in the same process does no harm: the name still misses and the set is
    // already there. The ASSERT below returns only from this helper, so the calling test goes on
    // even when it fails.
    EXPECT_FALSE(TextEncoding("no-such-encoding-at-all").isValid());
    ASSERT_FALSE(noExtendedTextEncodingNameUsed());
}

// Every member after the type has a default, so {"text/css"} alone means no default encoding, no
// detector and no user's choice.
struct DecoderSetup {
    const char* mimeType;
    const char* defaultEncoding = nullptr;
    bool usesDetector = false;
    // Set before the first chunk, as a user's choice.
    const char* userChosen = nullptr;
};

RefPtr<Decoder> makeDecoder(const DecoderSetup& setup) {
    // A missing default is passed on as the invalid encoding, which leaves the decoder its own:
    // UTF-8 for XML and Latin-1 for the other types.
    RefPtr<Decoder> decoder = Decoder::create(
        setup.mimeType,
        setup.defaultEncoding ? TextEncoding(setup.defaultEncoding) : TextEncoding(),
        setup.usesDetector);
    if (setup.userChosen)
        decoder->setEncoding(TextEncoding(setup.userChosen), Decoder::UserChosenEncoding);
    return decoder;
}

// The encoding is the registry's interned pointer, so results are compared by address without
// looking at the letters.
struct Result {
    std::string text;          // UTF-8 of everything decode() and flush() gave
    std::string firstReleased; // UTF-8 of the first non-empty decode() result
    const char* encoding;
    Decoder::EncodingSource source;
};

// Feeds the bytes in pieces that end at the given offsets, then flushes.
Result decodeInChunks(const DecoderSetup& setup, const std::string& bytes,
                      const std::vector<size_t>& cuts) {
    // A new decoder for each run, so two ways of cutting the same bytes share nothing but the
    // state of the process.
    RefPtr<Decoder> decoder = makeDecoder(setup);
    Result result;
    size_t start = 0;
    // Passes on the bytes from the last cut up to the given end. Cuts must come in ascending
    // order, or the unsigned difference would wrap. A repeated cut, or one at 0, gives an empty
    // chunk, so these are tried too.
    auto feed = [&](size_t end) {
        String text = decoder->decode(bytes.data() + start, static_cast<unsigned>(end - start));
        if (result.firstReleased.empty())
            result.firstReleased = utf8(text);
        result.text += utf8(text);
        start = end;
    };
    for (size_t cut : cuts)
        feed(cut);
    // The rest always goes in as a last chunk. With no cuts that is the whole input, and with a
    // cut at the very end it is empty.
    feed(bytes.size());
    // Encoding and source are read only after the flush, because a decoder that still holds its
    // first bytes may settle both only there.
    result.text += utf8(decoder->flush());
    result.encoding = decoder->encoding().name();
    result.source = decoder->source();
    return result;
}

Result decodeWhole(const DecoderSetup& setup, const std::string& bytes) {
    return decodeInChunks(setup, bytes, {});
}

// Feeds the bytes in pieces of the given size, as a network delivers a page.
Result decodeInPiecesOf(const DecoderSetup& setup, const std::string& bytes, size_t piece) {
    // For 10 bytes in pieces of 4 the cuts are 4 and 8, and the last 2 bytes follow in the final
    // feed. A piece of 0 would never end the loop, so callers use decodeWhole for that. A piece as
    // large as the input gives no cuts.
    std::vector<size_t> cuts;
    for (size_t at = piece; at < bytes.size(); at += piece)
        cuts.push_back(at);
    return decodeInChunks(setup, bytes, cuts);
}

// Every split in two and in three for short inputs, byte by byte, and random splits for long
// ones: each must give the one-shot text, encoding and source.
void expectSplitsAgree(const DecoderSetup& setup, const std::string& bytes, const char* what) {
    // The one-shot result is the reference, and callers check it against the expected text
    // themselves. This function only shows that chunk boundaries make no difference.
    Result whole = decodeWhole(setup, bytes);
    // Returns false at the first mismatch so that the loops below stop; otherwise one defect could
    // print thousands of failures. The failure is not fatal, so the caller carries on with its
    // next case.
    auto check = [&](const std::vector<size_t>& cuts) {
        Result split = decodeInChunks(setup, bytes, cuts);
        if (split.text != whole.text || split.encoding != whole.encoding ||
            split.source != whole.source) {
            std::string at;
            for (size_t cut : cuts)
                at += std::to_string(cut) + " ";
            ADD_FAILURE() << what << ": cut at " << at << "gives\n"
                          << split.text << " (" << (split.encoding ? split.encoding : "null")
                          << ", source " << split.source << ")\ninstead of\n"
                          << whole.text << " (" << whole.encoding << ", source " << whole.source
                          << ")";
            return false;
        }
        return true;
    };
    size_t size = bytes.size();
    // Includes 0 and the full size, so an empty first chunk and an empty last one are both tried.
    for (size_t i = 0; i <= size; ++i) {
        if (!check({i}))
            return;
    }
    // The number of pairs grows with the square of the size: 160 bytes already mean 13041 runs,
    // hence the limit.
    if (size <= 160) {
        for (size_t i = 0; i <= size; ++i)
            for (size_t j = i; j <= size; ++j)
                if (!check({i, j}))
                    return;
    }
    // A cut after every byte, so each mark, tag and multi-byte character arrives in the smallest
    // pieces possible.
    std::vector<size_t> everyByte;
    for (size_t i = 1; i < size; ++i)
        everyByte.push_back(i);
    if (!check(everyByte))
        return;
    // Seeded with the size, so an input gets the same splits on every run and a failure can be
    // repeated.
    std::mt19937 random(size);
    for (int round = 0; round < 50; ++round) {
        std::vector<size_t> cuts;
        for (size_t at = 0; at < size;) {
            // Odd rounds step by 1 to 7 bytes, even rounds by 1 to 300. The added 1 guarantees
            // progress, and a step past the end is dropped because the final feed covers the rest.
            at += 1 + random() % (round % 2 ? 7 : 300);
            if (at < size)
                cuts.push_back(at);
        }
        if (!check(cuts))
            return;
    }
}

// The head argument comes right after the head tag and before the title, so a meta passed in is
// read before any text of the page.
std::string htmlDocument(const std::string& head, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head>" + head + "<title>Test</title></head><body><p>" + body +
           "</p></body></html>\n";
}

// --- content types, defaults and setEncoding -------------------------------------------------

TEST(TextResourceDecoder, ContentTypeFromMIMEType) {
    struct Case {
        const char* type;
        Decoder::ContentType expected;
    } cases[] = {
        {"text/css", Decoder::CSS},
        {"TEXT/Css", Decoder::CSS},
        {"text/html", Decoder::HTML},
        {"Text/HTML", Decoder::HTML},
        {"text/xml", Decoder::XML},
        {"application/xml", Decoder::XML},
        {"image/svg+xml", Decoder::XML},
        {"application/xhtml+xml", Decoder::XML},
        {"text/plain", Decoder::PlainText},
        {"application/javascript", Decoder::PlainText},
        {"text/html; charset=utf-8", Decoder::PlainText},
        {"", Decoder::PlainText},
    };
    // The type is matched whole, ignoring case. A type that still carries "; charset=utf-8" counts
    // as plain text, so callers must strip parameters before they create a decoder.
    for (const Case& c : cases) {
        EXPECT_EQ(Decoder::determineContentType(c.type), c.expected) << c.type;
        EXPECT_EQ(Decoder::create(c.type)->contentType(), c.expected) << c.type;
    }
}

TEST(TextResourceDecoder, DefaultEncodings) {
    TextEncoding koi8r("KOI8-R");
    ASSERT_TRUE(koi8r.isValid());
    // XML ignores the caller's default and takes UTF-8. Other types take the default when it is
    // valid and Latin-1 when it is not, which is also what the bogus name below leads to.
    EXPECT_EQ(Decoder::defaultEncoding(Decoder::XML, koi8r), UTF8Encoding());
    EXPECT_EQ(Decoder::defaultEncoding(Decoder::HTML, koi8r), koi8r);
    EXPECT_EQ(Decoder::defaultEncoding(Decoder::CSS, TextEncoding()), Latin1Encoding());

    RefPtr<Decoder> decoder = Decoder::create("text/plain", TextEncoding("bogus-name-x"));
    EXPECT_EQ(decoder->encoding(), Latin1Encoding());
    EXPECT_EQ(decoder->source(), Decoder::DefaultEncoding);
    EXPECT_FALSE(decoder->sawError());
    EXPECT_EQ(Decoder::create("text/xml", koi8r)->encoding(), UTF8Encoding());
}

TEST(TextResourceDecoder, SetEncodingRules) {
    RefPtr<Decoder> decoder = Decoder::create("text/html", TextEncoding("windows-1252"));
    // An invalid encoding is ignored altogether: the source stays as it was too, although a header
    // was named.
    decoder->setEncoding(TextEncoding(), Decoder::EncodingFromHTTPHeader);
    EXPECT_EQ(decoder->encoding(), TextEncoding("windows-1252"));
    EXPECT_EQ(decoder->source(), Decoder::DefaultEncoding);

    // From a meta tag x-user-defined is replaced by windows-1252 while the source is still
    // recorded. From the HTTP header below it is kept as it is.
    decoder->setEncoding(TextEncoding("x-user-defined"), Decoder::EncodingFromMetaTag);
    EXPECT_EQ(decoder->encoding(), TextEncoding("windows-1252"));
    EXPECT_EQ(decoder->source(), Decoder::EncodingFromMetaTag);
    decoder->setEncoding(TextEncoding("X-User-Defined"), Decoder::EncodingFromHTTPHeader);
    EXPECT_EQ(decoder->encoding(), TextEncoding("x-user-defined"));

    const Decoder::EncodingSource declarations[] = {Decoder::EncodingFromMetaTag,
                                                    Decoder::EncodingFromXMLHeader,
                                                    Decoder::EncodingFromCSSCharset};
    for (Decoder::EncodingSource source : declarations) {
        // These calls come after one from the HTTP header and still take effect, so setEncoding
        // does not rank its sources; each call replaces the last. Keeping a declaration from
        // overriding a header is decided elsewhere in the decoder, as CSSCharsetDetails shows.
        decoder->setEncoding(UTF16LittleEndianEncoding(), source);
        EXPECT_EQ(decoder->encoding(), UTF8Encoding()) << source;
        decoder->setEncoding(UTF32BigEndianEncoding(), source);
        EXPECT_EQ(decoder->encoding(), UTF8Encoding()) << source;
    }
    // A header stands outside the document's bytes and may really name a wide encoding, so UTF-16
    // passes here where the declarations above turned into UTF-8.
    decoder->setEncoding(UTF16BigEndianEncoding(), Decoder::EncodingFromHTTPHeader);
    EXPECT_EQ(decoder->encoding(), UTF16BigEndianEncoding());
}

TEST(TextResourceDecoder, ChangedEncodingAppliesToTheNextChunk) {
    RefPtr<Decoder> decoder = Decoder::create("text/plain", TextEncoding("windows-1252"));
    EXPECT_EQ(utf8(decoder->decode("\xE9t\xE9 ", 4)), "été ");
    decoder->setEncoding(TextEncoding("KOI8-R"), Decoder::EncodingFromHTTPHeader);
    // The same byte E9 that gave é under windows-1252 is И in KOI8-R. Text already handed out is
    // not decoded again.
    EXPECT_EQ(utf8(decoder->decode("\xE9t\xE9", 3)), "ИtИ");
    EXPECT_EQ(utf8(decoder->flush()), "");
}

// --- byte-order marks ------------------------------------------------------------------------

TEST(TextResourceDecoder, ByteOrderMarksForEveryContentType) {
    // The accented letters make a wrong width or byte order visible, which plain ASCII might not
    // in every case.
    const std::string text = "<p>" + czech + "</p>";
    struct Mark {
        const char* encoding;
        const char* iconvName;
        // Two of the marks contain zero bytes, so they are built with an explicit length; a plain
        // literal would end at the first zero.
        std::string mark;
    } marks[] = {
        {"UTF-8", "UTF-8", "\xEF\xBB\xBF"},
        {"UTF-16LE", "UTF-16LE", std::string("\xFF\xFE", 2)},
        {"UTF-16BE", "UTF-16BE", std::string("\xFE\xFF", 2)},
        {"UTF-32LE", "UTF-32LE", std::string("\xFF\xFE\0\0", 4)},
        {"UTF-32BE", "UTF-32BE", std::string("\0\0\xFE\xFF", 4)},
    };
    const char* types[] = {"text/plain", "text/html", "text/xml", "text/css"};
    for (const Mark& mark : marks) {
        // The UTF-32LE mark begins with the two bytes of the UTF-16LE mark, so the decoder must
        // look at four bytes before it can choose. The byte order is part of the converter's name,
        // and the mark is added here by hand.
        std::string bytes = mark.mark + encodeUTF8Text(mark.iconvName, text);
        for (const char* type : types) {
            // A user's choice does not outweigh a mark.
            for (const char* userChosen : {static_cast<const char*>(nullptr), "KOI8-R"}) {
                DecoderSetup setup{type, "windows-1252", false, userChosen};
                Result whole = decodeWhole(setup, bytes);
                // The expected text has no U+FEFF in front: the mark selects the encoding and is
                // then dropped.
                EXPECT_EQ(whole.text, text) << mark.encoding << " " << type;
                EXPECT_EQ(whole.encoding, TextEncoding(mark.encoding).name())
                    << mark.encoding << " " << type;
                EXPECT_EQ(whole.source, Decoder::AutoDetectedEncoding);
                std::string what = std::string(mark.encoding) + " mark in " + type;
                expectSplitsAgree(setup, bytes, what.c_str());
            }
        }
    }
}

// In windows-1252 the bytes EF BB BF read as ï»¿. The literal is written in two parts because a
// hex escape takes in every hex digit that follows, and the letters c and d would have become part
// of it.
TEST(TextResourceDecoder, MarkOnlyCountsAtTheStart) {
    // Mark bytes after the first ones are text, whatever the chunks.
    std::string bytes = "ab\xEF\xBB\xBF"
                        "cd";
    DecoderSetup setup{"text/plain", "windows-1252"};
    Result whole = decodeWhole(setup, bytes);
    EXPECT_EQ(whole.text, "abï»¿cd");
    EXPECT_EQ(whole.source, Decoder::DefaultEncoding);
    expectSplitsAgree(setup, bytes, "late mark");
}

// What the decoder makes of input that ends while a mark is still possible. FF FE 41 cannot be
// UTF-32LE, because the third byte is not zero, so it is UTF-16LE with half a character and no
// text; FF FE 00 stays open to the end and becomes UTF-32LE. 00 00 FE never completes its mark and
// is read as three windows-1252 characters, whose þ takes two bytes in the expected UTF-8.
TEST(TextResourceDecoder, ShortResourcesThatMayBeMarks) {
    struct Case {
        std::string bytes;
        std::string text;
        const char* encoding;
    } cases[] = {
        {"\xEF\xBB", "ï»", "windows-1252"},
        {"\xEF\xBB\xBF", "", "UTF-8"},
        {"\xFE\xFF", "", "UTF-16BE"},
        // Too short to tell UTF-16 from UTF-32; nothing is skipped past the bytes there are.
        {"\xFF\xFE", "", "UTF-32LE"},
        {std::string("\xFF\xFE\0", 3), "", "UTF-32LE"},
        {"\xFF\xFE"
         "A",
         "", "UTF-16LE"},
        {std::string("\xFF\xFE"
                     "A\0",
                     4),
         "A", "UTF-16LE"},
        {std::string("\0\0\xFE", 3), std::string("\0\0þ", 4), "windows-1252"},
        {"\xFE", "þ", "windows-1252"},
    };
    for (const Case& c : cases) {
        for (const char* type : {"text/plain", "text/css", "text/html"}) {
            DecoderSetup setup{type, "windows-1252"};
            Result whole = decodeWhole(setup, c.bytes);
            EXPECT_EQ(whole.text, c.text) << type << " " << c.bytes.size();
            EXPECT_EQ(whole.encoding, TextEncoding(c.encoding).name())
                << type << " " << c.bytes.size();
            expectSplitsAgree(setup, c.bytes, "short resource");
        }
    }
}

// The search for a mark starts over after a flush. Without that, the second EF BB BF would come
// out as U+FEFF in front of the "b".
TEST(TextResourceDecoder, FlushLooksForAMarkAgain) {
    RefPtr<Decoder> decoder = Decoder::create("text/plain", TextEncoding("windows-1252"));
    EXPECT_EQ(utf8(decoder->decode("\xEF\xBB\xBF"
                                   "a",
                                   4)),
              "a");
    EXPECT_EQ(utf8(decoder->flush()), "");
    EXPECT_EQ(utf8(decoder->decode("\xEF\xBB\xBF"
                                   "b",
                                   4)),
              "b");
    EXPECT_EQ(decoder->encoding(), UTF8Encoding());
}

// --- "@charset" ------------------------------------------------------------------------------

TEST(TextResourceDecoder, CSSCharsetRule) {
    // The sheet begins with a line break, so a prefix that lacks its semicolon is followed by more
    // text and not by the end of the data.
    const std::string sheet = "\np::before { content: \"" + russian + "\" }\n";
    struct Case {
        std::string prefix;
        const char* encoding;
        Decoder::EncodingSource source;
    } cases[] = {
        {"@charset 'windows-1251';", "windows-1251", Decoder::EncodingFromCSSCharset},
        {"@charset \"windows-1251\";", "windows-1251", Decoder::EncodingFromCSSCharset},
        {"@charset \t \"windows-1251\" \t;", "windows-1251", Decoder::EncodingFromCSSCharset},
        {"@charset \"windows-1251\"", "windows-1252", Decoder::DefaultEncoding},
        {"@charset windows-1251;", "windows-1252", Decoder::DefaultEncoding},
        {"@charset \"no-such-charset\";", "windows-1252", Decoder::DefaultEncoding},
        {"@CHARSET \"windows-1251\";", "windows-1252", Decoder::DefaultEncoding},
        {" @charset \"windows-1251\";", "windows-1252", Decoder::DefaultEncoding},
    };
    // Either kind of quote works, and blanks or tabs may surround the name. The rule is ignored
    // when the semicolon or the quotes are missing, when it is in upper case, when a space stands
    // before it, or when the name is unknown.
    for (const Case& c : cases) {
        std::string text = c.prefix + sheet;
        // The bytes are windows-1251 in every case, even where the rule is ignored. There the
        // Russian text comes out as windows-1252 letters, which is why the text is compared only
        // when the rule was taken.
        std::string bytes = encodeUTF8Text("CP1251", text);
        DecoderSetup setup{"text/css", "windows-1252"};
        Result whole = decodeWhole(setup, bytes);
        EXPECT_EQ(whole.encoding, TextEncoding(c.encoding).name()) << c.prefix;
        EXPECT_EQ(whole.source, c.source) << c.prefix;
        if (c.source == Decoder::EncodingFromCSSCharset) {
            EXPECT_EQ(whole.text, text);
        }
        expectSplitsAgree(setup, bytes, c.prefix.c_str());
    }
}

TEST(TextResourceDecoder, CSSCharsetDetails) {
    // A declaration never settles on UTF-16.
    Result utf16 = decodeWhole({"text/css"}, "@charset \"UTF-16\"; p {}");
    // UTF-16 is replaced by UTF-8 as in SetEncodingRules, and the ASCII sheet then reads back
    // unchanged.
    EXPECT_EQ(utf16.encoding, UTF8Encoding().name());
    EXPECT_EQ(utf16.text, "@charset \"UTF-16\"; p {}");

    // Eight bytes or fewer wait for the end.
    RefPtr<Decoder> decoder = Decoder::create("text/css");
    // "@charset" is itself eight characters long. These six bytes are held for their number alone,
    // though they cannot begin the rule.
    EXPECT_EQ(utf8(decoder->decode("p{a:b}", 6)), "");
    EXPECT_EQ(utf8(decoder->flush()), "p{a:b}");

    // A rule cut off by the end of the sheet is decoded as it stands.
    decoder = Decoder::create("text/css", TextEncoding("windows-1252"));
    // The 16 bytes end inside the quoted name. The decoder keeps waiting for the rule to close,
    // and only the flush gives it up and uses the default.
    EXPECT_EQ(utf8(decoder->decode("@charset \"koi8-r", 16)), "");
    EXPECT_EQ(utf8(decoder->flush()), "@charset \"koi8-r");
    EXPECT_EQ(decoder->encoding(), TextEncoding("windows-1252"));

    // Declarations count only over the default and the parent frame's encoding.
    const struct {
        Decoder::EncodingSource source;
        bool declarationCounts;
    } sources[] = {
        {Decoder::EncodingFromHTTPHeader, false},
        {Decoder::UserChosenEncoding, false},
        {Decoder::EncodingFromParentFrame, true},
    };
    for (const auto& s : sources) {
        decoder = Decoder::create("text/css");
        decoder->setEncoding(TextEncoding("ISO-8859-2"), s.source);
        // The byte C0 tells the two outcomes apart: А in windows-1251 and Ŕ in ISO-8859-2. All the
        // rest is ASCII and reads the same either way.
        std::string bytes = "@charset \"windows-1251\"; a { b: \xC0 }";
        String text = decoder->decode(bytes.data(), bytes.size());
        // A sheet may come partly from decode() and partly from flush(), so both are joined before
        // the comparison.
        text.append(decoder->flush());
        EXPECT_EQ(decoder->encoding(),
                  TextEncoding(s.declarationCounts ? "windows-1251" : "ISO-8859-2"));
        EXPECT_EQ(utf8(text), std::string("@charset \"windows-1251\"; a { b: ") +
                                  (s.declarationCounts ? "А" : "Ŕ") + " }");
    }
}

// --- XML declarations ------------------------------------------------------------------------

TEST(TextResourceDecoder, XMLDeclaration) {
    // The body carries a meta charset naming a third encoding. In an XML resource it must have no
    // effect, so no case expects ISO-8859-2.
    const std::string body = "<doc><meta charset=\"ISO-8859-2\"/><p>" + russian + "</p></doc>";
    struct Case {
        std::string declaration;
        const char* encoding;
        Decoder::EncodingSource source;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"windows-1251\"?>", "windows-1251",
         Decoder::EncodingFromXMLHeader},
        {"<?xml version='1.0' encoding = 'windows-1251' ?>", "windows-1251",
         Decoder::EncodingFromXMLHeader},
        {"<?xml encoding\n=\t\"windows-1251\"?>", "windows-1251", Decoder::EncodingFromXMLHeader},
        {"<?xml version=\"1.0\" ENCODING=\"windows-1251\"?>", "UTF-8", Decoder::DefaultEncoding},
        {"<?xml version=\"1.0\"?>", "UTF-8", Decoder::DefaultEncoding},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "UTF-8", Decoder::EncodingFromXMLHeader},
        {"<?xml version=\"1.0\" encoding=windows-1251?>", "UTF-8", Decoder::DefaultEncoding},
        {"", "UTF-8", Decoder::DefaultEncoding},
    };
    for (const Case& c : cases) {
        std::string text = c.declaration + body;
        // The bytes are converted only where the declaration is expected to win. In the other
        // cases UTF-8 is the outcome, so the text goes in as it is and can be compared every time.
        bool byteBased = std::string(c.encoding) == "windows-1251";
        std::string bytes = byteBased ? encodeUTF8Text("CP1251", text) : text;
        // KOI8-R is given as the default to show that XML disregards it: the cases without a
        // usable declaration end in UTF-8.
        DecoderSetup setup{"application/xml", "KOI8-R"};
        Result whole = decodeWhole(setup, bytes);
        EXPECT_EQ(whole.encoding, TextEncoding(c.encoding).name()) << c.declaration;
        EXPECT_EQ(whole.source, c.source) << c.declaration;
        EXPECT_EQ(whole.text, text) << c.declaration;
        expectSplitsAgree(setup, bytes, c.declaration.c_str());
    }
}

// In a page, a meta charset read after the declaration is the page's own, later word: it wins
// whether or not the network cut the page between the two.
TEST(TextResourceDecoder, MetaAfterAnXMLDeclarationWinsHoweverThePageIsCut) {
    // Each page is encoded in the charset that should win, so picking the other one garbles the
    // Russian as well as giving the wrong name. In the last case the paragraph's end tag lies past
    // byte 1024 and outside the head, which ends the search before the meta is reached.
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"koi8-r\"?>";
    const struct {
        const char* what;
        std::string page;
        const char* encoding;
        Decoder::EncodingSource source;
    } cases[] = {
        {"meta after the declaration",
         declaration + "<html><head><meta charset=\"windows-1251\"><title>Привет</title>",
         "windows-1251", Decoder::EncodingFromMetaTag},
        {"a whole page", declaration + htmlDocument("<meta charset=windows-1251>", russian),
         "windows-1251", Decoder::EncodingFromMetaTag},
        // Without a meta in the head, the declaration's encoding stands.
        {"no meta", declaration + htmlDocument("", russian), "KOI8-R",
         Decoder::EncodingFromXMLHeader},
        {"meta past byte 1024 outside the head",
         declaration + "<html><body><p>" + std::string(1100, 'x') +
             "</p><meta charset=windows-1251>" + russian,
         "KOI8-R", Decoder::EncodingFromXMLHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes =
            encodeUTF8Text(c.source == Decoder::EncodingFromMetaTag ? "CP1251" : "KOI8-R", c.page);
        ASSERT_FALSE(bytes.empty());
        const DecoderSetup setup{"text/html", "windows-1252"};
        Result whole = decodeWhole(setup, bytes);
        EXPECT_EQ(whole.encoding, TextEncoding(c.encoding).name());
        EXPECT_EQ(whole.source, c.source);
        EXPECT_EQ(whole.text, c.page);
        // The declaration is 39 bytes long, so pieces of 40 deliver it whole with one byte more,
        // and the meta comes in the next piece. That is the cut at which a decoder might settle on
        // the declaration too early.
        for (size_t piece : {size_t{1}, size_t{7}, size_t{40}, size_t{509}}) {
            Result pieces = decodeInPiecesOf(setup, bytes, piece);
            EXPECT_EQ(pieces.encoding, whole.encoding) << "pieces of " << piece;
            EXPECT_EQ(pieces.source, whole.source) << "pieces of " << piece;
            EXPECT_EQ(pieces.text, whole.text) << "pieces of " << piece;
        }
        expectSplitsAgree(setup, bytes, c.what);
    }
}

TEST(TextResourceDecoder, XMLDeclarationEndsAtItsFirstGreaterThanSign) {
    // The encoding must lie inside the declaration.
    std::string bytes = "<?xml version=\"1.0\"?><a encoding=\"windows-1251\">\xC0</a>";
    Result whole = decodeWhole({"text/xml"}, bytes);
    // Byte C0 is not valid UTF-8, so only the encoding is checked here and not the text.
    EXPECT_EQ(whole.encoding, UTF8Encoding().name());

    // A closing quote beyond the declaration does not count either.
    bytes = "<?xml encoding=\"windows-1251?><a b=\"c\">d</a>";
    // The opening quote has no partner before the first >, so no name is read. Pairing it with the
    // quote after "b=" would take in part of the next tag.
    whole = decodeWhole({"text/xml"}, bytes);
    EXPECT_EQ(whole.encoding, UTF8Encoding().name());
    EXPECT_EQ(whole.text, bytes);
}

TEST(TextResourceDecoder, WideXMLDeclarationsWithoutMarks) {
    const std::string text = "<?xml version=\"1.0\"?><doc>" + czech + "</doc>";
    struct Case {
        const char* encoding;
        const char* iconvName;
    } cases[] = {
        {"UTF-16LE", "UTF-16LE"},
        {"UTF-16BE", "UTF-16BE"},
        {"UTF-32LE", "UTF-32LE"},
        {"UTF-32BE", "UTF-32BE"},
    };
    for (const Case& c : cases) {
        // With no mark, the first character gives width and byte order away: "<" is 3C 00 in
        // UTF-16LE, 00 3C in UTF-16BE, and has three zero bytes beside it in UTF-32.
        std::string bytes = encodeUTF8Text(c.iconvName, text);
        for (const char* type : {"text/xml", "text/html"}) {
            DecoderSetup setup{type, "windows-1252"};
            Result whole = decodeWhole(setup, bytes);
            EXPECT_EQ(whole.encoding, TextEncoding(c.encoding).name()) << c.encoding << type;
            // The declaration names no encoding, so the source is the detection from the bytes and
            // not the XML header. An HTML page is treated in the same way.
            EXPECT_EQ(whole.source, Decoder::AutoDetectedEncoding);
            EXPECT_EQ(whole.text, text) << c.encoding << " " << type;
            std::string what = std::string("wide declaration ") + c.encoding + " " + type;
            expectSplitsAgree(setup, bytes, what.c_str());
        }
    }
}

TEST(TextResourceDecoder, WideNamesDeclaredInASCIIMeanUTF8) {
    // A declaration the decoder could read is in ASCII bytes, so the document cannot be in the
    // wide encoding it names, whichever of its names it uses.
    struct Declaration {
        // The name under test is placed between the two text parts, so one loop covers a meta
        // charset, an http-equiv meta, a CSS rule and an XML declaration.
        const char* mimeType;
        const char* before;
        const char* after;
        Decoder::EncodingSource source;
    } declarations[] = {
        {"text/html", "<html><head><meta charset=\"", "\"><title>t</title></head><p>x</p>",
         Decoder::EncodingFromMetaTag},
        {"text/html", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=",
         "\"><p>x</p>", Decoder::EncodingFromMetaTag},
        {"text/css", "@charset \"", "\";\np { color: red }", Decoder::EncodingFromCSSCharset},
        {"text/xml", "<?xml version=\"1.0\" encoding=\"", "\"?><doc>x</doc>",
         Decoder::EncodingFromXMLHeader},
    };
    std::vector<std::string> names = TextTestSupport::wideEncodingNamesFromICU();
    // Without this an empty list from ICU would let the test pass with nothing checked.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        for (const Declaration& d : declarations) {
            std::string bytes = d.before + name + d.after;
            Result whole = decodeWhole({d.mimeType, "windows-1252"}, bytes);
            EXPECT_EQ(whole.encoding, UTF8Encoding().name()) << bytes;
            // The replacement by UTF-8 does not turn the result into a guess: the source still
            // names the kind of declaration that was read.
            EXPECT_EQ(whole.source, d.source) << bytes;
            EXPECT_EQ(whole.text, bytes);
        }
    }
}

TEST(TextResourceDecoder, MarkedUTF32DocumentDeclaringUTF32StaysUTF32) {
    const std::string text = "<meta charset=\"UTF-32\"><p>" + czech + "</p>";
    for (const char* iconvName : {"UTF-32LE", "UTF-32BE"}) {
        // The mark has to match the byte order used for the text below it.
        std::string mark = !std::strcmp(iconvName, "UTF-32LE") ? std::string("\xFF\xFE\0\0", 4)
                                                               : std::string("\0\0\xFE\xFF", 4);
        std::string bytes = mark + encodeUTF8Text(iconvName, text);
        Result whole = decodeWhole({"text/html", "windows-1252"}, bytes);
        // The mark settles the encoding before the meta is looked at, so the rule that turns a
        // declared UTF-32 into UTF-8 does not apply.
        EXPECT_EQ(whole.encoding, TextEncoding(iconvName).name());
        EXPECT_EQ(whole.text, text) << iconvName;
        // The bare name reads the mark itself when a whole text is decoded under it.
        bool sawError = false;
        String decoded = TextEncoding("UTF-32").decode(
            bytes.data(), static_cast<unsigned>(bytes.size()), false, sawError);
        EXPECT_FALSE(sawError);
        EXPECT_EQ(utf8(decoded), text) << iconvName;
    }
}

TEST(TextResourceDecoder, PageLabelledEUCKRKeepsWindowsSupersetSyllables) {
    // U+AC02 and U+D7A3 lie outside EUC-KR proper; 한국어 lies inside.
    const std::string text =
        htmlDocument("<meta charset=\"euc-kr\">", "\xEA\xB0\x82 한국어 \xED\x9E\xA3");
    // The bytes come from the larger Windows code page while the page calls itself euc-kr. The
    // decoder must read the larger set under the smaller name, or the first and last syllables
    // would be lost.
    std::string bytes = encodeUTF8Text("CP949", text);
    ASSERT_FALSE(bytes.empty());
    DecoderSetup setup{"text/html", "windows-1252"};
    Result whole = decodeWhole(setup, bytes);
    EXPECT_EQ(whole.encoding, TextEncoding("EUC-KR").name());
    EXPECT_EQ(whole.source, Decoder::EncodingFromMetaTag);
    EXPECT_EQ(whole.text, text);
    expectSplitsAgree(setup, bytes, "windows-949 syllables under EUC-KR");
}

TEST(TextResourceDecoder, Latin2DeclaredByXMLDeclarationAndCharsetRule) {
    const struct {
        const char* mimeType;
        std::string text;
        Decoder::EncodingSource source;
    } cases[] = {
        {"text/xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><p>" + czech + "</p>",
         Decoder::EncodingFromXMLHeader},
        {"text/css", "@charset \"ISO-8859-2\";\np::after { content: '" + czech + "' }",
         Decoder::EncodingFromCSSCharset},
    };
    // Latin-2 and the default windows-1252 differ on many of the accented letters, so the text
    // comparison fails if the declaration is missed.
    for (const auto& c : cases) {
        std::string bytes = encodeUTF8Text("ISO-8859-2", c.text);
        DecoderSetup setup{c.mimeType, "windows-1252"};
        Result whole = decodeWhole(setup, bytes);
        EXPECT_EQ(whole.encoding, TextEncoding("ISO-8859-2").name()) << c.mimeType;
        EXPECT_EQ(whole.source, c.source);
        EXPECT_EQ(whole.text, c.text);
        expectSplitsAgree(setup, bytes, c.mimeType);
    }
}

TEST(TextResourceDecoder, EmptyChunksChangeNothing) {
    const std::string bytes = htmlDocument("<meta charset=windows-1251>", russian);
    for (const char* type : {"text/plain", "text/html", "text/xml", "text/css"}) {
        RefPtr<Decoder> decoder = Decoder::create(type, TextEncoding("windows-1252"));
        // A null pointer with length zero must be accepted even before the first byte has arrived,
        // when nothing about the resource is settled.
        std::string text = utf8(decoder->decode(nullptr, 0));
        for (size_t at = 0; at < bytes.size(); at += 7) {
            text +=
                utf8(decoder->decode(bytes.data() + at, std::min<size_t>(7, bytes.size() - at)));
            text += utf8(decoder->decode(nullptr, 0));
        }
        text += utf8(decoder->flush());
        // A second flush finds nothing left. If held bytes were not cleared by the first, they
        // would appear twice in the text.
        text += utf8(decoder->flush());
        EXPECT_EQ(text, decodeWhole({type, "windows-1252"}, bytes).text) << type;
    }
}

// --- meta charset in the head -----------------------------------------------------------------

struct MetaCase {
    const char* what;
    std::string head;
    std::string body;
    // The encoding that wins, or null when the default (windows-1252) stays.
    const char* encoding;
};

// Runs one head through the HTML decoder with windows-1252 as the default. A null encoding means
// the meta must not count; the text is not compared then, because the bytes are in another charset
// and read as the wrong letters. The splits must agree either way.
void expectMetaCase(const MetaCase& c, const char* iconvName) {
    std::string text = htmlDocument(c.head, c.body);
    std::string bytes = encodeUTF8Text(iconvName, text);
    ASSERT_FALSE(bytes.empty()) << c.what;
    DecoderSetup setup{"text/html", "windows-1252"};
    Result whole = decodeWhole(setup, bytes);
    if (c.encoding) {
        EXPECT_EQ(whole.encoding, TextEncoding(c.encoding).name()) << c.what;
        EXPECT_EQ(whole.source, Decoder::EncodingFromMetaTag) << c.what;
        EXPECT_EQ(whole.text, text) << c.what;
    } else {
        EXPECT_EQ(whole.encoding, TextEncoding("windows-1252").name()) << c.what;
        EXPECT_EQ(whole.source, Decoder::DefaultEncoding) << c.what;
    }
    expectSplitsAgree(setup, bytes, c.what);
}

TEST(TextResourceDecoder, MetaCharsetForms) {
    // The scan works on tags, not on page structure, so a meta inside a title or a script counts,
    // while one in a comment, in an end tag or under a prefix does not. An unknown name does not
    // end the search: it goes on to the next "charset=", in the same tag or in a later one. For
    // name=charsetx the word is followed by an x and not by "=", so the value in content is found.
    const MetaCase cases[] = {
        {"charset attribute", "<meta charset=\"windows-1251\">", russian, "windows-1251"},
        {"unquoted", "<meta charset=windows-1251>", russian, "windows-1251"},
        {"http-equiv content",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; "
         "charset=windows-1251\">",
         russian, "windows-1251"},
        {"upper case, spaces", "<META CHARSET = 'WINDOWS-1251' />", russian, "windows-1251"},
        {"charset without = goes on", "<meta name=charsetx content=\"charset=windows-1251\">",
         russian, "windows-1251"},
        {"unknown charset, then a known one",
         "<meta charset=nonsense-x><meta charset=windows-1251>", russian, "windows-1251"},
        {"unknown value, second value in the same tag",
         "<meta content=\"charset=nonsense-x;charset=windows-1251\">", russian, "windows-1251"},
        {"a quoted unknown value, then a known one",
         "<meta charset=\"nonsense-x\" content=\"charset=windows-1251\">", russian, "windows-1251"},
        {"an end tag past byte 1024 outside the head ends the search",
         "<meta charset=nonsense-x><p>" + std::string(1100, 'x') +
             "</p><meta charset=windows-1251>",
         russian, nullptr},
        {"namespaced meta", "<x:meta charset=windows-1251>", russian, nullptr},
        {"end tag", "</meta charset=windows-1251>", russian, nullptr},
        {"in a comment", "<!-- <meta charset=windows-1251> -->", russian, nullptr},
        {"after a comment", "<!-- x --><meta charset=windows-1251>", russian, "windows-1251"},
        {"after a --!> comment", "<!-- x --!><meta charset=windows-1251>", russian, "windows-1251"},
        {"after <!-->", "<!--><meta charset=windows-1251>", russian, "windows-1251"},
        {"quoted > inside an attribute",
         "<link title=\"a>b\" href='c>d'><meta charset=windows-1251>", russian, "windows-1251"},
        {"meta inside title still counts", "</title><title><meta charset=windows-1251>", russian,
         "windows-1251"},
        {"meta inside script still counts", "<script>var a = 1;<meta charset=windows-1251>",
         russian, "windows-1251"},
    };
    for (const MetaCase& c : cases)
        expectMetaCase(c, "CP1251");
}

TEST(TextResourceDecoder, MetaCharsetSpecialNames) {
    // x-user-defined from a page means windows-1252, and UTF-16 means UTF-8.
    Result whole =
        decodeWhole({"text/html", "KOI8-R"}, htmlDocument("<meta charset=x-user-defined>", "\x80"));
    // Were the name kept as declared, byte 80 would not be the euro sign. The KOI8-R default shows
    // that windows-1252 comes from the meta and not from the fallback.
    EXPECT_EQ(whole.encoding, TextEncoding("windows-1252").name());
    EXPECT_EQ(whole.source, Decoder::EncodingFromMetaTag);
    EXPECT_NE(whole.text.find("€"), std::string::npos);

    whole = decodeWhole({"text/html", "KOI8-R"}, htmlDocument("<meta charset=utf-16>", "é"));
    EXPECT_EQ(whole.encoding, UTF8Encoding().name());
    EXPECT_NE(whole.text.find("é"), std::string::npos);
}

TEST(TextResourceDecoder, KOI8RMetaReleasesHeldText) {
    std::string text = htmlDocument("<meta charset=koi8-r>", russian) + std::string(3000, ' ');
    std::string bytes = encodeUTF8Text("KOI8-R", text);
    RefPtr<Decoder> decoder = Decoder::create("text/html", TextEncoding("windows-1252"));
    // The seven characters searched for end with the ">", so this is the offset just past the tag.
    // The first chunk stops one byte short of it and the second begins with that ">".
    size_t metaEnd = bytes.find("koi8-r>") + 7;
    // Until the meta tag is complete, everything waits.
    EXPECT_EQ(utf8(decoder->decode(bytes.data(), metaEnd - 1)), "");
    // The held bytes come out together with the new ones from this one decode() call, without a
    // flush and in the new encoding.
    std::string released =
        utf8(decoder->decode(bytes.data() + metaEnd - 1, bytes.size() - metaEnd + 1));
    EXPECT_EQ(released, text);
    EXPECT_EQ(decoder->encoding(), TextEncoding("KOI8-R"));
    EXPECT_EQ(decoder->source(), Decoder::EncodingFromMetaTag);
}

TEST(TextResourceDecoder, HeadAndTheKilobyteRule) {
    const std::string meta = "<meta charset=ISO-8859-2>";
    // At 1100 bytes the filler alone pushes whatever follows it past byte 1024.
    const std::string filler(1100, 'x');
    // Inside the head the search has no length limit. Once a tag has left the head, the next end
    // tag or comment past byte 1024 stops it. So "<p>", the filler and then the meta still counts,
    // because nothing in between ends the search, while a "</p>" or a comment before the meta
    // does. Tags within a title do not leave the head.
    const MetaCase cases[] = {
        {"head longer than 1024 bytes", "<style>" + filler + "</style>" + meta, czech,
         "ISO-8859-2"},
        {"body begins, meta before byte 1024", "</head><body>" + meta, czech, "ISO-8859-2"},
        {"tag inside title does not leave the head", "<title><p>" + filler + "</title>" + meta,
         czech, "ISO-8859-2"},
        {"body begins, meta past byte 1024", "</head><body><p>" + filler + "</p>" + meta, czech,
         nullptr},
        {"comment past byte 1024 outside the head", "<p>" + filler + "<!-- c -->" + meta, czech,
         nullptr},
        {"past byte 1024 outside the head, metas go on being read", "<p>" + filler + meta, czech,
         "ISO-8859-2"},
        {"start tags of html and head stay in the head",
         "<html><head><base href=x><link><object>" + filler + "</object>" + meta, czech,
         "ISO-8859-2"},
        {"names that do not begin with a letter stay in the head",
         "<1x><_y></1x>" + filler + "<!-- -->" + meta, czech, "ISO-8859-2"},
        {"namespaced tags count by their local name",
         "<svg:title><p>" + filler + "</svg:title>" + meta, czech, "ISO-8859-2"},
    };
    for (const MetaCase& c : cases)
        expectMetaCase(c, "ISO-8859-2");
}

// A "<" followed by a space or a digit is text: it must not open a tag whose quoted "value"
// then runs to the end of the data and hides the meta after it.
TEST(TextResourceDecoder, LessThanSignsThatStartNoTag) {
    const std::string body = "<body><p>" + czech + "</p></body></html>";
    const struct {
        const char* what;
        std::string head;
        bool declared;
    } cases[] = {
        {"in a script", "<script>var s = 'a < b';</script><meta charset=\"utf-8\">", true},
        {"in a title", "<title>less than 3 < 4 isn't news</title><meta charset=\"utf-8\">", true},
        {"before a digit", "<script>if (a <3) s = \"x\";</script><meta charset=utf-8>", true},
        {"nothing declared", "<script>var s = 'a < b';</script>", false},
    };
    const DecoderSetup setup{"text/html", "ISO-8859-1"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string page = "<html><head>" + c.head + "</head>" + body;
        // The page's own size means a single chunk, since no cut falls inside it. Pieces of 1 and
        // 16 bytes also break the page between the "<" and the character that decides whether a
        // tag starts.
        for (size_t piece : {page.size(), size_t{1}, size_t{16}}) {
            SCOPED_TRACE(piece);
            Result result = decodeInPiecesOf(setup, page, piece);
            if (c.declared) {
                EXPECT_EQ(result.encoding, UTF8Encoding().name());
                EXPECT_EQ(result.source, Decoder::EncodingFromMetaTag);
                EXPECT_EQ(result.text, page);
            } else {
                // The text is left out here: the Czech body is UTF-8, and under the Latin-1
                // default it reads as other letters.
                EXPECT_EQ(result.encoding, TextEncoding("ISO-8859-1").name());
                EXPECT_EQ(result.source, Decoder::DefaultEncoding);
            }
        }
    }
}

TEST(TextResourceDecoder, UnsettledHeadWaitsForFlush) {
    std::string bytes = "<html><head><title>\xE9t\xE9</title>";
    RefPtr<Decoder> decoder = Decoder::create("text/html", TextEncoding("windows-1252"));
    // The head is still open when the data ends, so a meta could follow and nothing is released.
    // The flush then decodes all of it with the default.
    EXPECT_EQ(utf8(decoder->decode(bytes.data(), bytes.size())), "");
    EXPECT_EQ(utf8(decoder->flush()), "<html><head><title>été</title>");
    EXPECT_EQ(decoder->source(), Decoder::DefaultEncoding);
}

TEST(TextResourceDecoder, LongCommentsAndTagsInTheHead) {
    // A head that keeps a comment or a quoted value open over many chunks.
    for (const char* opening : {"<!--", "<p title=\"", "<a:b:c:d:e:f:g:h:i:j:k:l:m:n:o:p:q"}) {
        std::string bytes = std::string("<html><head>") + opening;
        // Colons close neither the comment nor the quoted value, and in the third opening they
        // carry on a tag name that already has many prefixes. None of the three is ever completed.
        bytes += std::string(200000, ':');
        RefPtr<Decoder> decoder = Decoder::create("text/html", TextEncoding("windows-1252"));
        std::string text;
        for (size_t at = 0; at < bytes.size(); at += 4096)
            text +=
                utf8(decoder->decode(bytes.data() + at, std::min<size_t>(4096, bytes.size() - at)));
        text += utf8(decoder->flush());
        // All the bytes are ASCII, so the text must equal the input exactly. A byte lost or
        // repeated while the head is held would show here.
        EXPECT_EQ(text, bytes) << opening;
    }
}

// --- Japanese --------------------------------------------------------------------------------

TEST(TextResourceDecoder, JapaneseVotePicksTheEncodingOfTheBytes) {
    // Before the extension isJapanese() is false for all three encodings, and no vote would take
    // place.
    extendRegistry();
    const char* encodings[] = {"ISO-2022-JP", "EUC-JP", "Shift_JIS"};
    ASSERT_TRUE(TextEncoding("Shift_JIS").isJapanese());
    for (const char* actual : encodings) {
        std::string bytes = encodeUTF8Text(actual, japanese);
        ASSERT_FALSE(bytes.empty()) << actual;
        for (const char* assumed : encodings) {
            for (const char* type : {"text/plain", "text/css"}) {
                // The vote needs a Japanese default to begin with, so each of the three is assumed
                // in turn, the right one included.
                Result whole = decodeWhole({type, assumed}, bytes);
                EXPECT_EQ(whole.encoding, TextEncoding(actual).name())
                    << actual << " read as " << assumed << " " << type;
                // The source changes even when the assumed encoding was already the right one,
                // because the vote has confirmed it.
                EXPECT_EQ(whole.source, Decoder::AutoDetectedEncoding);
                EXPECT_EQ(whole.text, japanese) << actual << " read as " << assumed;
            }
        }
        // A user's choice is not second-guessed, and neither is a non-Japanese encoding.
        Result chosen = decodeWhole({"text/plain", "EUC-JP", false, "Shift_JIS"},
                                    encodeUTF8Text("EUC-JP", japanese));
        EXPECT_EQ(chosen.encoding, TextEncoding("Shift_JIS").name());
        // With windows-1252 as the default the Japanese bytes are not examined, so the default
        // stays although the text comes out garbled.
        Result latin = decodeWhole({"text/plain", "windows-1252"}, bytes);
        EXPECT_EQ(latin.encoding, TextEncoding("windows-1252").name());
    }
}

TEST(TextResourceDecoder, JapaneseHTMLDeclaredByMeta) {
    extendRegistry();
    for (const char* actual : {"EUC-JP", "Shift_JIS", "ISO-2022-JP"}) {
        std::string text = htmlDocument(std::string("<meta charset=") + actual + ">", japanese);
        std::string bytes = encodeUTF8Text(actual, text);
        Result whole = decodeWhole({"text/html", "windows-1252"}, bytes);
        EXPECT_EQ(whole.encoding, TextEncoding(actual).name()) << actual;
        // The page is encoded in the charset it declares, so the meta and the bytes point to the
        // same answer.
        EXPECT_EQ(whole.text, text) << actual;
        // Once the user has chosen, chunks are decoded the same way however they are cut.
        expectSplitsAgree({"text/html", "windows-1252", false, actual}, bytes, actual);
    }
}

// --- the detector ----------------------------------------------------------------------------

TEST(TextResourceDecoder, DetectorSettlesUndeclaredText) {
    extendRegistry();
    std::string text;
    // Twenty copies give the detector far more to judge by than one short passage would.
    for (int i = 0; i < 20; ++i)
        text += japanese;
    std::string bytes = encodeUTF8Text("Shift_JIS", text);
    Result whole = decodeWhole({"text/plain", "windows-1252", true}, bytes);
    EXPECT_EQ(whole.encoding, TextEncoding("Shift_JIS").name());
    EXPECT_EQ(whole.source, Decoder::AutoDetectedEncoding);
    EXPECT_EQ(whole.text, text);

    // Without the detector, the default stays.
    whole = decodeWhole({"text/plain", "windows-1252", false}, bytes);
    // No vote steps in here either, because the default is not a Japanese encoding.
    EXPECT_EQ(whole.encoding, TextEncoding("windows-1252").name());

    // A short HTML document never settles its head: flush shows the detector all of it.
    std::string page = encodeUTF8Text("EUC-JP", "<p>" + text);
    whole = decodeWhole({"text/html", "windows-1252", true}, page);
    EXPECT_EQ(whole.encoding, TextEncoding("EUC-JP").name());
    EXPECT_EQ(whole.text, "<p>" + text);
}

std::string readSample(const std::string& name) {
    return readWholeFile(std::string(VELMORA_SOURCE_DIR) + "/examples/samples/texts/" + name);
}

// The demo's sample texts, and UTF-8 pages that declare nothing, decoded as the demo does
// (windows-1252 by default, detector on), whole and in pieces. A page whose head check held it
// back over many pieces used to show the detector only the last piece: a page of 1492 bytes in
// 1460-byte pieces whose last 32 bytes are ASCII came out as ISO-8859-1.
TEST(TextResourceDecoder, DetectorSeesTheHeldBytesOfPagesFedInPieces) {
    extendRegistry();
    // Two names for one encoding, because they serve different readers: the UTF-16 sample is
    // "UTF-16" to iconv, which reads the mark itself, but the decoder must report the byte order
    // it found.
    struct Sample {
        std::string name;
        const char* mimeType;
        const char* encoding;  // what the decoder settles on
        const char* iconvName; // the oracle's name for the bytes
        std::string bytes;
    };
    std::vector<Sample> samples = {
        {"cs-iso-8859-2.css", "text/css", "ISO-8859-2", "ISO-8859-2", {}},
        {"de-utf-16.txt", "text/plain", "UTF-16LE", "UTF-16", {}},
        {"ko-euc-kr.xml", "application/xml", "EUC-KR", "EUC-KR", {}},
        {"ru-windows-1251.html", "text/html", "windows-1251", "CP1251", {}},
        {"uk-utf-8.html", "text/html", "UTF-8", "UTF-8", {}},
        {"ja-shift_jis.txt", "text/plain", "Shift_JIS", "SHIFT_JIS", {}},
    };
    // Fills in only the samples read from files. The ones added further down bring their own
    // bytes, so they must come after this loop.
    for (Sample& sample : samples) {
        sample.bytes = readSample(sample.name);
        ASSERT_FALSE(sample.bytes.empty())
            << "examples/samples/texts/" << sample.name << " is missing";
    }

    // The Ukrainian sample without its meta charset, and a page of one long paragraph whose
    // closing tags (the first tags past the head check's first kilobyte) come in a last piece
    // of 32 ASCII bytes.
    const std::string ukrainian = samples[4].bytes;
    // Both this and the text it comes from are copies, because adding samples below may move the
    // vector's elements. Index 4 is the Ukrainian page, so changing the order of the table means
    // changing the index.
    std::string undeclared = ukrainian;
    const std::string meta = "<meta charset=\"utf-8\">";
    size_t metaAt = undeclared.find(meta);
    // Without this stop, erase() would be called with npos and throw.
    ASSERT_NE(metaAt, std::string::npos);
    undeclared.erase(metaAt, meta.size());
    samples.push_back(
        {"uk-utf-8.html without its meta", "text/html", "UTF-8", "UTF-8", undeclared});

    std::string paragraph = "<!DOCTYPE html>\n<html><head><title>coreutils</title></head>\n"
                            "<body>\n<p>";
    const std::string tail = "   (GNU coreutils)</p>\n</body></html>\n";
    // The page is 1460 + 32 = 1492 bytes, so the tail begins at byte 1454. Its first 6 bytes end
    // the first piece, and the remaining 32, all ASCII, make up the last one.
    ASSERT_EQ(tail.size(), 38u);
    // Starts just after the 6 characters of the body tag and collects text until only the tail is
    // missing, at 1454 bytes.
    for (size_t at = ukrainian.find("<body>") + 6; paragraph.size() < 1460 + 32 - tail.size();
         ++at) {
        char c = ukrainian[at];
        // Jumps to the closing ">" of the tag, and the loop's increment then steps past it.
        if (c == '<') // the body's own tags are left out: only text between
            at = ukrainian.find('>', at);
        else
            paragraph += c;
    }
    // Cut back to a whole character.
    while ((paragraph.back() & 0xC0) == 0x80)
        paragraph.pop_back();
    // Continuation bytes are gone by now, so this removes the lead byte they belonged to. A last
    // character that was complete is dropped as well; D0 B0 loses first B0 and then D0. ASCII at
    // the end is left alone.
    if (static_cast<unsigned char>(paragraph.back()) >= 0xC0)
        paragraph.pop_back();
    // Spaces replace whatever was cut back, so the page is exactly 1492 bytes long whichever
    // character the limit fell on.
    paragraph += std::string(1460 + 32 - tail.size() - paragraph.size(), ' ') + tail;
    ASSERT_EQ(paragraph.size(), 1492u);
    samples.push_back(
        {"one paragraph, ASCII at the end", "text/html", "UTF-8", "UTF-8", paragraph});

    for (const Sample& sample : samples) {
        bool converted = false;
        // iconv serves as an independent reader, so the expected text does not come from the code
        // under test.
        std::string expected =
            TextTestSupport::iconvConvert("UTF-8", sample.iconvName, sample.bytes, &converted);
        ASSERT_TRUE(converted) << sample.name;
        DecoderSetup setup{sample.mimeType, "windows-1252", true};
        // A piece of 0 stands for the whole input in one chunk, and 1460 is the piece size that
        // leaves the 32 ASCII bytes on their own.
        for (size_t piece :
             {size_t(0), size_t(1), size_t(7), size_t(32), size_t(100), size_t(1460)}) {
            // Plain text is never held back, so the detector sees its first piece alone: the
            // Japanese text counts only whole and in the demo's pieces.
            if (!std::strcmp(sample.mimeType, "text/plain") && piece && piece < 1460 &&
                !std::strcmp(sample.encoding, "Shift_JIS"))
                continue;
            SCOPED_TRACE(testing::Message() << sample.name << " in pieces of " << piece);
            Result result = piece ? decodeInPiecesOf(setup, sample.bytes, piece)
                                  : decodeWhole(setup, sample.bytes);
            EXPECT_EQ(result.encoding, TextEncoding(sample.encoding).name());
            // Compared with == inside EXPECT_TRUE so that a failure prints the first 300 bytes and
            // not two complete pages.
            EXPECT_TRUE(result.text == expected) << "decoded as\n" << result.text.substr(0, 300);
        }
    }
}

// The command-line detector's name for the bytes, or "" when it cannot be run.
std::string uchardetName(const std::string& bytes) {
    std::string path = std::string(VELMORA_BINARY_DIR) + "/trd-uchardet-input.txt";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the command below reads it.
    std::ofstream(path, std::ios::binary) << bytes;
    FILE* pipe = popen(("uchardet '" + path + "' 2>/dev/null").c_str(), "r");
    if (!pipe)
        return {};
    char line[128] = {};
    // When the command cannot run, its error text is discarded and fgets finds no line, so the
    // name stays empty.
    std::string name = fgets(line, sizeof line, pipe) ? line : "";
    pclose(pipe);
    std::remove(path.c_str());
    // The line still ends with its line break, and with that attached the name would not equal a
    // plain one.
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
        name.pop_back();
    return name;
}

TEST(TextResourceDecoder, DetectorAgreesWithUchardetOnRealText) {
    extendRegistry();
    // Tried once on a trivial input before the comparisons. If the tool is missing the test stops
    // here with a message that says what to install, and not with a row of mismatches.
    ASSERT_FALSE(uchardetName("plain").empty())
        << "uchardet is missing: install the Debian package uchardet (scripts/packages.txt)";
    // Ordinary prose: statistical detectors are trained on it, not on pangrams.
    std::string japaneseText, russianText;
    for (int i = 0; i < 3; ++i) {
        japaneseText += japanese;
        russianText += russianProse;
    }
    // The cases hold references to the two texts above, so those strings must be complete and stay
    // in place while the loop runs.
    const struct {
        const char* encoding;
        const std::string& text;
    } cases[] = {
        {"Shift_JIS", japaneseText}, {"EUC-JP", japaneseText}, {"ISO-2022-JP", japaneseText},
        {"UTF-8", japaneseText},     {"UTF-8", russianText},   {"windows-1251", russianText},
        {"KOI8-R", russianText},
    };
    for (const auto& c : cases) {
        std::string bytes = encodeUTF8Text(c.encoding, c.text);
        TextEncoding detected;
        EXPECT_TRUE(detectTextEncoding(bytes.data(), bytes.size(), nullptr, &detected))
            << c.encoding;
        EXPECT_EQ(detected, TextEncoding(c.encoding)) << c.encoding;
        // The tool's answer goes through the registry, so its own spelling of a name does not
        // matter, only the encoding it stands for.
        EXPECT_EQ(detected, TextEncoding(uchardetName(bytes).c_str())) << c.encoding;
    }

    // A hint that the bytes fit wins over the best match, one they do not fit loses.
    const std::string ascii = "Hello, this is plain ASCII text with nothing else in it.";
    // One ASCII text under three hints: with none it is ISO-8859-1, "latin2" turns the answer into
    // ISO-8859-2, and "koi8-r" leaves it at ISO-8859-1.
    TextEncoding detected;
    EXPECT_TRUE(detectTextEncoding(ascii.data(), ascii.size(), nullptr, &detected));
    EXPECT_EQ(detected, TextEncoding("ISO-8859-1"));
    EXPECT_TRUE(detectTextEncoding(ascii.data(), ascii.size(), "latin2", &detected));
    EXPECT_EQ(detected, TextEncoding("ISO-8859-2"));
    EXPECT_TRUE(detectTextEncoding(ascii.data(), ascii.size(), "koi8-r", &detected));
    EXPECT_EQ(detected, TextEncoding("ISO-8859-1"));

    // Nothing to go on gives no encoding.
    TextEncoding none("UTF-8");
    // The variable starts as valid UTF-8 on purpose: a failed detection must overwrite it with the
    // invalid encoding, not just return false.
    EXPECT_FALSE(detectTextEncoding("", 0, nullptr, &none));
    EXPECT_FALSE(none.isValid());
}

// Each answer of the detector the main thread keeps between calls, beside the answer of a
// detector opened for that call alone (another thread opens one per call). The chunks come in an
// order that puts each kind of text after a different one, first and last, with and without
// hints, so anything one text left behind in the detector shows in the next answer.
TEST(TextResourceDecoder, KeptDetectorAnswersAsAFreshOne) {
    extendRegistry();
    std::string longJapanese, longRussian, markup;
    for (int i = 0; i < 4; ++i) {
        longJapanese += japanese;
        longRussian += russianProse;
        markup += "<div class=\"note\" title=\"" + russian + "\"><a href=\"/x?y=z\">" + czech +
                  "</a></div>\n";
    }
    // Random bytes from a fixed seed, so the noise is the same on every run and both detectors see
    // identical input.
    std::string noise(4096, '\0');
    std::mt19937 random(4096);
    for (char& byte : noise)
        byte = static_cast<char>(random());
    const std::vector<std::string> chunks = {
        encodeUTF8Text("Shift_JIS", longJapanese),
        encodeUTF8Text("UTF-8", longRussian),
        encodeUTF8Text("windows-1251", longRussian),
        encodeUTF8Text("KOI8-R", longRussian),
        encodeUTF8Text("EUC-JP", longJapanese),
        encodeUTF8Text("ISO-2022-JP", longJapanese),
        encodeUTF8Text("ISO-8859-2", czech + czech),
        encodeUTF8Text("UTF-8", markup),
        std::string("\xFF\xFE") + encodeUTF8Text("UTF-16LE", longRussian),
        "Hello, this is plain ASCII text with nothing else in it.",
        noise,
        "\xE9",
    };
    const char* const hints[] = {nullptr, "latin2", "Shift_JIS", "koi8-r"};

    // Which chunk and hint, then what the detector said: "3 koi8-r: KOI8-R".
    auto detectAll = [&] {
        // Runs 12 chunks with 4 hints in 2 passes, 96 answers in all. The second pass goes
        // backwards, so a chunk that followed one text the first time now follows another; chunk
        // 11 is last in the first pass and first in the second.
        std::vector<std::string> answers;
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < chunks.size(); ++i) {
                size_t chunk = pass ? chunks.size() - 1 - i : i;
                for (const char* hint : hints) {
                    TextEncoding detected;
                    bool found = detectTextEncoding(chunks[chunk].data(), chunks[chunk].size(),
                                                    hint, &detected);
                    answers.push_back(std::to_string(chunk) + " " + (hint ? hint : "none") + ": " +
                                      (found ? detected.name() : "nothing"));
                }
            }
        }
        return answers;
    };

    std::vector<std::string> kept = detectAll();
    // The detector really is kept: the same one stays in the slot from call to call.
    UCharsetDetector* inSlot = threadGlobalData().cachedCharsetDetectorICU().detector;
    ASSERT_NE(inSlot, nullptr);
    TextEncoding detected;
    // The answer is ignored. The call is made only to see whether the slot still holds the same
    // detector afterwards.
    detectTextEncoding(chunks[0].data(), chunks[0].size(), nullptr, &detected);
    EXPECT_EQ(threadGlobalData().cachedCharsetDetectorICU().detector, inSlot);

    std::vector<std::string> fresh;
    // The thread is joined in the same statement, so its answers are complete before they are read
    // below.
    std::thread([&] { fresh = detectAll(); }).join();
    // Stops the test when the counts differ, since the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(kept.size(), fresh.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i], fresh[i]);
    // The comparison means something only if the chunks are told apart.
    EXPECT_EQ(fresh[0], std::string("0 none: ") + TextEncoding("Shift_JIS").name());
    // There are four answers for each chunk, so index 4 * 3 = 12 is the fourth chunk with no hint,
    // the KOI8-R text.
    EXPECT_EQ(fresh[std::size(hints) * 3], std::string("3 none: ") + TextEncoding("KOI8-R").name());
}

TEST(TextResourceDecoder, ShouldAutoDetect) {
    RefPtr<Decoder> decoder = Decoder::create("text/html", TextEncoding(), true);
    // The detector is wanted while the encoding is still the default. One taken from the parent
    // frame rules it out unless a hint has been set, and one from the HTTP header rules it out
    // even with the hint.
    EXPECT_TRUE(decoder->shouldAutoDetect());
    decoder->setEncoding(TextEncoding("KOI8-R"), Decoder::EncodingFromParentFrame);
    EXPECT_FALSE(decoder->shouldAutoDetect());
    decoder->setHintEncoding("koi8r");
    // The hint is stored under its canonical name, not as it was spelled, so it can be compared
    // with a registry name by address.
    EXPECT_EQ(decoder->hintEncoding(), TextEncoding("KOI8-R").name());
    EXPECT_TRUE(decoder->shouldAutoDetect());
    decoder->setEncoding(TextEncoding("KOI8-R"), Decoder::EncodingFromHTTPHeader);
    EXPECT_FALSE(decoder->shouldAutoDetect());
    EXPECT_FALSE(Decoder::create("text/html", TextEncoding(), false)->shouldAutoDetect());
}

// --- errors ----------------------------------------------------------------------------------

TEST(TextResourceDecoder, XMLStopsAtTheFirstErrorUnlessLenient) {
    // Bytes that are not UTF-8, in one direct chunk after the declaration check has closed.
    const std::string head = "<?xml version=\"1.0\"?><a>";
    const std::string bad = "ok\xFF\xFE tail</a>";
    RefPtr<Decoder> decoder = Decoder::create("text/xml");
    // The declaration is complete and names no encoding, so all of it comes out at once and the
    // next chunk is decoded directly.
    EXPECT_EQ(utf8(decoder->decode(head.data(), head.size())), head);
    // FF can never occur in UTF-8. In strict mode the text after it must be missing; what came
    // before it is not checked.
    std::string direct = utf8(decoder->decode(bad.data(), bad.size()));
    EXPECT_EQ(direct.find("tail"), std::string::npos);
    EXPECT_TRUE(decoder->sawError());

    // Held back and lenient: decoding goes on past the error.
    decoder = Decoder::create("text/xml");
    // Set before the first bytes arrive, so the whole document is decoded under the lenient rule.
    decoder->useLenientXMLDecoding();
    std::string all = head + bad;
    // Seven bytes end inside the declaration, so the decoder has to hold them and decode them
    // together with the next chunk.
    std::string lenient = utf8(decoder->decode(all.data(), 7));
    lenient += utf8(decoder->decode(all.data() + 7, all.size() - 7));
    lenient += utf8(decoder->flush());
    EXPECT_NE(lenient.find("tail"), std::string::npos);
    // Going on past the error does not hide it: the flag is set in lenient mode too.
    EXPECT_TRUE(decoder->sawError());
}

} // namespace
