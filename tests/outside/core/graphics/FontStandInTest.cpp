// The font stand-ins: coverage sets and the fill of glyph pages from them.
#include "core/graphics/fonts/FontPlatformData.h"
#include "graphics/fonts/GlyphPage.h"
#include "graphics/fonts/SimpleFontData.h"

#include <gtest/gtest.h>

#include <unicode/utf16.h>

namespace Tessaron {
namespace {

TEST(FontCoverage, AddRangeRefusesWhatCannotBeMapped) {
    Zarn::RefPtr<FontCoverage> c = FontCoverage::create();
    ASSERT_TRUE(c->addRange(0x100, 0x1FF, 10));
    ASSERT_TRUE(c->addRange(0x20, 0x7E, 0x20)); // before an existing range
    ASSERT_TRUE(c->addRange(0x10FFFF, 0x10FFFF, 0xFFFF));
    struct Case {
        UChar32 first, last;
        uint16_t firstGlyph;
    };
    const Case refused[] = {
        {0x7E, 0x80, 1},         // overlaps the front range
        {0x50, 0x60, 1},         // inside it
        {0x1FF, 0x200, 1},       // overlaps the back range
        {0x0, 0x7FFFFFFF, 1},    // covers them
        {0x300, 0x2FF, 1},       // reversed
        {-1, 5, 1},              // before U+0000
        {0x110000, 0x110000, 1}, // past U+10FFFF
        {0x400, 0x400, 0},       // glyph 0 is "no glyph"
        {0x400, 0x401, 0xFFFF},  // glyph ids past 0xFFFF
    };
    for (const Case& r : refused)
        EXPECT_FALSE(c->addRange(r.first, r.last, r.firstGlyph)) << std::hex << r.first;
    struct Lookup {
        UChar32 c;
        uint16_t glyph;
    };
    const Lookup lookups[] = {{0x1F, 0},   {0x20, 0x20},   {0x7E, 0x7E}, {0x7F, 0},
                              {0x100, 10}, {0x1FF, 265},   {0x200, 0},   {0x10FFFF, 0xFFFF},
                              {-5, 0},     {0x7FFFFFFF, 0}};
    for (const Lookup& l : lookups)
        EXPECT_EQ(c->glyphForCharacter(l.c), l.glyph) << std::hex << l.c;
}

TEST(GlyphPageFill, WritesTheAskedEntriesOnlyAndSurvivesBadArguments) {
    Zarn::RefPtr<FontCoverage> c = FontCoverage::create();
    c->addRange('A', 'Z', 1);
    c->addRange(0x1F600, 0x1F6FF, 100);
    SimpleFontData face(FontPlatformData(16, true, c.get()));
    Zarn::RefPtr<GlyphPage> page = GlyphPage::create(nullptr);
    page->setGlyphDataForIndex(0, 7, &face);
    page->setGlyphDataForIndex(5, 7, &face);

    const UChar text[] = {'A', 'b', 'C'};
    EXPECT_TRUE(page->fill(1, 3, text, 3, &face));
    EXPECT_EQ(page->glyphAt(0), 7); // before the offset: untouched
    EXPECT_EQ(page->glyphAt(1), 1);
    EXPECT_EQ(page->glyphDataForIndex(2).fontData, nullptr);
    EXPECT_EQ(page->glyphAt(3), 3);
    EXPECT_EQ(page->glyphAt(5), 7); // after the length: untouched
    EXPECT_FALSE(page->fill(1, 1, text + 1, 1, &face));

    // Twice as many units as characters: surrogate pairs; a broken pair has no glyph.
    UChar pairs[6];
    pairs[0] = U16_LEAD(0x1F600);
    pairs[1] = U16_TRAIL(0x1F600);
    pairs[2] = U16_TRAIL(0x1F601);
    pairs[3] = U16_LEAD(0x1F601);
    pairs[4] = U16_LEAD(0x1F6FF);
    pairs[5] = U16_TRAIL(0x1F6FF);
    EXPECT_TRUE(page->fill(10, 3, pairs, 6, &face));
    EXPECT_EQ(page->glyphAt(10), 100);
    EXPECT_EQ(page->glyphAt(11), 0);
    EXPECT_EQ(page->glyphAt(12), 100 + 0xFF);

    // Text shorter than asked for gives no glyph past its end; offsets and lengths past the
    // page are cut to it; a null face has nothing.
    page->setGlyphDataForIndex(21, 7, &face);
    EXPECT_TRUE(page->fill(20, 2, text, 1, &face));
    EXPECT_EQ(page->glyphAt(20), 1);
    EXPECT_EQ(page->glyphAt(21), 0);
    EXPECT_FALSE(page->fill(256, 10, text, 3, &face));
    EXPECT_FALSE(page->fill(0xFFFFFFFF, 2, text, 3, &face));
    EXPECT_TRUE(page->fill(255, 0xFFFFFFFF, text, 3, &face));
    EXPECT_EQ(page->glyphAt(255), 1);
    EXPECT_FALSE(page->fill(0, 3, text, 3, nullptr));
    EXPECT_EQ(page->glyphAt(1), 0);
}

} // namespace
} // namespace Tessaron
