// The simple text path: widths with spacing, justification, tab stops and rounding, advances
// for drawing, drawing through the glyph recorder, hit-testing and selection rectangles.

#include "FontTestFonts.h"

#include "core/graphics/geometry/IntPoint.h"
#include "graphics/fonts/WidthIterator.h"

#include <cmath>
#include <random>

using namespace FontTest;
using Tessaron::FallbackFontSet;
using Tessaron::FloatPoint;
using Tessaron::FloatRect;
using Tessaron::fontCache;
using Tessaron::GraphicsContext;
using Tessaron::IntPoint;
using Tessaron::UChar32;
using Tessaron::WidthIterator;

namespace {

// A face of 8-pixel cells (space 8) whose "a" is 5.25 wide, "b" 6.5 and "-" 3.5, so that the
// rounding rules show; then "greek" for the Greek letters.
constexpr float aWidth = 5.25f;
// These widths are multiples of a quarter, exact in a float, so the sums in the tables can be
// compared with plain equality.
constexpr float bWidth = 6.5f;
constexpr float hyphenWidth = 3.5f;

// Each call makes a new face and adds it to `owned`, which the caller must keep for as long as it
// uses the returned font. Only "fractional" is registered with the selector.
Font fractionalFont(OwnedFaces& owned, short letterSpacing = 0, short wordSpacing = 0) {
    SimpleFontData* face = makeFace(Tessaron::FontCoverage::basic(), true);
    face->glyphWidthMap().setWidthForGlyph('a', aWidth);
    face->glyphWidthMap().setWidthForGlyph('b', bWidth);
    face->glyphWidthMap().setWidthForGlyph('-', hyphenWidth);
    owned.add(face);
    Zarn::RefPtr<TestSelector> selector = TestSelector::create();
    selector->add("fractional", face);
    Font font(describe({"fractional", "greek"}), letterSpacing, wordSpacing);
    font.update(selector);
    return font;
}

// The defaults describe a plain left-to-right run with both rounding rules on, so a case sets only
// what it is about.
struct RunFlags {
    bool allowTabs = false;
    // Where the run starts relative to the tab stops: with a stop every 64 pixels, a start at 10
    // leaves 54 for a leading tab.
    int xpos = 0;
    // Extra pixels to share out among the run's space-like units.
    int padding = 0;
    bool rtl = false;
    bool runRounding = true;
    bool wordRounding = true;
    bool spacingDisabled = false;
};

// The run is built from a pointer into `text`. Tests that keep a run in a variable therefore keep
// its text in one too, and pass temporaries only within a single expression.
TextRun runOf(const std::u16string& text, const RunFlags& flags = {}) {
    TextRun run(reinterpret_cast<const UChar*>(text.data()), static_cast<int>(text.size()),
                flags.allowTabs, flags.xpos, flags.padding, flags.rtl, false, flags.runRounding,
                flags.wordRounding);
    if (flags.spacingDisabled)
        run.disableSpacing();
    return run;
}

float sum(const std::vector<float>& values) {
    float total = 0;
    for (float v : values)
        total += v;
    return total;
}

// The two spacing values come last, with defaults, so most cases leave them out. Only
// checkAdvancesInFixed applies them; checkAdvances uses the font it is given and ignores them.
struct AdvanceCase {
    const char* name;
    std::u16string text;
    RunFlags flags;
    // One entry per glyph in the order of the text, for right-to-left runs as well.
    std::vector<float> advances;
    short letterSpacing = 0;
    short wordSpacing = 0;
};

void checkAdvances(const Font& font, const AdvanceCase& c) {
    const TextRun run = runOf(c.text, c.flags);
    EXPECT_EQ(advancesOf(font, run), c.advances) << c.name;
    // A right-to-left run keeps its last rounding out of the advances, so there the sum falls
    // short of the width: 20.25 against 21 for "aa-a" in the Rounding test.
    if (!c.flags.rtl) {
        EXPECT_EQ(font.floatWidth(run), sum(c.advances)) << c.name;
    }
}

// Builds a new font for each case, because the spacing belongs to the font and not to the run.
void checkAdvancesInFixed(const std::vector<AdvanceCase>& cases) {
    for (const AdvanceCase& c : cases)
        checkAdvances(makeFont({"fixed"}, c.letterSpacing, c.wordSpacing), c);
}

TEST(WidthIterator, TabStops) {
    RunFlags tabs;
    tabs.allowTabs = true;
    RunFlags at10 = tabs;
    at10.xpos = 10;
    RunFlags at70 = tabs;
    at70.xpos = 70;
    // Stops are eight spaces apart, 64 pixels here, and a tab takes what is left to the next one:
    // from 70, which is 6 past a stop, it takes 58. With letter spacing 1 the stops are 72 apart.
    // The first tab is 72 + 1 = 73 wide; the second starts 1 past a stop and takes 71 + 1 = 72.
    checkAdvancesInFixed({
        {"first stop", u"\t", tabs, {64}},
        {"run starts at 10", u"\t", at10, {54}},
        {"after two cells", u"ab\t", tabs, {8, 8, 48}},
        {"two tabs", u"\t\t", tabs, {64, 64}},
        {"past a stop", u"\t", at70, {58}},
        {"tabs not allowed", u"\t", RunFlags{}, {8}},
        // Letter spacing widens the stops and each tab.
        {"letter spacing", u"\t\t", tabs, {73, 72}, 1},
    });

    // Fractional text before a tab: the tab ends on the stop.
    OwnedFaces owned;
    // The tab ends a word, so "a" is first rounded up to 6 and the tab takes the other 58.
    checkAdvances(fractionalFont(owned), {"after 5.25", u"a\t", tabs, {6, 58}});
}

TEST(WidthIterator, TabWithoutStopsIsAGlyph) {
    // With no positive distance between stops (cells 0 wide, or letter spacing eating the
    // space) the tab is measured as its glyph, never as a remainder by 0.
    RunFlags tabs;
    tabs.allowTabs = true;
    // A start off the stops, so a tab that still aimed for a stop would not come out 0 wide by
    // chance.
    tabs.xpos = 3;
    Font tiny(describe({"fixed"}, 1), 0, 0);
    tiny.update(nullptr);
    EXPECT_EQ(tiny.floatWidth(runOf(u"\ta\t", tabs)), 0);
    // Spacing of -8 cancels the 8-pixel space, so the stops are 0 apart and each tab is 8 - 8 = 0
    // wide. With -10 the distance is negative and the tab is 8 - 10 = -2.
    checkAdvancesInFixed({
        {"letter spacing -8", u"\t\t", tabs, {0, 0}, -8},
        {"letter spacing -10", u"\t", tabs, {-2}, -10},
    });
}

TEST(WidthIterator, JustificationAndSpacing) {
    RunFlags pad10;
    pad10.padding = 10;
    RunFlags pad9 = pad10;
    pad9.padding = 9;
    RunFlags pad2 = pad10;
    pad2.padding = 2;
    // Keeps the padding of 10, so the disabled cases show that padding is dropped along with
    // letter and word spacing.
    RunFlags disabled = pad10;
    disabled.spacingDisabled = true;
    // Each space takes an equal share of the padding rounded up to a whole pixel, until none is
    // left. For 10 over three spaces the share is 4, so they get 4, 4 and 2. For 2 over three they
    // get 1, 1 and 0. The total added is always the padding asked for.
    checkAdvancesInFixed({
        {"10 over three spaces", u"a b c d", pad10, {8, 12, 8, 12, 8, 10, 8}},
        {"every space-like unit", u"a\u00A0b\tc\nd", pad9, {8, 11, 8, 11, 8, 11, 8}},
        {"less than one each", u"a b c d", pad2, {8, 9, 8, 9, 8, 8, 8}},
        {"no spaces", u"abc", pad10, {8, 8, 8}},
        {"spacing disabled", u"a b", disabled, {8, 8, 8}},
        // Word spacing: not on the first unit, nor on a space after a space-like unit.
        {"word spacing", u" a  b", RunFlags{}, {8, 8, 13, 8, 8}, 0, 5},
        {"after a no-break space", u"a\u00A0\tb", RunFlags{}, {8, 13, 8, 8}, 0, 5},
        {"word spacing disabled", u"a b", disabled, {8, 8, 8}, 2, 5},
        // Letter spacing goes on every glyph that has a width.
        {"letter spacing",
         u"a\x01"
         u"b",
         RunFlags{},
         {10, 0, 10},
         2},
        {"letter and word spacing", u"a b", RunFlags{}, {10, 15, 10}, 2, 5},
        {"negative letter spacing", u"ab", RunFlags{}, {5, 5}, -3},
    });
}

TEST(WidthIterator, Rounding) {
    OwnedFaces owned;
    const Font font = fractionalFont(owned);
    RunFlags both;
    RunFlags runOnly;
    runOnly.wordRounding = false;
    RunFlags wordOnly;
    wordOnly.runRounding = false;
    RunFlags neither = runOnly;
    neither.runRounding = false;
    RunFlags rtl;
    rtl.rtl = true;
    // With both rules, "aa" is 10.5 wide and becomes 11 before "-", so the second "a" grows to
    // 5.75. The "-" goes from 3.5 to 4, which makes 15. The last "a" ends at 20.25, raised to 21,
    // so its advance is 6. With run rounding alone only the final 19.25 is raised, to 20.
    const AdvanceCase cases[] = {
        // Before "-" the width so far becomes whole; "-" itself is rounded up; the run's end too.
        {"both", u"aa-a", both, {5.25f, 5.75f, 4, 6}},
        {"run rounding", u"aa-a", runOnly, {5.25f, 5.25f, 3.5f, 6}},
        {"word rounding", u"aa-a", wordOnly, {5.25f, 5.75f, 4, 5.25f}},
        {"no rounding", u"aa-a", neither, {5.25f, 5.25f, 3.5f, 5.25f}},
        {"before a space", u"a b", both, {6, 8, 7}},
        {"a question mark", u"b?", wordOnly, {7, 8}},
        // Right to left: each glyph's unrounded width plus the rounding of the one before.
        {"right to left", u"aa-a", rtl, {5.25f, 5.25f, 4, 5.75f}},
    };
    for (const AdvanceCase& c : cases)
        checkAdvances(font, c);

    // The right-to-left run's last rounding is not in any advance, but in its width.
    const std::u16string rtlText = u"aa-a";
    const TextRun rtlRun = runOf(rtlText, rtl);
    WidthIterator it(&font, rtlRun);
    it.advance(4);
    // The width is the same 21 as from left to right. The advances add up to 20.25 and the last
    // 0.75 is kept apart, because drawing needs it to place the leftmost glyph.
    EXPECT_EQ(it.m_runWidthSoFar, 21);
    EXPECT_EQ(it.m_finalRoundingWidth, 0.75f);

    // Exactly tab, line feed, space, "-", "?" and the no-break space end words.
    for (UChar32 c = 0; c < 0x2100; c = c < 0x100 ? c + 1 : c + 0x1F) {
        // Run rounding is off in these runs, so only the word rule can change the first advance: 6
        // when the second character ends a word, 5.25 otherwise. Every code below 0x100 is tried,
        // and a sample of those above.
        const bool endsWord =
            c == '\t' || c == '\n' || c == ' ' || c == '-' || c == '?' || c == 0xA0;
        std::u16string text = u"a";
        text += static_cast<char16_t>(c);
        EXPECT_EQ(advancesOf(font, runOf(text, wordOnly))[0], endsWord ? 6 : aWidth) << c;
    }
}

TEST(WidthIterator, Surrogates) {
    const Font font = makeFont({"fixed"});
    struct Case {
        const char* name;
        std::u16string text;
        float width;
        std::vector<Tessaron::Glyph> glyphs;
    };
    // A surrogate without its partner ends the run there: whatever follows is neither measured nor
    // given a glyph. The reversed pair breaks at its first unit and so has no width at all. A
    // proper pair is one glyph in one cell, so four units make 24 pixels.
    const Case cases[] = {
        {"lone trail",
         u"a\xDC00"
         u"b",
         8,
         {'a'}},
        {"lead at the end", u"a\xD800", 8, {'a'}},
        {"lead before a letter",
         u"a\xD800"
         u"b",
         8,
         {'a'}},
        {"reversed pair", u"\xDE00\xD83D", 0, {}},
        {"a pair is one character",
         u"a\xD83D\xDE00"
         u"b",
         24,
         {'a', 0x3000, 'b'}},
    };
    for (const Case& c : cases) {
        const TextRun run = runOf(c.text);
        GlyphBuffer buffer;
        EXPECT_EQ(font.floatWidthForSimpleText(run, &buffer), c.width) << c.name;
        std::vector<Tessaron::Glyph> glyphs;
        for (int i = 0; i < buffer.size(); ++i)
            glyphs.push_back(buffer.glyphAt(i));
        EXPECT_EQ(glyphs, c.glyphs) << c.name;
    }

    // Hit-testing steps over the pair whole and stops at a broken one.
    EXPECT_EQ(font.offsetForPosition(runOf(u"a\xD83D\xDE00"
                                           u"b"),
                                     12, false),
              1);
    // 20 lies in the third cell, which belongs to "b". Its offset is 3 and not 2, since offsets
    // count UTF-16 units and the pair has two.
    EXPECT_EQ(font.offsetForPosition(runOf(u"a\xD83D\xDE00"
                                           u"b"),
                                     20, false),
              3);
    // The position is far past the end, yet the answer is 1, where the lone surrogate stops the
    // run.
    EXPECT_EQ(font.offsetForPosition(runOf(u"a\xDC00"
                                           u"b"),
                                     100, false),
              1);
}

TEST(WidthIterator, FallbackFaces) {
    const Font fixedGreek = makeFont({"fixed", "greek"});
    const SimpleFontData* greek = installedFace("greek");
    // Asked of the first font only, but expected for the other fonts in the table as well.
    const SimpleFontData* system = systemFace(fixedGreek);
    struct Case {
        const char* name;
        Font font;
        std::u16string text;
        std::vector<const SimpleFontData*> expected;
    };
    // "a" is in the primary face and does not count. Neither face has the Cyrillic letter, so it
    // comes from the system face. With "greek" as the primary, a Latin letter is a fallback too.
    const Case cases[] = {
        {"greek and system", fixedGreek, u"a\u03B1\u0431\x01", {greek, system}},
        // A zero-width glyph from another face is no fallback.
        {"zero width", makeFont({"greek"}), u"\x01", {}},
        {"letter from system",
         makeFont({"greek"}),
         u"\x01"
         u"a",
         {system}},
        // Small caps: the face of the capital counts, not the reduced companion.
        {"small caps in the primary", makeFont({"fixed"}, 0, 0, true), u"ab", {}},
        {"small caps from system", makeFont({"greek"}, 0, 0, true), u"a", {system}},
    };
    for (const Case& c : cases) {
        // A new set for each case, so that faces found by one do not count in the next.
        FallbackFontSet set;
        c.font.floatWidth(runOf(c.text), &set);
        // The size together with the lookups below shows that the sets are equal, with no face too
        // many.
        EXPECT_EQ(set.size(), c.expected.size()) << c.name;
        for (const SimpleFontData* face : c.expected)
            EXPECT_TRUE(set.contains(face)) << c.name;
    }
}

// Draws characters `from` up to but not including `to`, where -1 stands for the end of the run.
// The glyphs are copied out because the context that recorded them is gone on return.
std::vector<GraphicsContext::DrawnGlyph> draw(const Font& font, const TextRun& run,
                                              FloatPoint point, int from = 0, int to = -1) {
    GraphicsContext context;
    // Has to be on before the text is drawn, or there would be nothing to read back.
    context.setRecording(true);
    font.drawText(&context, run, point, from, to);
    std::vector<GraphicsContext::DrawnGlyph> glyphs;
    for (const GraphicsContext::DrawnGlyph& g : context.drawnGlyphs())
        glyphs.push_back(g);
    return glyphs;
}

struct Drawn {
    Tessaron::Glyph glyph;
    const SimpleFontData* face;
    float x;
};

// All glyphs of a run share one baseline, so `y` is passed once and not with each glyph.
void expectDrawn(const std::vector<GraphicsContext::DrawnGlyph>& actual,
                 const std::vector<Drawn>& expected, float y, const char* name) {
    // Leaves this function when the counts differ, so that the loop never reads past the end of
    // `actual`. The calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].glyph, expected[i].glyph) << name << " " << i;
        EXPECT_EQ(actual[i].fontData, expected[i].face) << name << " " << i;
        // The horizontal position is a sum of advances and may carry rounding error, so it is
        // compared with a tolerance; the vertical one is passed through unchanged.
        EXPECT_FLOAT_EQ(actual[i].point.x(), expected[i].x) << name << " " << i;
        EXPECT_EQ(actual[i].point.y(), y) << name << " " << i;
    }
}

TEST(SimplePath, DrawsThroughTheRecorder) {
    const Font font = makeFont({"fixed", "greek"});
    const SimpleFontData* fixed = installedFace("fixed");
    const SimpleFontData* greek = installedFace("greek");
    const std::u16string text = u"a\u03B1b";
    const TextRun run = runOf(text);
    const FloatPoint at(10, 20);
    expectDrawn(draw(font, run, at), {{'a', fixed, 10}, {0x3B1, greek, 18}, {'b', fixed, 26}}, 20,
                "whole");
    // Leaving out the first character does not move the others: the Greek letter stays at 10 + 8 =
    // 18.
    expectDrawn(draw(font, run, at, 1), {{0x3B1, greek, 18}, {'b', fixed, 26}}, 20, "to the end");
    expectDrawn(draw(font, run, at, 1, 2), {{0x3B1, greek, 18}}, 20, "one");
    // A reversed range draws nothing, and neither does a negative end other than -1. An end past
    // the text is cut back to its length.
    expectDrawn(draw(font, run, at, 2, 1), {}, 20, "reversed range");
    expectDrawn(draw(font, run, at, 0, -2), {}, 20, "negative end");
    expectDrawn(draw(font, run, at, 1, 99), {{0x3B1, greek, 18}, {'b', fixed, 26}}, 20, "past");

    // Right to left: glyphs from the right end, each at its rounded place.
    OwnedFaces owned;
    const Font fractional = fractionalFont(owned);
    const SimpleFontData* face = fractional.primaryFont();
    RunFlags rtl;
    rtl.rtl = true;
    const std::u16string rtlText = u"aa-a";
    const TextRun rtlRun = runOf(rtlText, rtl);
    // The kept-back rounding of 0.75 comes first, so the last character starts at 100.75. Its
    // advance of 5.75 puts "-" at 106.5, then 4 and 5.25 give 110.5 and 115.75.
    expectDrawn(
        draw(fractional, rtlRun, FloatPoint(100, 0)),
        {{'a', face, 100.75f}, {'-', face, 106.5f}, {'a', face, 110.5f}, {'a', face, 115.75f}}, 0,
        "right to left");
    // The range counts in text order, so 1 to 3 is the second "a" and "-". They are drawn from the
    // left, with "-" first.
    expectDrawn(draw(fractional, rtlRun, FloatPoint(100, 0), 1, 3),
                {{'-', face, 106.5f}, {'a', face, 110.5f}}, 0, "right to left, middle");
}

TEST(SimplePath, LongRunsLeaveTheInlineBuffer) {
    const Font font = makeFont({"fixed"});
    std::u16string text;
    for (int i = 0; i < 3000; ++i)
        text += static_cast<char16_t>('a' + i % 26);
    RunFlags rtl;
    rtl.rtl = true;
    EXPECT_EQ(font.floatWidth(runOf(text)), 24000);
    // From right to left, so the glyph order must be reversed correctly over the whole length:
    // glyph k is character 2999 - k, at 8k pixels.
    const std::vector<GraphicsContext::DrawnGlyph> drawn = draw(font, runOf(text, rtl), {0, 0});
    ASSERT_EQ(drawn.size(), text.size());
    // The step of 97 shares no factor with 26, so the samples go through all the letters.
    for (size_t k = 0; k < drawn.size(); k += 97) {
        EXPECT_EQ(drawn[k].glyph, text[text.size() - 1 - k]) << k;
        EXPECT_EQ(drawn[k].point.x(), 8.0f * static_cast<float>(k)) << k;
    }
    // The last cell covers 23992 to 24000, so this position falls in character 2999.
    EXPECT_EQ(font.offsetForPosition(runOf(text), 23999, false), 2999);
}

// Over random runs: the advances add up to the width, advancing in steps is advancing at
// once, and drawing part of a run puts each glyph where drawing the whole run puts it.
TEST(SimplePath, PartsAgreeWithTheWhole) {
    OwnedFaces owned;
    // Each entry is a single UTF-16 unit with one glyph, so the number of drawn glyphs must equal
    // the length of the text.
    const char16_t alphabet[] = {'a', 'b', '-', '?', ' ', '\t', 0xA0, 'x', 0x3B1, '\n'};
    std::mt19937 random(2105);
    for (int round = 0; round < 200; ++round) {
        // Letter spacing is -1, 0 or 1 and word spacing 0 or 3, so advances that shrink are
        // covered too.
        const Font font = fractionalFont(owned, static_cast<short>(random() % 3) - 1,
                                         static_cast<short>(random() % 2) * 3);
        std::u16string text;
        const int length = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % std::size(alphabet)];
        RunFlags flags;
        flags.allowTabs = random() % 2;
        flags.xpos = static_cast<int>(random() % 20);
        flags.padding = static_cast<int>(random() % 3) * 5;
        flags.rtl = random() % 2;
        flags.runRounding = random() % 2;
        flags.wordRounding = random() % 2;
        const TextRun run = runOf(text, flags);
        const std::string where = "round " + std::to_string(round);

        GlyphBuffer buffer;
        WidthIterator whole(&font, run);
        whole.advance(length, &buffer);
        float advances = 0;
        for (int i = 0; i < buffer.size(); ++i)
            advances += buffer.advanceAt(i);
        const float width = whole.m_runWidthSoFar;
        // Random spacing, padding and tabs leave small float errors in the sums, hence the
        // tolerance. Right to left, the kept-back rounding has to be added.
        EXPECT_NEAR(advances + (flags.rtl ? whole.m_finalRoundingWidth : 0), width, 1e-3) << where;

        // Stops at offsets one to three characters apart, so rounding, padding and tabs must carry
        // over from one call to the next.
        WidthIterator steps(&font, run);
        for (int offset = 0; offset <= length; offset += 1 + static_cast<int>(random() % 3))
            steps.advance(offset);
        // The last step can jump over the end. With length 5 and stops at 0, 2 and 4, a step of 3
        // leaves the loop and this call measures the last character.
        steps.advance(length);
        EXPECT_NEAR(steps.m_runWidthSoFar, width, 1e-3) << where;

        const std::vector<GraphicsContext::DrawnGlyph> all = draw(font, run, {3, 0});
        ASSERT_EQ(all.size(), static_cast<size_t>(length)) << where;
        // `from` is below the length, so the remainder taken for `to` is never by 0 and the range
        // holds at least one character.
        const int from = static_cast<int>(random() % length);
        const int to = from + 1 + static_cast<int>(random() % (length - from));
        const std::vector<GraphicsContext::DrawnGlyph> part = draw(font, run, {3, 0}, from, to);
        ASSERT_EQ(part.size(), static_cast<size_t>(to - from)) << where;
        // For a right-to-left run of 5 characters, the range 1 to 3 begins with character 2. The
        // whole run draws 4, 3, 2, 1, 0, so that is its glyph 5 - 3 = 2.
        for (int k = 0; k < to - from; ++k) {
            // Drawn left to right: a right-to-left run's last character comes first.
            const size_t inWhole = flags.rtl ? length - to + k : from + k;
            EXPECT_EQ(part[k].glyph, all[inWhole].glyph) << where << " " << k;
            EXPECT_NEAR(part[k].point.x(), all[inWhole].point.x(), 1e-3) << where << " " << k;
        }
    }
}

TEST(SimplePath, OffsetForPosition) {
    const Font font = makeFont({"fixed"});
    const std::u16string text = u"abc";
    RunFlags rtl;
    rtl.rtl = true;
    struct Case {
        bool rtl;
        // When true, the offset moves on once the position passes the middle of a character; when
        // false, only once it passes the whole character.
        bool partial;
        int x;
        int offset;
    };
    // A position exactly on a boundary still belongs to the character before it. From left to
    // right with partial, 4 gives 0 and 5 gives 1; without it, 8 gives 0 and 9 gives 1. From right
    // to left the first character covers 16 to 24, so its middle is 20 and the offset moves on at
    // 19, or at 15 without partial. Positions outside the run give its nearer end.
    const Case cases[] = {
        {false, true, -5, 0}, {false, true, 4, 0},   {false, true, 5, 1},   {false, true, 12, 1},
        {false, true, 13, 2}, {false, true, 21, 3},  {false, true, 100, 3}, {false, false, 8, 0},
        {false, false, 9, 1}, {false, false, 16, 1}, {false, false, 24, 2}, {false, false, 25, 3},
        {true, true, 100, 0}, {true, true, 20, 0},   {true, true, 19, 1},   {true, true, 12, 1},
        {true, true, 11, 2},  {true, true, 4, 2},    {true, true, 3, 3},    {true, true, -5, 3},
        {true, false, 16, 0}, {true, false, 15, 1},  {true, false, 8, 1},   {true, false, 7, 2},
        {true, false, 0, 2},  {true, false, -1, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font.offsetForPosition(runOf(text, c.rtl ? rtl : RunFlags{}), c.x, c.partial),
                  c.offset)
            << (c.rtl ? "rtl " : "ltr ") << (c.partial ? "partial " : "whole ") << c.x;
    }
    // An empty run has only offset 0, whatever the position.
    EXPECT_EQ(font.offsetForPosition(runOf(u""), 5, true), 0);
}

TEST(SimplePath, SelectionRect) {
    OwnedFaces owned;
    const Font font = fractionalFont(owned);
    // Widths 5.25, 5.25, 3.5, 5.25: no rounding rules, so the edges show floor and round.
    RunFlags ltr;
    // Rounding rules would make the edges whole before the rectangle is computed, and floor and
    // round would then give the same result.
    ltr.runRounding = ltr.wordRounding = false;
    RunFlags rtl = ltr;
    rtl.rtl = true;
    const std::u16string text = u"aa-a";
    struct Case {
        bool rtl;
        int from;
        int to;
        FloatRect rect;
    };
    // The left edge is floored and the right edge rounded. From left to right, 2 to 4 runs from 5
    // + 10.5 = 15.5 to 24.25, so x is 15 and the width 24 - 15 = 9. From right to left the same
    // range is at the left end, from 5 to 13.75, which rounds to 14 and gives 9 again. An end of
    // -1 selects to the end of the run.
    const Case cases[] = {
        {false, 0, 1, {5, 7, 5, 10}},  {false, 1, 3, {10, 7, 9, 10}},
        {false, 2, 4, {15, 7, 9, 10}}, {false, 0, -1, {5, 7, 19, 10}},
        {true, 0, 1, {19, 7, 5, 10}},  {true, 2, 4, {5, 7, 9, 10}},
        {true, 0, -1, {5, 7, 19, 10}},
    };
    for (const Case& c : cases) {
        const FloatRect rect = font.selectionRectForText(runOf(text, c.rtl ? rtl : ltr),
                                                         IntPoint(5, 7), 10, c.from, c.to);
        EXPECT_EQ(rect.x(), c.rect.x()) << c.rtl << " " << c.from << " " << c.to;
        // The top and the height are those passed in, whatever the range.
        EXPECT_EQ(rect.y(), c.rect.y());
        EXPECT_EQ(rect.width(), c.rect.width()) << c.rtl << " " << c.from << " " << c.to;
        EXPECT_EQ(rect.height(), c.rect.height());
    }
}

} // namespace
