#pragma once
// Faces for font tests: fixed-cell faces with the coverage a test asks for, made and destroyed
// the way their owners would (a custom font is pruned from the glyph page tree by its owner).

#include "core/FontPlatformData.h"
#include "graphics/GlyphPageTreeNode.h"
#include "graphics/SimpleFontData.h"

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
