// Font: the value, its fallback list and the choice between the simple and the complex path.

#include "graphics/fonts/Font.h"

#include "core/graphics/fonts/FontCache.h"
#include "core/graphics/fonts/FontPlatformData.h"
#include "core/graphics/fonts/TextRun.h"
#include "core/platform/text/String.h"
#include "graphics/fonts/FontFallbackList.h"
#include "graphics/fonts/SimpleFontData.h"

namespace Tessaron {

namespace {

// One bit (0x4000) of the description's option bits. The constructor from platform data sets or
// clears it and leaves the other bits as they were.
constexpr uint32_t platformFontFlagBit = 1u << 14;
bool s_shouldUseSmoothing = true;

} // namespace

// Shared by all fonts. Under Auto, canUseGlyphCache scans each run; the other two values settle
// the path without looking at the text.
Font::CodePath Font::s_codePath = CodePath::Auto;

Font::Font() = default;

Font::Font(const FontDescription& description, short letterSpacing, short wordSpacing)
    : m_fontDescription(description), m_letterSpacing(letterSpacing), m_wordSpacing(wordSpacing) {}

// The list is created here rather than on first use, because the platform face is stored in it and
// not in the description.
Font::Font(const FontPlatformData& platformData, bool isPrinting)
    : m_fontList(FontFallbackList::create()), m_isPlatformFont(true) {
    uint32_t bits = m_fontDescription.optionBits();
    m_fontDescription.setOptionBits(isPrinting ? bits | platformFontFlagBit
                                               : bits & ~platformFontFlagBit);
    m_fontList->setPlatformFont(platformData);
}

// The copy shares the fallback list, so what one copy caches in it serves the other, and update()
// on either invalidates it for both.
Font::Font(const Font& other)
    : m_fontDescription(other.m_fontDescription), m_fontList(other.m_fontList),
      m_letterSpacing(other.m_letterSpacing), m_wordSpacing(other.m_wordSpacing),
      m_isPlatformFont(other.m_isPlatformFont) {}

Font& Font::operator=(const Font& other) {
    m_fontDescription = other.m_fontDescription;
    // RefPtr takes the new list's reference before it drops the old one.
    m_fontList = other.m_fontList;
    m_letterSpacing = other.m_letterSpacing;
    m_wordSpacing = other.m_wordSpacing;
    m_isPlatformFont = other.m_isPlatformFont;
    return *this;
}

Font::~Font() {
    // The list goes before the description's family list.
    m_fontList = nullptr;
}

// While its custom fonts load, a font is unequal even to itself. A font without a list counts as
// generation 0 with no selector.
bool Font::operator==(const Font& other) const {
    if (loadingCustomFonts() || other.loadingCustomFonts())
        return false;
    unsigned generation = m_fontList ? m_fontList->generation() : 0;
    unsigned otherGeneration = other.m_fontList ? other.m_fontList->generation() : 0;
    return fontSelector() == other.fontSelector() && m_fontDescription == other.m_fontDescription &&
           m_letterSpacing == other.m_letterSpacing && m_wordSpacing == other.m_wordSpacing &&
           generation == otherGeneration;
}

FontFallbackList& Font::fallbackList() const {
    if (!m_fontList)
        m_fontList = FontFallbackList::create();
    return *m_fontList;
}

void Font::update(Zarn::PassRefPtr<FontSelector> fontSelector) const {
    fallbackList().invalidate(fontSelector);
}

FontSelector* Font::fontSelector() const {
    return m_fontList ? m_fontList->fontSelector() : nullptr;
}

bool Font::loadingCustomFonts() const {
    return m_fontList && m_fontList->loadingCustomFonts();
}

// The answer is cached in the shared list. The first family is asked for its face for a space,
// since a segmented font has different faces for different characters; system fallback is asked if
// that gives none. A null result is not remembered, so the next call searches again.
const SimpleFontData* Font::primaryFont() const {
    FontFallbackList& list = fallbackList();
    if (!list.m_cachedPrimarySimpleFontData) {
        const UChar space = ' ';
        const FontData* fontData = list.fontDataAt(this, 0);
        const SimpleFontData* primary = fontData ? fontData->fontDataForCharacter(space) : nullptr;
        if (!primary)
            primary = fontCache()->getFontDataForCharacters(*this, &space, 1);
        list.m_cachedPrimarySimpleFontData = primary;
    }
    return list.m_cachedPrimarySimpleFontData;
}

// glyphDataForCharacter passes a node's level as the index, so below a level-1 node comes the font
// at index 1. Null there makes getChild add the system-fallback leaf, which ends the chain.
const FontData* Font::fontDataAt(unsigned index) const {
    return fallbackList().fontDataAt(this, index);
}

const FontData* Font::fontDataForCharacters(const UChar* characters, int length) const {
    return fallbackList().fontDataForCharacters(this, characters, length);
}

bool Font::isFixedPitch() const {
    return fallbackList().isFixedPitch(this);
}

GlyphData Font::missingGlyphData() const {
    const SimpleFontData* primary = primaryFont();
    return primary ? primary->missingGlyphData() : GlyphData();
}

void Font::setCodePath(CodePath path) {
    s_codePath = path;
}

Font::CodePath Font::codePath() {
    return s_codePath;
}

void Font::setShouldUseSmoothing(bool shouldUseSmoothing) {
    s_shouldUseSmoothing = shouldUseSmoothing;
}

bool Font::shouldUseSmoothing() {
    return s_shouldUseSmoothing;
}

// Only drawing waits for custom fonts; the width, offset and selection methods below still measure
// while they load.
void Font::drawText(GraphicsContext* context, const TextRun& run, const FloatPoint& point, int from,
                    int to) const {
    // Text drawn with a stand-in face would flash once the real one arrives.
    if (loadingCustomFonts())
        return;
    if (to == -1)
        to = run.length();
    // The whole run decides, not just from..to: under Auto, a U+0301 at index 9 sends even a draw
    // of 0 to 3 down the complex path. Drawing and measuring one run thus take the same path.
    if (canUseGlyphCache(run))
        drawSimpleText(context, run, point, from, to);
    else
        drawComplexText(context, run, point, from, to);
}

float Font::floatWidth(const TextRun& run, FallbackFontSet* fallbackFonts) const {
    if (canUseGlyphCache(run)) {
        // Asked once, on the first simple-path call. If the complex path cannot report fallback
        // fonts, the simple path does not either, and the caller's set is left untouched.
        static const bool complexPathReportsFallbacks = canReturnFallbackFontsForComplexText();
        return floatWidthForSimpleText(run, nullptr,
                                       complexPathReportsFallbacks ? fallbackFonts : nullptr);
    }
    return floatWidthForComplexText(run, fallbackFonts);
}

float Font::floatWidth(const TextRun& run, int, int& charsConsumed, String& glyphName) const {
    // The run is measured in one piece, so all of it counts as consumed whatever the unnamed int
    // holds.
    charsConsumed = run.length();
    glyphName = "";
    return floatWidth(run);
}

int Font::offsetForPosition(const TextRun& run, int x, bool includePartialGlyphs) const {
    // On the simple path, with a first left-to-right glyph 10 wide, x = 6 gives offset 1 if
    // includePartialGlyphs is set, being past the middle, and 0 if not.
    if (canUseGlyphCache(run))
        return offsetForPositionForSimpleText(run, x, includePartialGlyphs);
    return offsetForPositionForComplexText(run, x, includePartialGlyphs);
}

FloatRect Font::selectionRectForText(const TextRun& run, const IntPoint& point, int height,
                                     int from, int to) const {
    if (to == -1)
        to = run.length();
    // The simple path floors the left edge and rounds the right: 10.6 to 20.4 becomes 10 to 20.
    if (canUseGlyphCache(run))
        return selectionRectForSimpleText(run, point, height, from, to);
    return selectionRectForComplexText(run, point, height, from, to);
}

} // namespace Tessaron
