// GlyphPage::fill for the fixed-cell backend: the glyphs come from the face's coverage set.

#include "graphics/fonts/GlyphPage.h"

#include "graphics/fonts/SimpleFontData.h"
#include "zarn/UTF16.h"

namespace Tessaron {

bool GlyphPage::fill(unsigned offset, unsigned length, const UChar* buffer, unsigned bufferLength,
                     const SimpleFontData* fontData) {
    // Two units a character only when the text has two for each character asked for; a pair
    // that is not a valid surrogate pair, like text shorter than asked for, gives no glyph.
    bool pairs = length && bufferLength >= 2 * static_cast<uint64_t>(length);
    if (offset >= size)
        return false;
    if (length > size - offset)
        length = size - offset;
    const FontPlatformData* platformData = fontData ? &fontData->platformData() : nullptr;
    bool haveGlyphs = false;
    for (unsigned i = 0; i < length; ++i) {
        UChar32 c = -1;
        if (pairs) {
            UChar lead = buffer[2 * i];
            UChar trail = buffer[2 * i + 1];
            if (isLeadSurrogate(lead) && isTrailSurrogate(trail))
                c = surrogatePairToCodePoint(lead, trail);
        } else if (i < bufferLength) {
            c = buffer[i];
        }
        Glyph glyph = (c >= 0 && platformData) ? platformData->glyphForCharacter(c) : 0;
        if (glyph) {
            setGlyphDataForIndex(offset + i, glyph, fontData);
            haveGlyphs = true;
        } else {
            clearForIndex(offset + i);
        }
    }
    return haveGlyphs;
}

} // namespace Tessaron
