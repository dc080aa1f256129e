// The complex text path and glyph drawing of the font, as stand-ins. There is no shaper here:
// the complex path answers a fixed width per UTF-16 unit (Font::complexUnitWidth below) and
// draws each unit as a glyph of that id with the primary face, so callers that dispatch to it
// can be checked. Glyphs are drawn by recording them on the context.

#include "core/graphics/GraphicsContext.h"
#include "core/graphics/fonts/TextRun.h"
#include "core/graphics/geometry/IntPoint.h"
#include "graphics/fonts/Font.h"
#include "graphics/fonts/GlyphBuffer.h"

#include <algorithm>

namespace Tessaron {

namespace {

// Every unit the complex path measures is this wide.
constexpr float complexUnitWidth = 10;

} // namespace

bool Font::canReturnFallbackFontsForComplexText() {
    return true;
}

void Font::drawComplexText(GraphicsContext* context, const TextRun& run, const FloatPoint& point,
                           int from, int to) const {
    from = std::max(from, 0);
    to = std::min(to, run.length());
    const SimpleFontData* fontData = primaryFont();
    for (int i = from; i < to; ++i) {
        context->drawGlyph(
            run[i], fontData,
            FloatPoint(point.x() + complexUnitWidth * static_cast<float>(i - from), point.y()));
    }
}

float Font::floatWidthForComplexText(const TextRun& run, FallbackFontSet*) const {
    return complexUnitWidth * static_cast<float>(std::max(run.length(), 0));
}

int Font::offsetForPositionForComplexText(const TextRun& run, int x, bool) const {
    return std::clamp(x / static_cast<int>(complexUnitWidth), 0, std::max(run.length(), 0));
}

FloatRect Font::selectionRectForComplexText(const TextRun&, const IntPoint& point, int height,
                                            int from, int to) const {
    return FloatRect(static_cast<float>(point.x()) + complexUnitWidth * static_cast<float>(from),
                     static_cast<float>(point.y()),
                     complexUnitWidth * static_cast<float>(to - from), static_cast<float>(height));
}

void Font::drawGlyphs(GraphicsContext* context, const SimpleFontData* fontData,
                      const GlyphBuffer& glyphBuffer, int from, int numGlyphs,
                      const FloatPoint& point) const {
    float x = point.x();
    for (int i = from; i < from + numGlyphs; ++i) {
        context->drawGlyph(glyphBuffer.glyphAt(i), fontData, FloatPoint(x, point.y()));
        x += glyphBuffer.advanceAt(i);
    }
}

} // namespace Tessaron
