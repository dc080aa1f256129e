#pragma once
// SimpleFontData: one concrete face: its metrics, its space and missing glyphs, the widths of
// its glyphs as they are measured and its small-caps companion. Faces are made by the font
// cache (and by a face for its small-caps companion) and are read-only to text code, apart
// from the caches inside them.

#include "core/graphics/fonts/FontData.h"
#include "core/graphics/fonts/FontPlatformData.h"
#include "graphics/fonts/GlyphPage.h"
#include "graphics/fonts/GlyphWidthMap.h"

namespace Tessaron {

class FontDescription;
class SVGFontData;

class SimpleFontData : public FontData {
public:
    // The SVG font data is not used by this backend.
    explicit SimpleFontData(const FontPlatformData&, bool customFont = false, bool loading = false,
                            SVGFontData* = nullptr);
    ~SimpleFontData() override;

    const FontPlatformData& platformData() const { return m_platformData; }
    // Hands the untyped handle to the platform record.
    void setFont(void* font) { m_platformData.setFont(font); }

    // The small-caps companion, made on first use from that call's description; later calls
    // return it whatever description they pass. A face owns its companion.
    SimpleFontData* smallCapsFontData(const FontDescription&) const;

    int ascent() const { return m_ascent; }
    int descent() const { return m_descent; }
    int lineSpacing() const { return m_lineSpacing; }
    int lineGap() const { return m_lineGap; }
    float maxCharWidth() const { return m_maxCharWidth; }
    float avgCharWidth() const { return m_avgCharWidth; }
    float xHeight() const { return m_xHeight; }
    unsigned unitsPerEm() const { return m_unitsPerEm; }

    Glyph spaceGlyph() const { return m_spaceGlyph; }
    float spaceWidth() const { return m_spaceWidth; }
    float adjustedSpaceWidth() const { return m_adjustedSpaceWidth; }
    const GlyphData& missingGlyphData() const { return m_missingGlyphData; }
    bool treatAsFixedPitch() const { return m_treatAsFixedPitch; }

    GlyphWidthMap& glyphWidthMap() const { return m_glyphToWidthMap; }
    // The width of a glyph, measured and remembered on first use.
    float widthForGlyph(Glyph glyph) const {
        float width = m_glyphToWidthMap.widthForGlyph(glyph);
        if (width != GlyphWidthMap::unmeasured)
            return width;
        width = platformWidthForGlyph(glyph);
        m_glyphToWidthMap.setWidthForGlyph(glyph, width);
        return width;
    }
    // The backend's width of a glyph.
    float platformWidthForGlyph(Glyph) const;

    const SimpleFontData* fontDataForCharacter(UChar32) const override { return this; }
    // The fixed-cell backend does not say which characters it has.
    bool containsCharacters(const UChar*, int length) const override;
    bool isCustomFont() const override { return m_isCustomFont; }
    bool isLoading() const override { return m_isLoading; }
    bool isSegmented() const override { return false; }

private:
    // Generic half.
    void platformGlyphInit();
    void initCharWidths();
    // Backend half.
    void platformInit();
    void platformCharWidthInit();
    void determinePitch();
    void platformDestroy();

    int m_ascent = 0;
    int m_descent = 0;
    int m_lineSpacing = 0;
    int m_lineGap = 0;
    float m_maxCharWidth = 0;
    float m_avgCharWidth = 0;
    float m_xHeight = 0;
    unsigned m_unitsPerEm = 1000;

    FontPlatformData m_platformData;
    mutable GlyphWidthMap m_glyphToWidthMap;

    bool m_treatAsFixedPitch = false;
    bool m_isCustomFont;
    bool m_isLoading;

    Glyph m_spaceGlyph = 0;
    float m_spaceWidth = 0;
    float m_adjustedSpaceWidth = 0;

    GlyphData m_missingGlyphData;

    mutable SimpleFontData* m_smallCapsFontData = nullptr;
};

} // namespace Tessaron
