/*
 * Checks what a face measures about itself when it is made and what it works out later on request.
 * Fixed-cell faces make the expected numbers easy to derive: a cell is as high as the rounded size
 * and half as wide. Further tests cover the small-caps companion a face owns, the use counts of
 * the font cache, and the map that remembers glyph widths once they are measured.
 */
#include "graphics/fonts/SimpleFontData.h"

#include "FontTestSupport.h"
#include "core/graphics/fonts/FontCache.h"
#include "graphics/fonts/FontDescription.h"
#include "graphics/fonts/GlyphWidthMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Tessaron {
namespace {

using FontTest::coverage;
using FontTest::destroyFace;
using FontTest::makeFace;

using FontTest::spaceGlyph;
using FontTest::zeroWidthSpaceGlyph;

// The member order matters: metricsOf and the rows of the case table fill this struct by position.
struct Metrics {
    int ascent, descent, lineSpacing, lineGap;
    float xHeight, spaceWidth, adjustedSpaceWidth, avgCharWidth, maxCharWidth;
    float glyphWidth; // of a glyph never measured before
};

// Needs a face on which glyph 0x1234 has not been measured, so that the last value comes from a
// fresh measurement and not from the width map.
Metrics metricsOf(const SimpleFontData& f) {
    return {f.ascent(),
            f.descent(),
            f.lineSpacing(),
            f.lineGap(),
            f.xHeight(),
            f.spaceWidth(),
            f.adjustedSpaceWidth(),
            f.avgCharWidth(),
            f.maxCharWidth(),
            f.widthForGlyph(0x1234)};
}

// Compares member by member, so that a failure names the metric that differs.
void expectMetrics(const Metrics& got, const Metrics& want) {
    EXPECT_EQ(got.ascent, want.ascent);
    EXPECT_EQ(got.descent, want.descent);
    EXPECT_EQ(got.lineSpacing, want.lineSpacing);
    EXPECT_EQ(got.lineGap, want.lineGap);
    EXPECT_EQ(got.xHeight, want.xHeight);
    EXPECT_EQ(got.spaceWidth, want.spaceWidth);
    EXPECT_EQ(got.adjustedSpaceWidth, want.adjustedSpaceWidth);
    EXPECT_EQ(got.avgCharWidth, want.avgCharWidth);
    EXPECT_EQ(got.maxCharWidth, want.maxCharWidth);
    EXPECT_EQ(got.glyphWidth, want.glyphWidth);
}

TEST(SimpleFontData, FixedCellMetrics) {
    struct Case {
        const char* what;
        Zarn::RefPtr<FontCoverage> coverage;
        float size;
        Metrics want;
    };
    // In each row the ascent and the widest character are the cell height plus 5: 21 for 16, and 5
    // for an empty cell. 14.6 rounds to 15, and half of that, rounded down, is a width of 7. Size
    // 8192 is cut to 4096, which gives a width of 2048.
    const Case cases[] = {
        {"8 x 16 cell",
         coverage({{0x20, 0x7E, spaceGlyph}, {0x200B, 0x200B, zeroWidthSpaceGlyph}}),
         16,
         {21, 2, 16, 4, 16, 8, 8, 8, 21, 8}},
        {"no digit zero: the x-height is the average",
         coverage({{0x20, 0x2F, spaceGlyph}, {0x31, 0x7E, 0x31}}),
         16,
         {21, 2, 16, 4, 16, 8, 8, 16, 21, 8}},
        {"no glyph in page 0: nothing advances",
         coverage({{0x100, 0x17F, 1}}),
         16,
         {21, 2, 16, 4, 16, 0, 0, 16, 21, 0}},
        {"size rounds, odd sizes halve down",
         coverage({{0x20, 0x7E, spaceGlyph}}),
         14.6f,
         {20, 2, 15, 4, 15, 7, 7, 7, 20, 7}},
        {"sizes clamp at 4096",
         coverage({{0x20, 0x7E, spaceGlyph}}),
         4096 * 2,
         {4101, 2, 4096, 4, 4096, 2048, 2048, 2048, 4101, 2048}},
        {"NaN size is no cell",
         coverage({{0x20, 0x7E, spaceGlyph}}),
         std::numeric_limits<float>::quiet_NaN(),
         {5, 2, 0, 4, 0, 0, 0, 0, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimpleFontData* face = makeFace(c.coverage.get(), false, c.size);
        expectMetrics(metricsOf(*face), c.want);
        EXPECT_EQ(face->unitsPerEm(), 1000u);
        EXPECT_EQ(face->missingGlyphData().glyph, 0);
        EXPECT_EQ(face->missingGlyphData().fontData, face);
        destroyFace(face);
    }
}

// The zero width space is forced to width 0. When a face uses one glyph for both spaces, that
// would take away the width of the real space, so the glyph then keeps its 8 pixels.
TEST(SimpleFontData, ZeroWidthSpaceMeasuresZeroUnlessItIsTheSpace) {
    auto own = coverage({{0x20, 0x7E, spaceGlyph}, {0x200B, 0x200B, zeroWidthSpaceGlyph}});
    SimpleFontData* face = makeFace(own.get());
    EXPECT_EQ(face->spaceGlyph(), spaceGlyph);
    EXPECT_EQ(face->widthForGlyph(zeroWidthSpaceGlyph), 0);
    EXPECT_EQ(face->widthForGlyph(spaceGlyph), 8);
    destroyFace(face);

    auto shared = coverage({{0x20, 0x7E, spaceGlyph}, {0x200B, 0x200B, spaceGlyph}});
    face = makeFace(shared.get());
    EXPECT_EQ(face->widthForGlyph(spaceGlyph), 8);
    EXPECT_EQ(face->spaceWidth(), 8);
    destroyFace(face);
}

// The coverage is the same both times, so the answer can come only from the flag in the record and
// not from the glyphs.
TEST(SimpleFontData, PitchComesFromThePlatformRecord) {
    auto c = coverage({{0x20, 0x7E, spaceGlyph}});
    for (bool fixed : {true, false}) {
        SimpleFontData* face = makeFace(c.get(), false, 16, fixed);
        EXPECT_EQ(face->treatAsFixedPitch(), fixed);
        destroyFace(face);
    }
}

TEST(SimpleFontData, AnswersOfTheFontDataSlots) {
    auto c = coverage({{0x20, 0x7E, spaceGlyph}});
    SimpleFontData* face = makeFace(c.get(), true);
    const FontData* base = face;
    const UChar text[] = {'a', 'b'};
    EXPECT_FALSE(base->containsCharacters(text, 2)); // even for characters the face draws
    EXPECT_EQ(base->fontDataForCharacter('a'), face);
    // A plain face answers with itself for any character, including this one, which it has no
    // glyph for.
    EXPECT_EQ(base->fontDataForCharacter(0x10FFFF), face);
    EXPECT_TRUE(base->isCustomFont());
    EXPECT_FALSE(base->isLoading());
    EXPECT_FALSE(base->isSegmented());
    int handle = 0;
    // Only the address is stored and compared; the face is destroyed before handle goes out of
    // scope.
    face->setFont(&handle);
    EXPECT_EQ(face->platformData().font(), &handle);
    destroyFace(face);
}

// The family is set so that the caller can check that it reaches the small-caps companion.
FontDescription descriptionOfSize(float computedSize) {
    FontDescription d;
    FontFamily family;
    family.setFamily("mono");
    d.setFamily(family);
    d.setSpecifiedSize(computedSize);
    d.setComputedSize(computedSize);
    return d;
}

TEST(SimpleFontData, SmallCapsCompanionIsMadeOnceAtSevenTenths) {
    for (bool custom : {false, true}) {
        SCOPED_TRACE(custom ? "custom font" : "cached face");
        auto c = coverage({{0x20, 0x7E, spaceGlyph}});
        SimpleFontData* face = makeFace(c.get(), custom);
        SimpleFontData* smallCaps = face->smallCapsFontData(descriptionOfSize(20));
        ASSERT_NE(smallCaps, nullptr);
        // 0.7 × 20 = 14: cells of 7 × 14.
        EXPECT_EQ(smallCaps->platformData().cellHeight(), 14);
        EXPECT_EQ(smallCaps->spaceWidth(), 7);
        EXPECT_EQ(smallCaps->platformData().family(), "mono");
        // The companion is a plain face even when the face it was made from is custom.
        EXPECT_FALSE(smallCaps->isCustomFont());
        // The first description decides. A companion made anew for size 40 would be 28 pixels
        // high, but the 14-pixel one is returned again.
        EXPECT_EQ(face->smallCapsFontData(descriptionOfSize(40)), smallCaps);
        // The cache never made the companion; deleting the face frees it either way (the leak
        // checker of the sanitizer build sees it otherwise).
        EXPECT_EQ(fontCache()->useCount(smallCaps), -1);
        destroyFace(face);
    }
}

// The cache counts uses but keeps a face whose count has fallen to zero, so asking again gives the
// same pointer.
TEST(SimpleFontData, FontCacheMakesOneFacePerRecordAndKeepsIt) {
    auto c = coverage({{0x20, 0x7E, spaceGlyph}});
    FontPlatformData record(16, true, c.get());
    const SimpleFontData* face = fontCache()->getCachedFontData(&record);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(fontCache()->getCachedFontData(&record), face);
    EXPECT_EQ(fontCache()->useCount(face), 2);
    fontCache()->releaseFontData(face);
    fontCache()->releaseFontData(face);
    // One release more than there were requests: the count stays at 0 and does not go negative.
    fontCache()->releaseFontData(face);
    EXPECT_EQ(fontCache()->useCount(face), 0);
    EXPECT_EQ(fontCache()->getCachedFontData(&record), face);
    EXPECT_EQ(fontCache()->getCachedFontData(nullptr), nullptr);
}

TEST(GlyphWidthMap, FreshPagesReadUnmeasuredAndStayOnceMade) {
    GlyphWidthMap map;
    // The first and last glyph of page 0, the first of page 1, and the largest glyph id.
    for (Glyph g : {Glyph(0), Glyph(255), Glyph(256), Glyph(0xFFFF)})
        EXPECT_EQ(map.widthForGlyph(g), GlyphWidthMap::unmeasured) << g;

    // Glyph 300 belongs to page 1, at index 300 - 256 = 44. Glyph 7 belongs to page 0.
    map.setWidthForGlyph(300, 4.5f);
    map.setWidthForGlyph(7, std::numeric_limits<float>::quiet_NaN());
    // Locating a page that already exists must return it with its widths intact, not a fresh one.
    GlyphWidthMap::GlyphWidthPage* page = map.locatePageSlowCase(1);
    EXPECT_EQ(map.locatePageSlowCase(1), page);
    EXPECT_EQ(page->widths[300 - 256], 4.5f);
    EXPECT_EQ(map.widthForGlyph(301), GlyphWidthMap::unmeasured);
    EXPECT_TRUE(std::isnan(map.widthForGlyph(7)));
}

// NaN equals nothing, itself included, so the test for an unmeasured glyph must not mistake it for
// one. If it did, the face would measure glyph 0x41 again and return 8.
TEST(GlyphWidthMap, NaNCountsAsMeasured) {
    FontPlatformData record(16, true, coverage({{0x20, 0x7E, spaceGlyph}}).get());
    SimpleFontData face(record);
    face.glyphWidthMap().setWidthForGlyph(0x41, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(face.widthForGlyph(0x41)));
    EXPECT_EQ(face.widthForGlyph(0x42), 8); // measured on first read
    // The read above also stored the width in the map, so later reads need no measuring.
    EXPECT_EQ(face.glyphWidthMap().widthForGlyph(0x42), 8);
}

} // namespace
} // namespace Tessaron
