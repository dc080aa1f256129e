// The font's code path choice, its glyph lookup and the simple text path.

#include "graphics/fonts/Font.h"

#include "core/graphics/fonts/FontCache.h"
#include "core/graphics/fonts/TextRun.h"
#include "core/graphics/geometry/IntPoint.h"
#include "graphics/fonts/FontFallbackList.h"
#include "graphics/fonts/GlyphBuffer.h"
#include "graphics/fonts/GlyphPageTreeNode.h"
#include "graphics/fonts/SimpleFontData.h"
#include "graphics/fonts/WidthIterator.h"
#include "zarn/UTF16.h"

#include <cmath>

namespace Tessaron {

namespace {

struct UnitRange {
    UChar first;
    UChar last;
};

// U+05BE (maqaf) inside the Hebrew points is drawn as it stands.
constexpr UnitRange complexRanges[] = {
    {0x0300, 0x036F}, {0x0591, 0x05CF}, {0x0600, 0x1059}, {0x1100, 0x11FF},
    {0x1780, 0x18AF}, {0x1900, 0x194F}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F},
};

} // namespace

bool Font::canUseGlyphCache(const TextRun& run) const {
    switch (s_codePath) {
    case CodePath::Simple:
        return true;
    case CodePath::Complex:
        return false;
    case CodePath::Auto:
        break;
    }
    // Combining marks and the scripts that need shaping go to the complex path.
    for (int i = 0; i < run.length(); ++i) {
        const UChar c = run[i];
        if (c < 0x300)
            continue;
        for (const UnitRange& range : complexRanges) {
            if (c >= range.first && c <= range.last && c != 0x5BE)
                return false;
        }
    }
    return true;
}

bool Font::smallCapsUpperCase(UChar32& c) {
    // U+00F7 (division sign) becomes U+00D7 (multiplication sign) with the letters around it.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE)) {
        c -= 32;
        return true;
    }
    if (c == 0x03BC) {
        c = 0x00B5;
        return true;
    }
    return false;
}

namespace {

// The text system fallback is asked about: one unit for a BMP character, with the spaces
// folded to U+0020 and the invisible controls and marks to the zero width space.
int fallbackText(UChar32 c, UChar text[2]) {
    if (c > 0xFFFF) {
        text[0] = leadSurrogate(c);
        text[1] = trailSurrogate(c);
        return 2;
    }
    UChar unit = static_cast<UChar>(c);
    if (c == '\t' || c == '\n' || c == ' ' || c == 0xA0)
        unit = ' ';
    else if (c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F ||
             (c >= 0x202A && c <= 0x202E) || c == 0xFFFC)
        unit = 0x200B;
    text[0] = unit;
    return 1;
}

// Entry i of the page of a face's level-1 node for the page, else the face's missing glyph.
GlyphData glyphInFace(const SimpleFontData* fontData, unsigned pageNumber, unsigned index) {
    if (GlyphPage* page = GlyphPageTreeNode::getRootChild(fontData, pageNumber)->page()) {
        GlyphData data = page->glyphDataForIndex(index);
        if (data.fontData)
            return data;
    }
    return fontData->missingGlyphData();
}

} // namespace

GlyphData Font::glyphDataForCharacter(UChar32 c, bool, bool forceSmallCaps) const {
    // Past U+10FFFF the page number means nothing (and below 0 it would be negative).
    if (c < 0 || c > 0x10FFFF)
        return missingGlyphData();

    bool useSmallCaps = forceSmallCaps;
    if (m_fontDescription.smallCaps() && smallCapsUpperCase(c))
        useSmallCaps = true;

    const unsigned pageNumber = static_cast<unsigned>(c) / GlyphPage::size;
    const unsigned index = static_cast<unsigned>(c) % GlyphPage::size;
    FontFallbackList& list = fallbackList();

    GlyphPageTreeNode* node = list.pageNode(pageNumber);
    if (!node) {
        node = GlyphPageTreeNode::getRootChild(fontDataAt(0), pageNumber);
        list.setPageNode(pageNumber, node);
    }

    // Walk down the chain from where the last lookup in this page stopped.
    for (;;) {
        if (GlyphPage* page = node->page()) {
            const GlyphData data = page->glyphDataForIndex(index);
            if (data.fontData) {
                if (!useSmallCaps)
                    return data;
                const SimpleFontData* smallCapsFontData =
                    data.fontData->smallCapsFontData(m_fontDescription);
                if (!smallCapsFontData)
                    return data;
                return glyphInFace(smallCapsFontData, pageNumber, index);
            }
        }
        if (node->isSystemFallback())
            break;
        node = node->getChild(fontDataAt(node->level()), pageNumber);
        list.setPageNode(pageNumber, node);
    }

    UChar text[2];
    const int length = fallbackText(c, text);
    const SimpleFontData* fontData = fontCache()->getFontDataForCharacters(*this, text, length);
    if (useSmallCaps) {
        if (!fontData)
            return missingGlyphData();
        fontData = fontData->smallCapsFontData(m_fontDescription);
    }
    const GlyphData data = fontData ? glyphInFace(fontData, pageNumber, index) : missingGlyphData();

    // The leaf remembers the answer, so the next lookup of c stops in the walk above. A leaf
    // right under a root ends the chain of every font without a realized face, whatever its
    // size: what fallback gave one of them is no answer for another, so it keeps nothing.
    if (!useSmallCaps && node->page() && !node->parent()->isRoot())
        node->page()->setGlyphDataForIndex(index, data);
    return data;
}

float Font::floatWidthForSimpleText(const TextRun& run, GlyphBuffer* glyphBuffer,
                                    FallbackFontSet* fallbackFonts) const {
    WidthIterator it(this, run, fallbackFonts);
    it.advance(run.length(), glyphBuffer);
    return it.m_runWidthSoFar;
}

void Font::drawSimpleText(GraphicsContext* context, const TextRun& run, const FloatPoint& point,
                          int from, int to) const {
    GlyphBuffer glyphBuffer;
    WidthIterator it(this, run);
    it.advance(from);
    const float beforeWidth = it.m_runWidthSoFar;
    it.advance(to, &glyphBuffer);
    if (glyphBuffer.isEmpty())
        return;
    const float afterWidth = it.m_runWidthSoFar;

    float startX = point.x() + beforeWidth;
    if (run.rtl()) {
        const float finalRoundingWidth = it.m_finalRoundingWidth;
        it.advance(run.length());
        startX = point.x() + finalRoundingWidth + it.m_runWidthSoFar - afterWidth;
        const int count = glyphBuffer.size();
        for (int i = 0, end = count - 1; i < count / 2; ++i, --end)
            glyphBuffer.swap(i, end);
    }
    drawGlyphBuffer(context, glyphBuffer, run, FloatPoint(startX, point.y()));
}

void Font::drawGlyphBuffer(GraphicsContext* context, const GlyphBuffer& glyphBuffer, const TextRun&,
                           const FloatPoint& point) const {
    // Each stretch of glyphs with one face is drawn in one call.
    const SimpleFontData* fontData = glyphBuffer.fontDataAt(0);
    float nextX = point.x() + glyphBuffer.advanceAt(0);
    int lastFrom = 0;
    FloatPoint startPoint = point;
    for (int i = 1; i < glyphBuffer.size(); ++i) {
        const SimpleFontData* nextFontData = glyphBuffer.fontDataAt(i);
        if (nextFontData != fontData) {
            drawGlyphs(context, fontData, glyphBuffer, lastFrom, i - lastFrom, startPoint);
            lastFrom = i;
            fontData = nextFontData;
            startPoint.setX(nextX);
        }
        nextX += glyphBuffer.advanceAt(i);
    }
    drawGlyphs(context, fontData, glyphBuffer, lastFrom, glyphBuffer.size() - lastFrom, startPoint);
}

int Font::offsetForPositionForSimpleText(const TextRun& run, int x,
                                         bool includePartialGlyphs) const {
    float delta = static_cast<float>(x);
    WidthIterator it(this, run);
    GlyphBuffer localGlyphBuffer;
    int offset;
    if (run.rtl()) {
        delta -= floatWidthForSimpleText(run, nullptr);
        for (;;) {
            offset = it.m_currentCharacter;
            float w;
            if (!it.advanceOneCharacter(w, &localGlyphBuffer))
                break;
            delta += w;
            if (includePartialGlyphs ? delta - w / 2 >= 0 : delta >= 0)
                break;
        }
    } else {
        for (;;) {
            offset = it.m_currentCharacter;
            float w;
            if (!it.advanceOneCharacter(w, &localGlyphBuffer))
                break;
            delta -= w;
            if (includePartialGlyphs ? delta + w / 2 <= 0 : delta <= 0)
                break;
        }
    }
    return offset;
}

FloatRect Font::selectionRectForSimpleText(const TextRun& run, const IntPoint& point, int height,
                                           int from, int to) const {
    WidthIterator it(this, run);
    it.advance(from);
    const float beforeWidth = it.m_runWidthSoFar;
    it.advance(to);
    const float afterWidth = it.m_runWidthSoFar;

    float left;
    float right;
    if (run.rtl()) {
        it.advance(run.length());
        const float totalWidth = it.m_runWidthSoFar;
        left = floorf(totalWidth - afterWidth);
        right = roundf(totalWidth - beforeWidth);
    } else {
        left = floorf(beforeWidth);
        right = roundf(afterWidth);
    }
    return FloatRect(static_cast<float>(point.x()) + left, static_cast<float>(point.y()),
                     right - left, static_cast<float>(height));
}

} // namespace Tessaron
