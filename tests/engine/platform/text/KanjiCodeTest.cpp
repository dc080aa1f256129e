/*
 * Checks how the Japanese encoding of raw bytes is judged, with ASCII also serving as the answer
 * when nothing decides. The first test pins the byte classes for Shift_JIS, and the second runs
 * short sequences that each exercise one rule. The last encodes one text three ways, so that the
 * encoding is all that differs between the judged bytes.
 */
#include "platform/text/KanjiCode.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tessaron;

namespace {

KanjiCode::Type judge(const std::string& bytes) {
    return KanjiCode::judge(bytes.data(), static_cast<int>(bytes.size()));
}

TEST(KanjiCode, SjisMapMarksLeadBytesInBitZero) {
    for (int b = 0; b < 256; ++b) {
        bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        // The ranges do not overlap: leads give 1, 0xA1 to 0xDF give 2, and the rest, such as
        // 0x80, 0xA0 and 0xFD, give 0.
        int expected = lead ? 1 : (b >= 0xA1 && b <= 0xDF) ? 2 : 0;
        EXPECT_EQ(KanjiCode::sjisMap[b], expected) << "byte " << b;
    }
}

TEST(KanjiCode, JudgesHandMadeBytes) {
    struct Case {
        const char* what;
        // A hex escape takes in all hex digits that follow it, so some literals below are split:
        // "\xC0A" would be read as one escape.
        std::string bytes;
        KanjiCode::Type expected;
    } cases[] = {
        {"empty", "", KanjiCode::ASCII},
        {"pure ASCII", "plain <b>text</b>\r\n", KanjiCode::ASCII},
        {"ESC $B designates JIS X 0208", "ab\x1b$Bxyz", KanjiCode::JIS},
        {"ESC $@", "\x1b$@", KanjiCode::JIS},
        {"ESC (B", "\x1b(B", KanjiCode::JIS},
        {"ESC (J", "\x1b(J", KanjiCode::JIS},
        {"ESC (I is a hint that stands at the end", "\x1b(I12", KanjiCode::JIS},
        {"ESC )I", "\x1b)I", KanjiCode::JIS},
        {"other ESC sequences decide nothing", "\x1b$Z", KanjiCode::ASCII},
        {"ESC too near the end is a control byte", "abc\x1b$", KanjiCode::ASCII},
        {"0x82 0xA0 after an undecided high byte", "\xC0\x82\xA0", KanjiCode::SJIS},
        {"trail 0x40-0xA0 after a Shift_JIS lead", "\xE0\x82", KanjiCode::SJIS},
        {"0xFD after an EUC lead", "\xC0\xFD", KanjiCode::EUC},
        {"ASCII after an undecided high byte",
         "\xC0"
         "A",
         KanjiCode::SJIS},
        {"Shift_JIS lead with its trail", "\x81\x41", KanjiCode::SJIS},
        {"Shift_JIS lead at the end only hints", "ab\x90", KanjiCode::SJIS},
        {"0xFD with an EUC trail", "\xFD\xA1", KanjiCode::EUC},
        {"0x8E with a byte that is no kana",
         "\x8E"
         "A",
         KanjiCode::SJIS},
        {"two EUC half-width kana in a row", "\x8E\xB1\x8E\xB2", KanjiCode::EUC},
        {"EUC full-width punctuation ends a line", "\xA1\xA3\n", KanjiCode::EUC},
        {"pairs that fit both codes tie", "\xC0\xC0", KanjiCode::ASCII},
        {"EUC hiragana row outweighs", "\xA4\xA2\xA4\xA4", KanjiCode::EUC},
    };
    for (const Case& c : cases)
        EXPECT_EQ(judge(c.bytes), c.expected) << c.what;
}

TEST(KanjiCode, TellsTheThreeEncodingsOfRealText) {
    const std::string text = "いろはにほへと　ちりぬるを。日本語の文章です。カタカナも含みます。\n"
                             "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。\n";
    struct Case {
        const char* encoding;
        KanjiCode::Type expected;
    } cases[] = {
        {"ISO-2022-JP", KanjiCode::JIS},
        {"EUC-JP", KanjiCode::EUC},
        {"SHIFT_JIS", KanjiCode::SJIS},
    };
    for (const Case& c : cases) {
        std::string bytes = TextTestSupport::encodeUTF8Text(c.encoding, text);
        // Stops here because empty bytes are judged ASCII, which would look like a wrong judgement
        // instead of a failed conversion.
        ASSERT_FALSE(bytes.empty()) << "iconv cannot make " << c.encoding;
        EXPECT_EQ(judge(bytes), c.expected) << c.encoding;
    }
}

} // namespace
