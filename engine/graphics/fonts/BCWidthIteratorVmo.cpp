// The width iterator: glyph widths, spacing, justification, tab stops and the rounding rules.

#include "graphics/fonts/WidthIterator.h"

#include "core/graphics/fonts/TextRun.h"
#include "graphics/fonts/GlyphBuffer.h"
#include "graphics/fonts/SimpleFontData.h"
#include "zarn/UTF16.h"

#include <cmath>
#include <cstdint>

namespace Tessaron {

namespace {

// The constructor counts spaces with this test and advance hands out the padding with it, so both
// have to use the same set. It is narrower than the rounding table, which also has "-" and "?".
bool isSpaceLike(UChar32 c) {
    return c == ' ' || c == '\t' || c == '\n' || c == 0x00A0;
}

// Within one walk a character's glyph, face and width never change, so those of ASCII
// characters are looked up once: most runs are mostly ASCII. Only the bit mask is initialised.
class AsciiGlyphCache {
public:
    static constexpr UChar32 size = 128;

    bool find(UChar32 c, GlyphData& glyphData, float& width) const {
        // The upper bits of c pick one of the two mask words and the lower six the bit: 'A' is 65,
        // so word 1, bit 1. On a miss the outputs are left untouched.
        if (c >= size || !(m_known[c >> 6] & (uint64_t(1) << (c & 63))))
            return false;
        glyphData = GlyphData{m_glyphs[c], m_fontData[c]};
        width = m_widths[c];
        return true;
    }
    void add(UChar32 c, const GlyphData& glyphData, float width) {
        if (c >= size)
            return;
        m_known[c >> 6] |= uint64_t(1) << (c & 63);
        m_glyphs[c] = glyphData.glyph;
        m_fontData[c] = glyphData.fontData;
        m_widths[c] = width;
    }

private:
    uint64_t m_known[2] = {0, 0};
    Glyph m_glyphs[size];
    const SimpleFontData* m_fontData[size];
    float m_widths[size];
};

} // namespace

// Tab, line feed, space, "-", "?" and the no-break space.
// clang-format off
const uint8_t Font::gRoundingHackCharacterTable[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// clang-format on

WidthIterator::WidthIterator(const Font* font, const TextRun& run, FallbackFontSet* fallbackFonts)
    : m_font(font), m_run(&run), m_end(run.length()), m_padding(static_cast<float>(run.padding())),
      m_fallbackFonts(fallbackFonts) {
    if (!m_padding)
        return;
    int numSpaces = 0;
    for (int i = 0; i < run.length(); ++i) {
        if (isSpaceLike(run[i]))
            ++numSpaces;
    }
    // Rounding the share up lets the padding run out at the last spaces instead of leaving a rest.
    // A padding of 10 over 4 spaces gives a share of 3, and advance hands out 3, 3, 3 and then the
    // remaining 1.
    if (numSpaces)
        m_padPerSpace = ceilf(m_padding / static_cast<float>(numSpaces));
}

// Continues from where the previous call stopped, so offsets have to grow from call to call; an
// offset already passed adds nothing. A surrogate pair that straddles the offset is taken whole,
// leaving the position one past it. After a broken pair the position stays put, and later calls
// stop there again.
void WidthIterator::advance(int offset, GlyphBuffer* glyphBuffer) {
    if (offset > m_end)
        offset = m_end;

    int currentCharacter = m_currentCharacter;
    const TextRun& run = *m_run;
    const bool rtl = run.rtl();
    const bool hasExtraSpacing =
        (m_font->letterSpacing() || m_font->wordSpacing() || m_padding) && !run.spacingDisabled();
    const bool smallCaps = m_font->isSmallCaps();

    float runWidthSoFar = m_runWidthSoFar;
    float lastRoundingWidth = m_finalRoundingWidth;

    const SimpleFontData* primaryFont = m_font->primaryFont();
    const SimpleFontData* lastFontData = primaryFont;
    AsciiGlyphCache asciiCache;

    while (currentCharacter < offset) {
        UChar32 c = run[currentCharacter];
        int clusterLength = 1;
        if (isSurrogate(c)) {
            // A broken pair ends the measurement here: what follows is not text we can place.
            if (!isLeadSurrogate(c) || currentCharacter + 1 >= run.length() ||
                !isTrailSurrogate(run[currentCharacter + 1]))
                break;
            c = surrogatePairToCodePoint(c, run[currentCharacter + 1]);
            clusterLength = 2;
        }

        GlyphData glyphData;
        float width = 0;
        if (!asciiCache.find(c, glyphData, width)) {
            glyphData = m_font->glyphDataForCharacter(c, rtl);
            if (const SimpleFontData* fontData = glyphData.fontData) {
                width = fontData->widthForGlyph(glyphData.glyph);
                // In a fixed-pitch face a glyph as wide as the space takes the adjusted width too,
                // so that columns stay aligned with the spaces; in other faces only the space
                // glyph does.
                if (run.applyWordRounding() && width == fontData->spaceWidth() &&
                    (fontData->treatAsFixedPitch() || glyphData.glyph == fontData->spaceGlyph()))
                    width = fontData->adjustedSpaceWidth();
            }
            // Stored before tab stops, spacing and rounding are applied, since those depend on the
            // position in the run and not on the character alone.
            asciiCache.add(c, glyphData, width);
        }
        const Glyph glyph = glyphData.glyph;
        const SimpleFontData* fontData = glyphData.fontData;

        if (c == '\t' && run.allowTabs() && primaryFont) {
            // Without a positive distance between stops the tab is measured as its glyph.
            const int tabWidth = static_cast<int>(
                8 * ceilf(m_font->letterSpacing() + primaryFont->adjustedSpaceWidth()));
            if (tabWidth > 0) {
                // The tab fills up to the next stop, counted from the run's x position. With stops
                // 40 apart, xPos 10 and 55 already measured, 65 is 25 past a stop and the tab is
                // 15 wide. Exactly on a stop, it takes the full 40.
                const float tab = static_cast<float>(tabWidth);
                width = tab - fmodf(static_cast<float>(run.xPos()) + runWidthSoFar, tab);
            }
        }

        // Comparing with the last face saves adding the same one for each character of a stretch.
        // Characters without width do not report their face.
        if (fontData != lastFontData && width) {
            lastFontData = fontData;
            if (m_fallbackFonts && fontData && fontData != primaryFont) {
                // Small caps draws a lower-case letter with the face of its capital.
                UChar32 upper = c;
                // smallCapsUpperCase changes its argument, hence the copy: c is still needed for
                // spacing and rounding below.
                if (smallCaps && Font::smallCapsUpperCase(upper)) {
                    const SimpleFontData* upperFontData =
                        m_font->glyphDataForCharacter(upper, rtl).fontData;
                    if (upperFontData && upperFontData != primaryFont)
                        m_fallbackFonts->add(upperFontData);
                } else {
                    m_fallbackFonts->add(fontData);
                }
            }
        }

        if (hasExtraSpacing) {
            // Zero-width characters get no letter spacing, so they do not push their neighbours
            // apart.
            if (width && m_font->letterSpacing())
                width += m_font->letterSpacing();
            if (isSpaceLike(c)) {
                if (m_padding) {
                    if (m_padding < m_padPerSpace) {
                        width += m_padding;
                        m_padding = 0;
                    } else {
                        width += m_padPerSpace;
                        m_padding -= m_padPerSpace;
                    }
                }
                // Only the first space of a group gets word spacing, and a space at the start of
                // the run gets none.
                if (currentCharacter != 0 && !isSpaceLike(run[currentCharacter - 1]) &&
                    m_font->wordSpacing())
                    width += m_font->wordSpacing();
            }
        }

        // Moved on before rounding, so that the tests below look at the character that follows
        // this cluster.
        currentCharacter += clusterLength;
        const float oldWidth = width;

        // Widths after word ends are whole, so each word starts on a whole pixel.
        if (run.applyWordRounding() && Font::isRoundingHackCharacter(c))
            width = ceilf(width);
        // Before a rounding character, or at the end of the run, the running total is made whole
        // by widening this character. With 20 so far, a width of 6.25 and a space next, the total
        // 26.25 becomes 27 and the width 7. The run's end is compared with m_end, not offset, so
        // stopping partway does not round.
        if ((run.applyWordRounding() && currentCharacter < run.length() &&
             Font::isRoundingHackCharacter(run[currentCharacter])) ||
            (run.applyRunRounding() && currentCharacter >= m_end)) {
            const float totalWidth = runWidthSoFar + width;
            width += ceilf(totalWidth) - totalWidth;
        }

        runWidthSoFar += width;
        // Right to left, the rounding space belongs on the other side of the glyph, so each glyph
        // carries its own unrounded width plus the rounding of the character before it. In the
        // example above the glyph gets 6.25 and the following one the 0.75. What the last
        // character leaves over stays in m_finalRoundingWidth for the next call.
        if (glyphBuffer)
            glyphBuffer->add(glyph, fontData, rtl ? oldWidth + lastRoundingWidth : width);
        lastRoundingWidth = width - oldWidth;
    }

    m_currentCharacter = currentCharacter;
    m_runWidthSoFar = runWidthSoFar;
    m_finalRoundingWidth = lastRoundingWidth;
}

// The buffer must not be null and loses its earlier contents. The width is summed from the
// buffer's advances, so right to left it includes the rounding carried over from the previous
// character. At the end of the run, or at a broken pair, nothing is added: the width is 0 and the
// answer false.
bool WidthIterator::advanceOneCharacter(float& width, GlyphBuffer* glyphBuffer) {
    glyphBuffer->clear();
    advance(m_currentCharacter + 1, glyphBuffer);
    // advance moves by clusters, so a surrogate pair goes whole.
    float w = 0;
    for (int i = 0; i < glyphBuffer->size(); ++i)
        w += glyphBuffer->advanceAt(i);
    width = w;
    return !glyphBuffer->isEmpty();
}

} // namespace Tessaron
