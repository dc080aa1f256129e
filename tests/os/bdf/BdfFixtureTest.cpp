// Hand-made BDF fixtures: the loader's errors, its keyword and value reading, and drawing and
// measuring on glyphs whose every pixel is known.
#include "BdfTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using namespace bdftest;

namespace {

std::string glyph(const std::string& name, const std::string& encoding, const std::string& metrics,
                  const std::vector<std::string>& rows) {
    std::string text = "STARTCHAR " + name + "\nENCODING " + encoding + "\n" + metrics + "BITMAP\n";
    for (const std::string& row : rows)
        text += row + "\n";
    return text + "ENDCHAR\n";
}

std::vector<std::string> repeat(int count, const std::string& row) {
    return std::vector<std::string>(count, row);
}

const std::string header = "STARTFONT 2.1\n"
                           "COMMENT hand-made fixture\n"
                           "CONTENTVERSION 1\n"
                           "FONT -fixture-medium-r-normal--8-80-75-75-c-60-iso8859-1\n"
                           "SIZE 8 75 75\n"
                           "METRICSSET 0\n"
                           "FONTBOUNDINGBOX 8 8 0 -1\n"
                           "STARTPROPERTIES 2\n"
                           "FONT_ASCENT 7\n"
                           "FONT_DESCENT 1\n"
                           "ENDPROPERTIES\n";

std::string fontOf(std::initializer_list<std::string> glyphs, const std::string& head = header) {
    std::string text = head + "CHARS " + std::to_string(glyphs.size()) + "\n";
    for (const std::string& g : glyphs)
        text += g;
    return text + "ENDFONT\n";
}

// Seven glyphs of distinct shapes; alpha has no encoding and is reached only by name.
const std::string fixture = fontOf({
    glyph("A", "65", "SWIDTH 500 0\nDWIDTH 6 0\nBBX 4 2 1 0\n", {"60", "90"}),
    glyph("B", "66", "DWIDTH 5 0\nBBX 3 3 0 -1\n", {"E0", "A0", "E0"}),
    glyph("ampersand", "38", "DWIDTH 4 0\nBBX 2 2 1 1\n", {"C0", "40"}),
    glyph("alpha", "-1", "DWIDTH 7 0\nBBX 5 1 0 2\n", {"A8"}),
    glyph("a", "97", "DWIDTH 3 0\nBBX 2 1 0 0\n", {"80"}),
    glyph("x", "120", "DWIDTH 4 0\nBBX 3 1 0 0\n", {"a0"}),
    glyph("y", "121", "DWIDTH 4 0\nBBX 1 3 1 -2\n", {"80", "80", "80"}),
});

FontPtr loadFixture() {
    int error = -1;
    FontPtr font = openFont(fixture, &error);
    EXPECT_EQ(error, BDF_ERROR_NONE);
    return font;
}

struct Drawn {
    Pixels pixels;
    int x;
};

Drawn draw(const BDF_Font* font, const char* text, int x, int y, bool entities = false) {
    Recorder recorder;
    int end = (entities ? BDF_DrawEntitiesH : BDF_DrawH)(&recorder, recordPixel, font, text, x, y,
                                                         0x12345678u);
    return {recorder.pixels, end};
}

Pixels operator+(Pixels a, const Pixels& b) {
    a.insert(b.begin(), b.end());
    return a;
}

} // namespace

TEST(BdfLoad, ErrorNumbers) {
    const std::string block = glyph("g", "65", "DWIDTH 1 0\nBBX 1 1 0 0\n", {"80"});
    const struct {
        const char* what;
        std::string text;
        int error;
    } cases[] = {
        {"version 2.1", fontOf({block}), BDF_ERROR_NONE},
        {"version 2.2", fontOf({block}, "STARTFONT 2.2\n"), BDF_ERROR_NONE},
        {"version 2.3", fontOf({block}, "STARTFONT 2.3\n"), BDF_ERROR_VERSION},
        {"version 2.2000001", fontOf({block}, "STARTFONT 2.2000001\n"), BDF_ERROR_VERSION},
        {"version with sign and space", fontOf({block}, "STARTFONT + 1.5\n"), BDF_ERROR_NONE},
        {"version missing", fontOf({block}, "STARTFONT\n"), BDF_ERROR_BAD_VALUES},
        {"version without fraction digits", fontOf({block}, "STARTFONT 2.\n"),
         BDF_ERROR_BAD_VALUES},
        {"version without integer digits", fontOf({block}, "STARTFONT .5\n"), BDF_ERROR_BAD_VALUES},
        {"version with junk", fontOf({block}, "STARTFONT 2.1x\n"), BDF_ERROR_BAD_VALUES},
        {"metrics set 1", fontOf({block}, "METRICSSET 1\n"), BDF_ERROR_METRICS_SET},
        {"metrics set 0", fontOf({block}, "METRICSSET 0\n"), BDF_ERROR_NONE},
        {"empty input", "", BDF_ERROR_END_OF_INPUT},
        {"no ENDFONT", fontOf({block}).substr(0, fontOf({block}).size() - 8),
         BDF_ERROR_END_OF_INPUT},
        {"ends inside a bitmap", "CHARS 1\nSTARTCHAR g\nBBX 1 2 0 0\nBITMAP\n80\n",
         BDF_ERROR_END_OF_INPUT},
        {"ENDFONT without line feed", "CHARS 0\nENDFONT", BDF_ERROR_NONE},
        {"no CHARS at all", "STARTFONT 2.1\nENDFONT\n", BDF_ERROR_NONE},
        {"STARTCHAR before CHARS", "STARTCHAR g\nENDCHAR\nCHARS 1\n", BDF_ERROR_NO_GLYPH_SLOT},
        {"three glyphs for CHARS 2", "CHARS 2\n" + block + block + block + "ENDFONT\n",
         BDF_ERROR_NO_GLYPH_SLOT},
        {"ENDFONT after one of two", "CHARS 2\n" + block + "ENDFONT\n", BDF_ERROR_MISSING_GLYPHS},
        // A stray ENDCHAR does not use up a slot (it would leave a glyph without a name).
        {"stray ENDCHAR", "CHARS 2\nENDCHAR\n" + block + "ENDCHAR\nENDFONT\n",
         BDF_ERROR_MISSING_GLYPHS},
        {"stray ENDCHAR, then all glyphs",
         "CHARS 2\nENDCHAR\n" + block + "ENDCHAR\n" + block + "ENDFONT\n", BDF_ERROR_NONE},
        // Near-misses of keywords hash to a keyword's slot but are not keywords.
        {"ENDFONTS is no ENDFONT", "CHARS 0\nENDFONTS\n", BDF_ERROR_END_OF_INPUT},
        {"lower-case endfont", "CHARS 0\nendfont\n", BDF_ERROR_END_OF_INPUT},
        {"indented ENDFONT", "CHARS 0\n ENDFONT\n", BDF_ERROR_END_OF_INPUT},
        {"BBXX is ignored", "CHARS 1\nSTARTCHAR g\nBBXX -1\nENDCHAR\nENDFONT\n", BDF_ERROR_NONE},
        {"ignored keywords are not scanned",
         "SIZE x\nSWIDTH x\nSWIDTH1 x\nVVECTOR x\nCHARS 0\n"
         "ENDFONT\n",
         BDF_ERROR_NONE},
        {"CHARS negative", "CHARS -1\nENDFONT\n", BDF_ERROR_BAD_VALUES},
        {"CHARS past int", "CHARS 2147483648\nENDFONT\n", BDF_ERROR_BAD_VALUES},
        {"CHARS huge but only one glyph", "CHARS 2147483647\n" + block + "ENDFONT\n",
         BDF_ERROR_MISSING_GLYPHS},
        {"BBX negative width", "CHARS 1\nSTARTCHAR g\nBBX -8 1 0 0\nBITMAP\n",
         BDF_ERROR_BAD_VALUES},
        {"default box negative height", "FONTBOUNDINGBOX 8 -1 0 0\n", BDF_ERROR_BAD_VALUES},
        {"BBX too few values", "CHARS 1\nSTARTCHAR g\nBBX 1 1 0\n", BDF_ERROR_BAD_VALUES},
        {"BBX junk after values", "CHARS 1\nSTARTCHAR g\nBBX 1 1 0 0 junk\n", BDF_ERROR_BAD_VALUES},
        {"BBX offset past int", "CHARS 1\nSTARTCHAR g\nBBX 1 1 2147483648 0\n",
         BDF_ERROR_BAD_VALUES},
        {"BBX signs and spaces",
         "CHARS 1\nSTARTCHAR g\nBBX\t+1 1 - 2147483648 +\t5  \nENDCHAR\n"
         "ENDFONT\n",
         BDF_ERROR_NONE},
        {"bitmap too large", "CHARS 1\nSTARTCHAR g\nBBX 2147483647 2147483647 0 0\nBITMAP\n",
         BDF_ERROR_NO_MEMORY},
        {"DWIDTH one value", "CHARS 1\nSTARTCHAR g\nDWIDTH 5\n", BDF_ERROR_BAD_VALUES},
        {"ENCODING -1 with a code", "CHARS 1\nSTARTCHAR g\nENCODING -1 65\nENDCHAR\nENDFONT\n",
         BDF_ERROR_NONE},
        {"ENCODING with two codes", "CHARS 1\nSTARTCHAR g\nENCODING 65 66\n", BDF_ERROR_BAD_VALUES},
        {"lines after ENDFONT are not read", "CHARS 0\nENDFONT\nSTARTFONT 9\n", BDF_ERROR_NONE},
    };
    for (const auto& c : cases) {
        int error = -1;
        FontPtr font = openFont(c.text, &error);
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(font != nullptr, c.error == BDF_ERROR_NONE) << c.what;
    }
}

TEST(BdfLoad, ErrorPointer) {
    // A caller's preset value never survives: success stores 0 and failure its number.
    int error = 0;
    EXPECT_FALSE(openFont("CHARS 0\n", &error));
    EXPECT_EQ(error, BDF_ERROR_END_OF_INPUT);
    error = 5;
    EXPECT_TRUE(openFont("CHARS 0\nENDFONT\n", &error));
    EXPECT_EQ(error, BDF_ERROR_NONE);
    // The error pointer may be null, on success and on every failure path.
    EXPECT_TRUE(openFont(fixture, nullptr));
    EXPECT_FALSE(openFont("STARTFONT 3\n", nullptr));
    EXPECT_FALSE(openFont("CHARS 1\nSTARTCHAR g\nBBX 1 9 0 0\nBITMAP\n", nullptr));
    BDF_CloseFont(nullptr);
}

TEST(BdfLoad, ReaderIsNotCalledPastTheEnd) {
    const std::string text = "CHARS 0\n";
    MemoryInput input{&text};
    EXPECT_EQ(BDF_OpenFont(readMemory, &input, nullptr), nullptr);
    EXPECT_EQ(input.reads, text.size() + 1);
}

TEST(BdfLoad, GlyphRecordsAndCodeTable) {
    FontPtr font = loadFixture();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->numChars, 7);
    EXPECT_EQ(font->metricsSet, 0);
    for (int i = 1; i < font->numChars; ++i)
        EXPECT_LT(std::strcmp(font->chars[i - 1].name, font->chars[i].name), 0);
    const BDF_Char* a = font->code[int{'A'}];
    ASSERT_TRUE(a);
    EXPECT_STREQ(a->name, "A");
    EXPECT_EQ(a->encoding, 65);
    EXPECT_EQ(a->advanceX, 6);
    EXPECT_EQ(a->boxWidth, 4);
    EXPECT_EQ(a->boxHeight, 2);
    EXPECT_EQ(a->boxX, 1);
    EXPECT_EQ(a->boxY, 0);
    EXPECT_EQ(a->bytesPerRow, 1);
    EXPECT_EQ(a->bitmap[0], 0x60);
    EXPECT_EQ(a->bitmap[1], 0x90);
    int filled = 0;
    for (const BDF_Char* entry : font->code)
        filled += entry != nullptr;
    EXPECT_EQ(filled, 6); // alpha has no code
}

TEST(BdfLoad, LaterNameWinsAnEncoding) {
    FontPtr font = openFont(fontOf({glyph("zeta", "65", "BBX 1 1 0 0\n", {"80"}),
                                    glyph("beta", "65", "BBX 1 1 0 0\n", {"80"}),
                                    glyph("gamma", "-1 65", "BBX 1 1 0 0\n", {"80"})}),
                            nullptr);
    ASSERT_TRUE(font);
    ASSERT_TRUE(font->code[65]);
    EXPECT_STREQ(font->code[65]->name, "zeta");
}

TEST(BdfLoad, DefaultsCarryOver) {
    // The box comes from FONTBOUNDINGBOX, the advance from the previous glyph's DWIDTH.
    FontPtr font =
        openFont(fontOf({glyph("p", "1", "DWIDTH 9 2\nDWIDTH1 3 4\n", repeat(8, "00")),
                         glyph("q", "2", "", {"FF", "00", "00", "00", "00", "00", "00", "01"})}),
                 nullptr);
    ASSERT_TRUE(font);
    const BDF_Char* q = font->code[2];
    ASSERT_TRUE(q);
    EXPECT_EQ(q->advanceX, 9);
    EXPECT_EQ(q->advanceY, 2);
    EXPECT_EQ(q->dwidth1X, 3);
    EXPECT_EQ(q->dwidth1Y, 4);
    EXPECT_EQ(q->boxWidth, 8);
    EXPECT_EQ(q->boxHeight, 8);
    EXPECT_EQ(q->boxY, -1);
    EXPECT_EQ(q->bitmap[7], 0x01);
}

TEST(BdfLoad, BitmapLines) {
    // Each line's digit pairs go into the bitmap one byte after another: lower-case digits
    // count, a trailing single digit is ignored, a carriage return anywhere is dropped, and
    // digits past the bitmap's end are not stored. Rows a file leaves short stay blank.
    FontPtr font =
        openFont(fontOf({glyph("g", "1", "BBX 12 3 0 0\n", {"aBc", "F\r0f", "123456789A"}),
                         glyph("h", "2", "BBX 8 2 0 0\n", {"7", "x"})}),
                 nullptr);
    ASSERT_TRUE(font);
    const BDF_Char* g = font->code[1];
    ASSERT_TRUE(g);
    ASSERT_EQ(g->bytesPerRow, 2);
    EXPECT_EQ(std::vector<unsigned char>(g->bitmap, g->bitmap + 6),
              (std::vector<unsigned char>{0xAB, 0xF0, 0x12, 0x34, 0x56, 0x78}));
    const BDF_Char* h = font->code[2];
    ASSERT_TRUE(h);
    EXPECT_EQ(std::vector<unsigned char>(h->bitmap, h->bitmap + 2),
              (std::vector<unsigned char>{0, 0}));
}

TEST(BdfLoad, CarriageReturnsAreDropped) {
    std::string crlf;
    for (char c : fixture) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    FontPtr plain = loadFixture();
    FontPtr font = openFont(crlf, nullptr);
    ASSERT_TRUE(font);
    for (int c = 0; c < 256; ++c) {
        ASSERT_EQ(font->code[c] != nullptr, plain->code[c] != nullptr);
        if (font->code[c]) {
            EXPECT_STREQ(font->code[c]->name, plain->code[c]->name);
            EXPECT_EQ(font->code[c]->bitmap[0], plain->code[c]->bitmap[0]);
        }
    }
}

TEST(BdfLoad, LongLinesSplitAt65536Characters) {
    // The rest of a line past 65536 characters is read as a line of its own: a keyword that
    // starts exactly there is seen, one character either side it is not.
    const std::string comment = "COMMENT ";
    const std::string tail = "STARTFONT 3.0\nCHARS 0\nENDFONT\n";
    const size_t fill = BDF_LINE_LENGTH - comment.size();
    int error = -1;
    EXPECT_FALSE(openFont(comment + std::string(fill, 'x') + tail, &error));
    EXPECT_EQ(error, BDF_ERROR_VERSION);
    EXPECT_TRUE(openFont(comment + std::string(fill - 1, 'x') + tail, &error));
    EXPECT_TRUE(openFont(comment + std::string(fill + 1, 'x') + tail, &error));
    // Carriage returns are not stored, so they do not count towards the limit.
    EXPECT_FALSE(openFont(comment + std::string(fill - 1, 'x') + "\r\r\rx" + tail, &error));
    EXPECT_EQ(error, BDF_ERROR_VERSION);
}

TEST(BdfLoad, RepeatedSectionsReplaceWhatTheyHad) {
    // Under the leak checker these would report what a repeat failed to free.
    std::string text = header + "CHARS 3\n" + glyph("lost", "1", "BBX 8 1 0 0\n", {"FF"}) +
                       "CHARS 1\nSTARTCHAR first\nSTARTCHAR g\nENCODING 7\nBBX 8 1 0 0\n"
                       "BITMAP\n0F\nBITMAP\nF0\nENDCHAR\nENDFONT\n";
    FontPtr font = openFont(text, nullptr);
    ASSERT_TRUE(font);
    ASSERT_EQ(font->numChars, 1);
    EXPECT_STREQ(font->chars[0].name, "g");
    EXPECT_EQ(font->chars[0].bitmap[0], 0xF0);
    EXPECT_FALSE(font->code[1]);
}

TEST(BdfDraw, GlyphPlacement) {
    // BBX 10 12 0 -2: two bytes a row; drawn at (100, 50) the rows run from y 40 to 51.
    FontPtr font = openFont(
        fontOf({glyph("g", "103", "DWIDTH 11 0\nBBX 10 12 0 -2\n", repeat(12, "FFC0"))}), nullptr);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->code[int{'g'}]->bytesPerRow, 2);
    Recorder recorder;
    EXPECT_EQ(BDF_DrawH(&recorder, recordPixel, font.get(), "g", 100, 50, 0xDEADBEEF), 111);
    EXPECT_EQ(recorder.colour, 0xDEADBEEFu);
    EXPECT_EQ(recorder.calls, 120);
    EXPECT_EQ(recorder.pixels.size(), 120u);
    auto [minY, maxY] = std::minmax_element(recorder.pixels.begin(), recorder.pixels.end(),
                                            [](auto a, auto b) { return a.second < b.second; });
    EXPECT_EQ(minY->second, 40);
    EXPECT_EQ(maxY->second, 51);
    EXPECT_EQ(recorder.pixels.begin()->first, 100);
    EXPECT_EQ(recorder.pixels.rbegin()->first, 109);
}

TEST(BdfDraw, PaddingBitsAreNotDrawn) {
    FontPtr font = openFont(fontOf({glyph("g", "1", "BBX 3 1 2 0\n", {"FF"})}), nullptr);
    ASSERT_TRUE(font);
    Drawn drawn = draw(font.get(), "\x01", 0, 10);
    EXPECT_EQ(drawn.pixels, (Pixels{{2, 9}, {3, 9}, {4, 9}}));
}

TEST(BdfDraw, LaterBoxDoesNotResizeTheBitmap) {
    // BBX after BITMAP changes the box but drawing keeps to what was allocated.
    FontPtr font = openFont(header + "CHARS 1\nSTARTCHAR g\nENCODING 1\nBBX 8 1 0 0\nBITMAP\n81\n"
                                     "BBX 64 64 0 0\nENDCHAR\nENDFONT\n",
                            nullptr);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->code[1]->boxWidth, 64);
    Drawn drawn = draw(font.get(), "\x01", 0, 0);
    EXPECT_EQ(drawn.pixels, (Pixels{{0, -1}, {7, -1}}));
}

TEST(BdfDraw, PlainTextSkipsCharactersWithoutGlyphs) {
    FontPtr font = loadFixture();
    ASSERT_TRUE(font);
    Drawn ab = draw(font.get(), "A?B", 10, 20);
    Drawn a = draw(font.get(), "A", 10, 20);
    Drawn b = draw(font.get(), "B", a.x, 20);
    EXPECT_EQ(a.x, 16);
    EXPECT_EQ(ab.pixels, a.pixels + b.pixels);
    EXPECT_EQ(ab.x, b.x);
    EXPECT_EQ(a.pixels, (Pixels{{12, 18}, {13, 18}, {11, 19}, {14, 19}}));
}

TEST(BdfDraw, Entities) {
    FontPtr font = loadFixture();
    ASSERT_TRUE(font);
    // "A&&B" draws A, '&' and B, as the plain text "A&B" does.
    Drawn entities = draw(font.get(), "A&&B", 0, 0, true);
    Drawn plain = draw(font.get(), "A&B", 0, 0);
    EXPECT_EQ(entities.pixels, plain.pixels);
    EXPECT_EQ(entities.x, 6 + 4 + 5);

    // "x&alpha;y" draws alpha, which has no code, between x and y.
    Drawn x = draw(font.get(), "x", 0, 0);
    Drawn alpha = draw(font.get(), "&alpha;", x.x, 0, true);
    Drawn y = draw(font.get(), "y", alpha.x, 0);
    EXPECT_FALSE(alpha.pixels.empty());
    Drawn all = draw(font.get(), "x&alpha;y", 0, 0, true);
    EXPECT_EQ(all.pixels, x.pixels + alpha.pixels + y.pixels);
    EXPECT_EQ(all.x, 4 + 7 + 4);

    // A '&' without a later ';' ends the text; unknown names and prefixes draw nothing.
    EXPECT_EQ(draw(font.get(), "a&b", 0, 0, true).pixels, draw(font.get(), "a", 0, 0).pixels);
    const struct {
        const char* text;
        int x;
    } skipped[] = {{"&alph;", 0}, {"&alphax;", 0}, {"&;", 0},
                   {"&", 0},      {"&b;a", 3},     {"&ampersand;", 4}};
    for (const auto& s : skipped)
        EXPECT_EQ(draw(font.get(), s.text, 0, 0, true).x, s.x) << s.text;

    // The text is only read: it may live in read-only memory.
    static const char readOnly[] = "x&alpha;y&A;";
    EXPECT_EQ(draw(font.get(), readOnly, 0, 0, true).x, 4 + 7 + 4 + 6);
    EXPECT_EQ(sizeOf(font.get(), readOnly, true).width, 4 + 7 + 4 + 6);
}

TEST(BdfDraw, ExtremeMetricsStayInRange) {
    // Offsets and advances near the int limits must not overflow (the sanitizer build checks):
    // pixels that would lie outside int are dropped and positions saturate.
    FontPtr font =
        openFont(fontOf({glyph("far", "1",
                               "DWIDTH 2147483647 -2147483648\nBBX 2 2 2147483647 "
                               "-2147483648\n",
                               {"C0", "C0"}),
                         glyph("near", "2",
                               "DWIDTH -2147483648 0\nBBX 1 1 -2147483648 2147483647\n", {"80"})}),
                 nullptr);
    ASSERT_TRUE(font);
    Drawn drawn = draw(font.get(), "\x01\x01\x01", 0, 0);
    EXPECT_EQ(drawn.x, INT_MAX);
    for (const auto& p : drawn.pixels)
        EXPECT_EQ(p.first, INT_MAX);
    EXPECT_EQ(draw(font.get(), "\x02\x02", 0, 0).x, INT_MIN);
    Box box = sizeOf(font.get(), "\x01\x02\x01");
    EXPECT_EQ(box.x0, -INT_MAX);
    EXPECT_EQ(box.height, INT_MAX);
}

TEST(BdfSize, Boxes) {
    FontPtr single =
        openFont(fontOf({glyph("A", "65", "DWIDTH 9 0\nBBX 8 10 1 -2\n", repeat(10, "FF")),
                         glyph("down", "66", "DWIDTH 2 3\nBBX 2 2 0 0\n", {"C0", "C0"}),
                         glyph("blank", "32", "DWIDTH 4 0\nBBX 0 0 0 0\n", {})}),
                 nullptr);
    ASSERT_TRUE(single);
    const struct {
        const char* text;
        Box box;
    } cases[] = {
        {"A", {-1, 8, 8, 10}},
        {"", {0, 0, 0, 0}},
        {"?!", {0, 0, 0, 0}},   // no character has a glyph
        {"?A", {-1, 8, 8, 10}}, // the first glyph that exists sets x0
        {"AA", {-1, 8, 17, 10}},
        // B moves the pen down 3: its rows -2..-1, then 1..2.
        {"BB", {0, 5, 4, 5}},
        {"AB", {-1, 8, 10, 10}},
        {"BA", {0, 8, 11, 10}}, // A drawn 3 rows lower
        {" ", {0, 0, 4, 0}},    // an empty glyph covers no rows
    };
    for (const auto& c : cases)
        EXPECT_EQ(sizeOf(single.get(), c.text), c.box) << c.text;
    // Every out pointer may be null.
    int width = 0;
    BDF_SizeH(single.get(), "AA", nullptr, nullptr, &width, nullptr);
    EXPECT_EQ(width, 17);
    BDF_SizeEntitiesH(single.get(), "&A;", nullptr, nullptr, nullptr, nullptr);
}
