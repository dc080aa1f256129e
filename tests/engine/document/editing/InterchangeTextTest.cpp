// Interchange text: runs of spaces and line feeds become plain spaces alternating with the
// converted-space span, checked on the fixed cases, against a direct model on random runs, and
// for text nodes whose renderer keeps line breaks.
#include "document/editing/InterchangeText.h"
#include "core/document/dom/CharacterData.h"
#include "core/document/dom/Document.h"
#include "core/document/rendering/RenderObject.h"
#include "core/document/style/RenderStyle.h"
#include "tests/support/DOMFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace Tessaron;

// In UTF-8 the no-break space takes two bytes, so this is 47 bytes long, while the converter's
// UTF-16 text counts 46 units.
const std::string convertedSpaceSpan = "<span class=\"Carrowe-converted-space\">\xC2\xA0</span>";

// The converted text with each span written as "C".
std::string converted(const char* text, const Text* node = nullptr) {
    std::string out = DOMFixture::utf8(convertHTMLTextToInterchangeFormat(String(text), node));
    // Each search starts from the front again; the loop ends because "C" can't form part of a new
    // span.
    for (size_t at; (at = out.find(convertedSpaceSpan)) != std::string::npos;)
        out.replace(at, convertedSpaceSpan.size(), "C");
    return out;
}

TEST(InterchangeText, RunsOfSpaces) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A run of four gives a plain space and then "C C", so "a    b" becomes "a C Cb". Tab and
    // carriage return are not part of runs, which is why the space before "\r" does not count as
    // ending the text.
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a b", "a b"},
        {" a", "Ca"},
        {"a ", "aC"},
        {"a  b", "aC b"},
        {"a  ", "aCC"},
        {"  a", "C a"},
        {"a   b", "aC Cb"},
        {"   a", "C Ca"},
        {"a   ", "aC C"},
        {"a    b", "a C Cb"},
        {"a     b", "aC C Cb"},
        {"a\nb", "a b"},
        {"a\n \nb", "aC Cb"},
        {"a\tb \r", "a\tb \r"},
        {" ", "C"},
        {"  ", "C "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(converted(c.in), c.out) << '"' << c.in << '"';
}

TEST(InterchangeText, TheSpanIsExactMarkupWithOneNoBreakSpace) {
    String out = convertHTMLTextToInterchangeFormat(String(" "), nullptr);
    ASSERT_EQ(out.length(), 46u);
    // The opening tag fills units 0 to 37 and the closing tag the last 7.
    EXPECT_EQ(out[38], 0x00A0);
    EXPECT_EQ(DOMFixture::utf8(out), convertedSpaceSpan);
    // Made once: every conversion gives the same text.
    EXPECT_EQ(convertHTMLTextToInterchangeFormat(String(" x"), nullptr).substring(0, 46), out);
}

TEST(InterchangeText, RenderersThatKeepLineBreaksKeepTheText) {
    RefPtr<Document> document = Document::create();
    RefPtr<Text> text = document->createTextNode("a  b");
    EXPECT_EQ(converted("a  b", text.get()), "aC b");
    RenderObject renderer(text.get());
    text->setRenderer(&renderer);
    // No style yet: white space is normal.
    EXPECT_EQ(converted("a  b", text.get()), "aC b");
    // Modes 0 and 4 still convert runs; the other six must return the text unchanged.
    for (int mode = 0; mode < 8; ++mode) {
        RefPtr<RenderStyle> style = RenderStyle::create();
        style->setWhiteSpace(mode);
        renderer.setStyle(style);
        bool collapses = mode == 0 || mode == 4;
        EXPECT_EQ(converted("a  b", text.get()), collapses ? "aC b" : "a  b") << mode;
    }
    // The renderer was declared after the text node and is destroyed first, so the node must let
    // go of it here.
    text->setRenderer(nullptr);
}

// The rule written out per run, as a second reading of it.
std::u16string model(const std::u16string& in) {
    const std::u16string c = u"C";
    std::u16string out;
    size_t length = in.size();
    for (size_t i = 0; i < length;) {
        if (in[i] != u' ' && in[i] != u'\n') {
            out += in[i++];
            continue;
        }
        size_t j = i;
        while (j < length && (in[j] == u' ' || in[j] == u'\n'))
            ++j;
        size_t n = j - i;
        bool atStart = i == 0;
        // The end test holds only for a run of exactly one: with four, three more units follow, so
        // a plain space is written unless the run opens the text.
        if (n % 3 == 1)
            out += atStart || i + 1 == length ? c : u" ";
        else if (n % 3 == 2)
            out += atStart ? c + u" " : i + 2 == length ? c + c : c + u" ";
        for (size_t k = 0; k < n / 3; ++k)
            out += c + u" " + c;
        i = j;
    }
    return out;
}

TEST(InterchangeText, RandomRunsAgreeWithTheModel) {
    // The fixed seed makes each execution try the same inputs, so a reported round can be
    // repeated.
    std::mt19937 random(39);
    // Four of the seven entries belong to runs, which makes long runs common. Neither "C" nor "<"
    // is included, so a marked "C" can only come from a span.
    const char16_t alphabet[] = {u' ', u' ', u' ', u'\n', u'x', u'\t', 0x00E9};
    for (int round = 0; round < 2000; ++round) {
        std::u16string in;
        for (size_t n = random() % 12; n; --n)
            in += alphabet[random() % 7];
        String text(reinterpret_cast<const UChar*>(in.data()), static_cast<unsigned>(in.size()));
        String out = convertHTMLTextToInterchangeFormat(text, nullptr);
        std::u16string got(reinterpret_cast<const char16_t*>(out.characters()), out.length());
        std::u16string marked;
        // The temporary String lives until this declaration ends, long enough for its 46 units to
        // be copied.
        const std::u16string spanUnits(
            reinterpret_cast<const char16_t*>(
                convertHTMLTextToInterchangeFormat(String(" "), nullptr).characters()),
            46);
        for (size_t at = 0; at < got.size();) {
            if (got.compare(at, spanUnits.size(), spanUnits) == 0) {
                marked += u'C';
                at += spanUnits.size();
            } else {
                marked += got[at++];
            }
        }
        ASSERT_EQ(marked, model(in)) << round;
    }
}

} // namespace
