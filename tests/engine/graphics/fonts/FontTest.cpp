// Font, its fallback list and glyph lookup, over the font cache's installed fixed-cell families.

#include "FontTestFonts.h"

#include "core/graphics/fonts/SegmentedFontData.h"

#include <random>

using namespace FontTest;
using Tessaron::fontCache;
using Tessaron::FontData;
using Tessaron::FontDataRange;
using Tessaron::GlyphData;
using Tessaron::SegmentedFontData;
using Tessaron::UChar32;

namespace {

TEST(Font, CodePathChoice) {
    struct Case {
        UChar c;
        bool simple;
    };
    // Most rows sit at the edges of a range: 0x300 to 0x36F needs the complex path, while its
    // neighbours 0x2FF and 0x370 are simple. 0x5BE is a simple unit within a complex stretch, and
    // the lone surrogate 0xD800 stays simple.
    const Case cases[] = {
        {0x2FF, true},   {0x300, false},  {0x36F, false},  {0x370, true},   {0x590, true},
        {0x591, false},  {0x5BE, true},   {0x5CF, false},  {0x5D0, true},   {0x5FF, true},
        {0x600, false},  {0x1059, false}, {0x105A, true},  {0x10FF, true},  {0x1100, false},
        {0x11FF, false}, {0x1200, true},  {0x177F, true},  {0x1780, false}, {0x18AF, false},
        {0x18B0, true},  {0x1900, false}, {0x194F, false}, {0x1950, true},  {0x20CF, true},
        {0x20D0, false}, {0x20FF, false}, {0x2100, true},  {0xFE1F, true},  {0xFE20, false},
        {0xFE2F, false}, {0xFE30, true},  {0xD800, true},
    };
    const Font font = makeFont({"fixed"});
    for (const Case& c : cases) {
        // The plain letters on both sides are simple themselves, so the answer depends on the
        // middle unit alone.
        const UChar text[] = {'a', c.c, 'b'};
        EXPECT_EQ(font.canUseGlyphCache(TextRun(text, 3)), c.simple) << std::hex << c.c;
    }
    EXPECT_TRUE(font.canUseGlyphCache(TextRun(nullptr, 0)));

    const UChar acute[] = {'e', 0x301};
    // The code path is a static setting shared by all fonts, and a forced path overrides what the
    // text needs. It has to be back on Auto before the test ends, since later tests in the same
    // process measure text and expect that value.
    Font::setCodePath(Font::CodePath::Simple);
    EXPECT_TRUE(font.canUseGlyphCache(TextRun(acute, 2)));
    const UChar plain[] = {'e'};
    Font::setCodePath(Font::CodePath::Complex);
    EXPECT_FALSE(font.canUseGlyphCache(TextRun(plain, 1)));
    // The complex stand-in measures 10 per unit, the simple path one 8-pixel cell.
    EXPECT_EQ(font.floatWidth(TextRun(plain, 1)), 10);
    Font::setCodePath(Font::CodePath::Auto);
    EXPECT_EQ(font.floatWidth(TextRun(plain, 1)), 8);
    // Under Auto the text decides again: the accent sends both units down the complex path, 2 x 10
    // = 20.
    EXPECT_EQ(font.floatWidth(TextRun(acute, 2)), 20);
}

TEST(Font, FallbackListRealizesOneFamilyAtATime) {
    const Font font = makeFont({"nosuch", "fixed", "greek", "cyrillic"});
    // "nosuch" has no face and takes no place in the realized list, so index 0 is the second name.
    EXPECT_EQ(font.fontDataAt(0), installedFace("fixed"));
    // Only the family asked for, and only as deep as lookups need.
    EXPECT_EQ(font.glyphDataForCharacter('a', false).fontData, installedFace("fixed"));
    // An index past the realized end realizes just one more family and returns it, so 7 gives
    // greek, the next after fixed. Greek then sits at index 1, and the lookup of 0x416 below goes
    // one family deeper.
    EXPECT_EQ(font.fontDataAt(7), installedFace("greek"));
    EXPECT_EQ(font.fontDataAt(1), installedFace("greek"));
    EXPECT_EQ(font.glyphDataForCharacter(0x416, false).fontData, installedFace("cyrillic"));
    // Four names gave three faces, so nothing is left to realize for index 3.
    EXPECT_EQ(font.fontDataAt(3), nullptr);

    // Every copy sees the new selector and an empty realized list after update.
    Font copy = font;
    Font assigned;
    assigned = copy;
    Zarn::RefPtr<TestSelector> selector = TestSelector::create();
    // Updating one font reaches the copies because they share the same fallback list, whether they
    // came from construction or assignment.
    font.update(selector);
    EXPECT_EQ(copy.fontSelector(), selector.get());
    EXPECT_EQ(assigned.fontSelector(), selector.get());
    EXPECT_EQ(Font().fontSelector(), nullptr);
    EXPECT_EQ(copy.primaryFont(), installedFace("fixed"));
}

TEST(Font, UpdateEmptiesTheSharedList) {
    // Built without an update() call, so the font starts with no fallback list.
    Font font(describe({"fixed", "greek"}), 0, 0);
    const SimpleFontData* fixed = installedFace("fixed");
    // Uses held elsewhere may already be counted, so the checks below compare with this reading
    // and not with fixed numbers.
    const int usesBefore = fontCache()->useCount(fixed);
    // primaryFont on a font without a list makes the list first.
    EXPECT_EQ(font.primaryFont(), fixed);
    EXPECT_EQ(fontCache()->useCount(fixed), usesBefore + 1);
    Font copy = font;
    EXPECT_EQ(copy.fontDataAt(1), installedFace("greek"));
    // Called on the copy, but the list is shared: font loses its realized faces too and has to
    // look up "fixed" again on the next request.
    copy.update(nullptr);
    // The realized faces went back to the cache.
    EXPECT_EQ(fontCache()->useCount(fixed), usesBefore);
    EXPECT_EQ(font.primaryFont(), fixed);
}

// When no family can be realized, fontDataAt(0) is null and primaryFont() supplies the system
// face. Glyph lookups then answer with that face both for characters it has and, as glyph 0, for
// those it lacks, such as 0x4E00.
TEST(Font, UnrealizableFamiliesEndInTheSystemFace) {
    const Font font = makeFont({"nosuch", ""});
    EXPECT_EQ(font.fontDataAt(0), nullptr);
    EXPECT_EQ(font.primaryFont(), systemFace(font));
    const GlyphData a = font.glyphDataForCharacter('a', false);
    EXPECT_EQ(a.glyph, 'a');
    EXPECT_EQ(a.fontData, systemFace(font));
    const GlyphData ideograph = font.glyphDataForCharacter(0x4E00, false);
    EXPECT_EQ(ideograph.glyph, 0);
    EXPECT_EQ(ideograph.fontData, systemFace(font));
    EXPECT_FALSE(font.isFixedPitch());
    EXPECT_EQ(Font().primaryFont(), systemFace(Font()));
}

// Builds a font at a given size and gives it a fallback list without a selector, so that only
// installed families and the system face can answer.
Font fontAt(std::initializer_list<const char*> families, float size, bool smallCaps = false) {
    Font font(describe(families, size, smallCaps), 0, 0);
    font.update(nullptr);
    return font;
}

float widthOf(const Font& font, const char16_t* text) {
    return font.floatWidth(runOf(u16(text)));
}

TEST(Font, FontsWithoutAnInstalledFamilyMeasureAtTheirOwnSize) {
    // Every font none of whose families is installed ends its lookups at the same leaf of a
    // page's tree; what fallback gave one of them must not answer for another size. Each row
    // measures characters no row before measured, in its own order.
    const Font at16 = fontAt({"nonesuch"}, 16);
    const Font at20 = fontAt({"nonesuch"}, 20);
    struct Case {
        const char16_t* text;
        bool smallerFirst;
    };
    // The order alternates because a fallback result leaking between sizes would spoil only the
    // font that measures second.
    const Case cases[] = {
        {u"b", true}, {u"d", false}, {u"\u00E9t\u00E9", true}, {u"\u0416\u2603", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smallerFirst ? "16 first" : "20 first");
        const float length = static_cast<float>(u16(c.text).size());
        float width16, width20;
        if (c.smallerFirst) {
            width16 = widthOf(at16, c.text);
            width20 = widthOf(at20, c.text);
        } else {
            width20 = widthOf(at20, c.text);
            width16 = widthOf(at16, c.text);
        }
        // A cell is half the font size, so a character is 8 wide at 16 and 10 at 20. The three
        // characters of the third row give 24 and 30.
        EXPECT_EQ(width16, 8 * length);
        EXPECT_EQ(width20, 10 * length);
        EXPECT_EQ(at16.glyphDataForCharacter(c.text[0], false).fontData, systemFace(at16));
        EXPECT_EQ(at20.glyphDataForCharacter(c.text[0], false).fontData, systemFace(at20));
    }
}

TEST(Font, SmallCapsOfAFontWithoutFamiliesLeavesOtherSizesAlone) {
    // A font without families at 26 measures "B" first; a small-caps one at 40 then asks for
    // the capital of "b". Its companion must be made from the face at 40: one made from the
    // face at 26 would shrink a later small-caps font at 26 to 0.7 x 40.
    EXPECT_EQ(widthOf(fontAt({"nonesuch"}, 26), u"B"), 13);
    EXPECT_EQ(widthOf(fontAt({"nonesuch"}, 40, true), u"b"), 14); // 0.7 x 40 = 28: cells of 14
    const Font greek = fontAt({"greek"}, 26, true);
    // A companion made from the wrong face would show up here as 14, the cell width of size 28.
    EXPECT_EQ(widthOf(greek, u"b"), 9); // 0.7 x 26 = 18.2, taken as 18: cells of 9
    // Greek letters have no capital by the small-caps rule: full size in the family's face.
    EXPECT_EQ(widthOf(greek, u"\u03B1"), 13);
    // Without small caps the same letter at the same size is full width again, so the small-caps
    // answer must not have been kept for it.
    EXPECT_EQ(widthOf(fontAt({"greek"}, 26), u"b"), 13);
}

TEST(Font, CharactersOutsideUnicodeGetTheMissingGlyph) {
    const Font font = makeFont({"fixed"});
    // Covers values just outside and far outside 0 to 0x10FFFF, including both 32-bit limits. The
    // answer is glyph 0 in the primary face, so callers still get a face to work with.
    for (UChar32 c : {-1, -256, INT32_MIN, 0x110000, INT32_MAX}) {
        const GlyphData data = font.glyphDataForCharacter(c, false);
        EXPECT_EQ(data.glyph, 0) << c;
        EXPECT_EQ(data.fontData, installedFace("fixed")) << c;
    }
}

TEST(Font, SystemFallbackIsAskedOncePerCharacter) {
    const Font font = makeFont({"cyrillic", "greek"});
    const SimpleFontData* system = systemFace(font);
    // The counter belongs to the shared cache and goes on counting across tests, so only the
    // difference from this reading means anything.
    const unsigned before = fontCache()->systemFallbackQueries();
    const GlyphData first = font.glyphDataForCharacter(0x2603, false);
    EXPECT_EQ(fontCache()->systemFallbackQueries(), before + 1);
    EXPECT_EQ(first.glyph, 0x2603);
    EXPECT_EQ(first.fontData, system);
    const GlyphData second = font.glyphDataForCharacter(0x2603, false);
    // The count has not moved, so the second answer came from what the first lookup remembered.
    EXPECT_EQ(fontCache()->systemFallbackQueries(), before + 1);
    EXPECT_EQ(second.glyph, first.glyph);
    EXPECT_EQ(second.fontData, first.fontData);

    // A character no face has: the primary face's missing glyph, also remembered.
    const GlyphData none = font.glyphDataForCharacter(0x4E01, false);
    EXPECT_EQ(none.glyph, 0);
    EXPECT_EQ(none.fontData, installedFace("cyrillic"));
    const unsigned afterMissing = fontCache()->systemFallbackQueries();
    font.glyphDataForCharacter(0x4E01, false);
    EXPECT_EQ(fontCache()->systemFallbackQueries(), afterMissing);

    // Above the BMP the pair is what fallback is asked about.
    const GlyphData smiley = font.glyphDataForCharacter(0x1F600, false);
    // Glyph numbers need not equal the code point: 0x2603 above maps to itself, while this
    // character maps to 0x3000.
    EXPECT_EQ(smiley.glyph, 0x3000);
    EXPECT_EQ(smiley.fontData, system);
}

TEST(Font, SmallCaps) {
    const Font font = makeFont({"fixed"}, 0, 0, true);
    const SimpleFontData* fixed = installedFace("fixed");
    const SimpleFontData* smallCaps = fixed->smallCapsFontData(font.fontDescription());
    struct Case {
        UChar32 c;
        Tessaron::Glyph glyph;
        const SimpleFontData* face;
    };
    // A lowercase letter becomes its capital in the smaller companion face, and characters without
    // a capital by this rule keep their glyph and the full-size face. The Latin-1 rows drop by
    // 0x20, so 0xE0 gives 0xC0, and 0xF7 follows the same step to 0xD7. 0xFF is left alone, and
    // 0x3BC maps to the Latin-1 value 0xB5.
    const Case cases[] = {
        {'a', 'A', smallCaps},   {'z', 'Z', smallCaps},   {'A', 'A', fixed},
        {0xE0, 0xC0, smallCaps}, {0xF7, 0xD7, smallCaps}, {0xFE, 0xDE, smallCaps},
        {0xFF, 0xFF, fixed},     {'{', '{', fixed},       {0x3BC, 0xB5, smallCaps},
    };
    for (const Case& c : cases) {
        const GlyphData data = font.glyphDataForCharacter(c.c, false);
        EXPECT_EQ(data.glyph, c.glyph) << std::hex << c.c;
        EXPECT_EQ(data.fontData, c.face) << std::hex << c.c;
    }
    // The third argument forces small caps for one lookup on a font that does not ask for it. Even
    // a capital then takes the companion face, whereas 'A' in the table above stays at full size.
    const GlyphData forced = makeFont({"fixed"}).glyphDataForCharacter('A', false, true);
    EXPECT_EQ(forced.fontData, smallCaps);

    // Small caps is never remembered in the fallback page: each lookup asks again.
    const unsigned before = fontCache()->systemFallbackQueries();
    font.glyphDataForCharacter(0x2604, false, true);
    font.glyphDataForCharacter(0x2604, false, true);
    EXPECT_EQ(fontCache()->systemFallbackQueries(), before + 2);
}

// Compares glyph lookup with a plain search written out here: walk the families in order and take
// the first face that has the character, then try the system face, and otherwise expect glyph 0 in
// the primary face. The 60 random chains share one font cache, so what earlier rounds left behind
// must not change later answers.
TEST(Font, GlyphLookupMatchesTheFirstFaceThatHasTheCharacter) {
    const char* families[] = {"fixed", "greek", "cyrillic", "nosuch"};
    std::vector<UChar32> pool;
    for (UChar32 c :
         {0x01,   0x09,   0x20,   0x41,   0x7E,   0x7F,    0x9F,    0xA0,    0x200E,  0x202C,
          0xFFFC, 0xE9,   0xFF,   0x370,  0x3A9,  0x3FF,   0x400,   0x416,   0x4FF,   0x500,
          0x5D0,  0x2026, 0x2FFF, 0x3000, 0x4E00, 0x1F600, 0x1F64F, 0x1F700, 0x10FFFF})
        pool.push_back(c);
    // The fixed seed gives the same sequence on each run, so a failing round can be reproduced
    // from its number.
    std::mt19937 random(27);
    for (int round = 0; round < 60; ++round) {
        std::vector<const char*> chain;
        // Gives one to four names. Repeated families and chains of nothing but "nosuch" can both
        // come up.
        const int depth = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < depth; ++i)
            chain.push_back(families[random() % 4]);
        Font font(describe(chain), 0, 0);
        const SimpleFontData* primary = nullptr;
        for (const char* family : chain) {
            // The primary face is the first family that can be realized, not simply the first
            // name; a chain with none falls back to the system face.
            if (!primary && std::string(family) != "nosuch")
                primary = installedFace(family);
        }
        if (!primary)
            primary = systemFace(font);
        for (int i = 0; i < 40; ++i) {
            const UChar32 c = pool[random() % pool.size()];
            // This starting answer stands if neither the chain nor the system face has the
            // character.
            GlyphData expected{0, primary};
            bool found = false;
            for (const char* family : chain) {
                if (std::string(family) == "nosuch")
                    continue;
                const SimpleFontData* face = installedFace(family);
                // Glyph 0 means the face lacks the character, so the search moves on to the next
                // family.
                if (Tessaron::Glyph g = face->platformData().glyphForCharacter(askedFor(c))) {
                    expected = GlyphData{g, face};
                    found = true;
                    break;
                }
            }
            if (!found) {
                if (Tessaron::Glyph g =
                        systemFace(font)->platformData().glyphForCharacter(askedFor(c)))
                    expected = GlyphData{g, systemFace(font)};
            }
            const GlyphData actual = font.glyphDataForCharacter(c, false);
            EXPECT_EQ(actual.glyph, expected.glyph) << round << " " << std::hex << c;
            EXPECT_EQ(actual.fontData, expected.fontData) << round << " " << std::hex << c;
        }
    }
}

TEST(Font, EqualityAndLoadingFonts) {
    // Declared first and so destroyed last, after the fonts and the selector that use the faces
    // handed to it.
    OwnedFaces owned;
    const Font a = makeFont({"fixed", "greek"});
    Font b = makeFont({"fixed", "greek"});
    const Font copy = a;
    EXPECT_TRUE(a == copy);
    EXPECT_TRUE(a == b);
    b.setWordSpacing(1);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(makeFont({"fixed"}) == makeFont({"greek"}));
    // NaN is not equal to itself, so two descriptions with a NaN size never match.
    EXPECT_FALSE(Font(describe({"fixed"}, NAN), 0, 0) == Font(describe({"fixed"}, NAN), 0, 0));
    // Without a list: null selector and generation 0 on both sides.
    EXPECT_TRUE(Font(describe({"fixed"}), 0, 0) == Font(describe({"fixed"}), 0, 0));

    // A stale generation tells fonts apart.
    fontCache()->invalidate();
    Font fresh = makeFont({"fixed", "greek"});
    // The list behind a was made before the invalidation and the one behind fresh after it, so the
    // two differ although the same families went in.
    EXPECT_FALSE(a == fresh);

    Zarn::RefPtr<TestSelector> selector = TestSelector::create();
    const SimpleFontData* loading =
        owned.add(new SimpleFontData(FontPlatformData(16, true), true, true));
    selector->add("webfont", loading);
    Font font(describe({"webfont"}), 0, 0);
    font.update(selector);
    // The loading face has not been realized yet, so nothing sets the font apart from itself.
    EXPECT_TRUE(font == font);
    EXPECT_EQ(font.fontDataAt(0), loading);
    EXPECT_TRUE(font.loadingCustomFonts());
    // Realizing a face that is still loading makes even the same object unequal to itself, so ==
    // cannot serve as an identity test for fonts.
    EXPECT_FALSE(font == font);

    // Drawing waits for the real face.
    Tessaron::GraphicsContext context;
    // With recording on, glyphs are noted even without a surface. An empty list below therefore
    // means drawText() held back, not that it had nowhere to draw.
    context.setRecording(true);
    const std::u16string text = u"ab";
    font.drawText(&context, runOf(text), Tessaron::FloatPoint(0, 0));
    EXPECT_TRUE(context.drawnGlyphs().isEmpty());
}

TEST(Font, PitchAndFontDataForCharacters) {
    OwnedFaces owned;
    const SimpleFontData* variable =
        owned.add(makeFace(coverage({{'a', 'z', 'a'}}).get(), true, 16, false));
    const SimpleFontData* fixed = owned.add(makeFace(coverage({{'0', '9', '0'}}).get(), true));
    // The two segmented faces are locals that the selector and the font refer to by address, so
    // those references have to be gone before the test returns.
    SegmentedFontData one;
    one.appendRange(FontDataRange('0', '9', fixed));
    SegmentedFontData two;
    two.appendRange(FontDataRange('0', '9', fixed));
    two.appendRange(FontDataRange('a', 'z', variable));
    Zarn::RefPtr<TestSelector> selector = TestSelector::create();
    selector->add("variable", variable);
    selector->add("one", &one);
    selector->add("two", &two);

    struct Case {
        const char* family;
        bool fixedPitch;
    };
    // A segmented face whose single range is fixed counts as fixed pitch; with the variable range
    // added, "two" no longer does.
    for (const Case& c :
         {Case{"fixed", true}, Case{"variable", false}, Case{"one", true}, Case{"two", false}}) {
        Font font(describe({c.family}), 0, 0);
        font.update(selector);
        EXPECT_EQ(font.isFixedPitch(), c.fixedPitch) << c.family;
    }

    // The primary font is never the answer, even though the segmented one has the digits.
    Font font(describe({"one", "two"}), 0, 0);
    font.update(selector);
    const UChar digits[] = {'1', '2'};
    EXPECT_EQ(font.fontDataForCharacters(digits, 2), &two);
    const UChar letters[] = {'q'};
    EXPECT_EQ(font.fontDataForCharacters(letters, 1), &two);
    const UChar dash[] = {0x2014};
    // Neither segmented face covers the dash, so system fallback answers. No face has the
    // ideograph below, and the result is null, unlike a glyph lookup, which would answer with the
    // primary face's glyph 0.
    EXPECT_EQ(font.fontDataForCharacters(dash, 1), systemFace(font));
    const UChar ideograph[] = {0x4E00};
    EXPECT_EQ(font.fontDataForCharacters(ideograph, 1), nullptr);
    // The font lets go of its list first, then the glyph page tree drops its pages for the two
    // segmented faces. The tree is reached through static calls and can outlive this test, so
    // pages left in it would refer to destroyed locals.
    font.update(nullptr);
    Tessaron::GlyphPageTreeNode::pruneTreeCustomFontData(&one);
    Tessaron::GlyphPageTreeNode::pruneTreeCustomFontData(&two);
}

TEST(Font, FromAPlatformFont) {
    const FontPlatformData record(16, true, nullptr, "fixed");
    const Font printing(record, true);
    const Font screen(record, false);
    EXPECT_TRUE(printing.isPlatformFont());
    // Bit 14 of the option bits carries the printing flag given to the constructor: set for
    // printing, clear for screen.
    EXPECT_EQ(printing.fontDescription().optionBits() & (1u << 14), 1u << 14);
    EXPECT_EQ(screen.fontDescription().optionBits() & (1u << 14), 0u);
    EXPECT_EQ(printing.primaryFont(), fontCache()->getCachedFontData(&record));
    // Gives back the use that getCachedFontData() took in the comparison above; without it the
    // cache would count one use too many.
    fontCache()->releaseFontData(printing.primaryFont());
    // No family list behind it: nothing more to realize.
    EXPECT_EQ(printing.fontDataAt(1), nullptr);
    // Both fonts come from the same record and differ only in the printing flag, which is enough
    // to make them unequal.
    EXPECT_FALSE(printing == screen);
    EXPECT_TRUE(printing == Font(printing));
}

// Both switches are static and shared by all fonts. The first check relies on earlier tests having
// put the code path back to Auto, and the last line restores smoothing for the same reason.
TEST(Font, Switches) {
    EXPECT_EQ(Font::codePath(), Font::CodePath::Auto);
    EXPECT_TRUE(Font::shouldUseSmoothing());
    Font::setShouldUseSmoothing(false);
    EXPECT_FALSE(Font::shouldUseSmoothing());
    Font::setShouldUseSmoothing(true);
}

} // namespace
