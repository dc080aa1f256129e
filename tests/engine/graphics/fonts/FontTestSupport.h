#pragma once
// Faces for font tests: fixed-cell faces with the coverage a test asks for, made and destroyed
// the way their owners would (a custom font is pruned from the glyph page tree by its owner).

#include "core/graphics/fonts/FontPlatformData.h"
#include "graphics/fonts/GlyphPageTreeNode.h"
#include "graphics/fonts/SimpleFontData.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace FontTest {

using Tessaron::FontCoverage;
using Tessaron::FontPlatformData;
using Tessaron::GlyphPageTreeNode;
using Tessaron::SimpleFontData;

// Glyph ids the tests' coverage sets use for the space and the zero width space.
constexpr uint16_t spaceGlyph = 0x20;
constexpr uint16_t zeroWidthSpaceGlyph = 0x300;

struct Range {
    Tessaron::UChar32 first;
    Tessaron::UChar32 last;
    uint16_t firstGlyph;
};

inline Zarn::RefPtr<FontCoverage> coverage(std::initializer_list<Range> ranges) {
    Zarn::RefPtr<FontCoverage> c = FontCoverage::create();
    for (const Range& r : ranges)
        EXPECT_TRUE(c->addRange(r.first, r.last, r.firstGlyph));
    return c;
}

// The code point whose glyph a face is asked for in place of c: the glyph pages show the spaces
// as the space and the invisible controls and marks as the zero width space.
inline Tessaron::UChar32 askedFor(Tessaron::UChar32 c) {
    if (c == '\t' || c == '\n' || c == 0xA0)
        return ' ';
    if (c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F ||
        (c >= 0x202A && c <= 0x202E) || c == 0xFFFC)
        return 0x200B;
    return c;
}

// Size 16 gives 8 × 16 cells.
inline SimpleFontData* makeFace(FontCoverage* c, bool custom = false, float size = 16,
                                bool fixedPitch = true) {
    return new SimpleFontData(FontPlatformData(size, fixedPitch, c), custom);
}

inline void destroyFace(const SimpleFontData* face) {
    if (face->isCustomFont())
        GlyphPageTreeNode::pruneTreeCustomFontData(face);
    delete face;
}

} // namespace FontTest
