#pragma once
// Font: the value style and text code hold: a description plus letter and word spacing. The
// faces it draws with are realized lazily, one family at a time, by a FontFallbackList that
// copies of the font share. Glyph lookup walks the glyph page tree along that list and ends in
// system fallback. Runs that need no shaping take the simple path (WidthIterator); the others go
// to the complex path of the rest of the engine.

#include "core/graphics/geometry/FloatPoint.h"
#include "core/platform/text/StringImpl.h"
#include "graphics/fonts/FontDescription.h"
#include "graphics/fonts/GlyphPage.h"
#include "graphics/geometry/FloatRect.h"
#include "zarn/HashSet.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class FontData;
class FontFallbackList;
class FontPlatformData;
class FontSelector;
class GlyphBuffer;
class GraphicsContext;
class IntPoint;
class SimpleFontData;
class String;
class TextRun;

using FallbackFontSet = Zarn::HashSet<const SimpleFontData*>;

class Font {
public:
    // Which path runs take, process-wide.
    enum class CodePath { Auto = 0, Simple = 1, Complex = 2 };

    Font();
    Font(const FontDescription&, short letterSpacing, short wordSpacing);
    // A font of exactly one face; the flag is kept in the description's option bit 14.
    Font(const FontPlatformData&, bool isPrinting);
    Font(const Font&);
    Font& operator=(const Font&);
    ~Font();

    bool operator==(const Font&) const;
    bool operator!=(const Font& other) const { return !(*this == other); }

    const FontDescription& fontDescription() const { return m_fontDescription; }
    bool isSmallCaps() const { return m_fontDescription.smallCaps(); }
    bool isPlatformFont() const { return m_isPlatformFont; }

    short letterSpacing() const { return m_letterSpacing; }
    short wordSpacing() const { return m_wordSpacing; }
    void setLetterSpacing(short spacing) { m_letterSpacing = spacing; }
    void setWordSpacing(short spacing) { m_wordSpacing = spacing; }

    // Makes the fallback list if there is none, then starts it afresh with the selector. Every
    // copy sharing the list sees the change.
    void update(Zarn::PassRefPtr<FontSelector>) const;
    FontSelector* fontSelector() const;
    // True while a realized custom face is still loading.
    bool loadingCustomFonts() const;

    // The face of the space in the first family; a font none of whose families can be realized
    // answers the system face, or null when even that is missing.
    const SimpleFontData* primaryFont() const;
    const FontData* fontDataAt(unsigned index) const;
    // A realized font after the primary one that has every character, else system fallback.
    const FontData* fontDataForCharacters(const UChar*, int length) const;
    bool isFixedPitch() const;

    // The glyph and face for a character. Mirrored forms are not substituted. A character
    // outside 0..U+10FFFF gives the primary face's missing glyph.
    GlyphData glyphDataForCharacter(UChar32, bool mirror, bool forceSmallCaps = false) const;

    bool canUseGlyphCache(const TextRun&) const;

    // A `to` of -1 means the run's end.
    void drawText(GraphicsContext*, const TextRun&, const FloatPoint&, int from = 0,
                  int to = -1) const;
    float floatWidth(const TextRun&, FallbackFontSet* fallbackFonts = nullptr) const;
    float floatWidth(const TextRun&, int extraCharsAvailable, int& charsConsumed,
                     String& glyphName) const;
    int offsetForPosition(const TextRun&, int x, bool includePartialGlyphs) const;
    FloatRect selectionRectForText(const TextRun&, const IntPoint&, int height, int from = 0,
                                   int to = -1) const;

    static void setCodePath(CodePath);
    static CodePath codePath();
    static void setShouldUseSmoothing(bool);
    static bool shouldUseSmoothing();

    // 1 for the characters after which word rounding keeps widths whole.
    static const uint8_t gRoundingHackCharacterTable[256];
    static bool isRoundingHackCharacter(UChar32 c) {
        return c >= 0 && c < 256 && gRoundingHackCharacterTable[c];
    }
    // Lower-case letters small caps draws as reduced capitals: c becomes its capital.
    static bool smallCapsUpperCase(UChar32& c);

    // Simple path.
    void drawSimpleText(GraphicsContext*, const TextRun&, const FloatPoint&, int from,
                        int to) const;
    void drawGlyphBuffer(GraphicsContext*, const GlyphBuffer&, const TextRun&,
                         const FloatPoint&) const;
    float floatWidthForSimpleText(const TextRun&, GlyphBuffer*,
                                  FallbackFontSet* fallbackFonts = nullptr) const;
    int offsetForPositionForSimpleText(const TextRun&, int x, bool includePartialGlyphs) const;
    FloatRect selectionRectForSimpleText(const TextRun&, const IntPoint&, int height, int from,
                                         int to) const;

    // Complex path and glyph drawing, provided by the rest of the engine.
    static bool canReturnFallbackFontsForComplexText();
    void drawComplexText(GraphicsContext*, const TextRun&, const FloatPoint&, int from,
                         int to) const;
    float floatWidthForComplexText(const TextRun&, FallbackFontSet* fallbackFonts) const;
    int offsetForPositionForComplexText(const TextRun&, int x, bool includePartialGlyphs) const;
    FloatRect selectionRectForComplexText(const TextRun&, const IntPoint&, int height, int from,
                                          int to) const;
    void drawGlyphs(GraphicsContext*, const SimpleFontData*, const GlyphBuffer&, int from,
                    int numGlyphs, const FloatPoint&) const;

private:
    FontFallbackList& fallbackList() const;
    GlyphData missingGlyphData() const;

    FontDescription m_fontDescription;
    mutable Zarn::RefPtr<FontFallbackList> m_fontList;
    short m_letterSpacing = 0;
    short m_wordSpacing = 0;
    bool m_isPlatformFont = false;

    static CodePath s_codePath;
};

} // namespace Tessaron
