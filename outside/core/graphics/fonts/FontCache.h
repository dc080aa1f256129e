#pragma once
// Stand-in: the font cache over a fixed-cell backend and a small table of installed faces.
// FontCache: the process-wide maker and keeper of faces, with the operations the font code calls.
//
// Families come from a small table of fixed-cell faces: "fixed" (printable ASCII and Latin-1),
// "greek" (space, U+0370-03FF) and "cyrillic" (space, U+0400-04FF); any other name is not
// installed. The "system" face, which fallback reaches when a font's families lack a character,
// has U+0020-2FFF and the emoticons U+1F600-1F64F; nothing has CJK ideographs, so they end as
// missing glyphs.
//
// Faces the cache makes stay cached for the life of the process and are counted per use. A face
// it did not make (a small-caps companion handed over by its base face) is adopted and deleted.
//
// The same backend fills glyph pages from a face's coverage (GlyphPage.cpp) and serves the
// complex text path and Font::drawGlyphs (FontComplexText.cpp): no shaper, a fixed width per
// unit, glyphs recorded on the graphics context.

#include "core/graphics/fonts/FontPlatformData.h"
#include "zarn/Noncopyable.h"
#include "zarn/Vector.h"

namespace Tessaron {

class Font;
class FontData;
class FontDescription;
class FontSelector;
class SimpleFontData;

class FontCache : public Zarn::Noncopyable {
public:
    // The cached face for a platform record, made on first use; each call counts one use.
    // Null for a null record.
    const SimpleFontData* getCachedFontData(const FontPlatformData*);
    // The face of the family at the description's size, or null when it is not installed.
    const SimpleFontData* getCachedFontData(const FontDescription&, const AtomicString& family);

    // The face of the font's next family that can be realized (the selector is asked first),
    // advancing familyIndex past it; null once the list is exhausted, and familyIndex is then -1.
    const FontData* getFontData(const Font&, int& familyIndex, FontSelector*);
    // The system face at the font's size when it has every character of the text, else null
    // (also for a broken surrogate pair). Not counted: the face stays for the process.
    const SimpleFontData* getFontDataForCharacters(const Font&, const UChar*, int length);

    // Ends one use of a face the cache made; deletes a face it did not make.
    void releaseFontData(const SimpleFontData*);

    // Changes whenever cached faces stop being valid, so fallback lists made before can tell.
    unsigned generation() const { return m_generation; }
    // What a change of installed fonts does: fallback lists made before become stale.
    void invalidate() { ++m_generation; }

    // How often system fallback was asked, so tests can see what a lookup consulted.
    unsigned systemFallbackQueries() const { return m_systemFallbackQueries; }

    // Use count of a cached face, -1 for a face the cache did not make.
    int useCount(const SimpleFontData*) const;

private:
    friend FontCache* fontCache();
    FontCache() = default;

    struct Entry {
        FontPlatformData platformData;
        const SimpleFontData* fontData;
        int uses;
    };
    Entry* find(const SimpleFontData*);
    Entry& entryFor(const FontPlatformData&);

    Zarn::Vector<Entry> m_entries;
    unsigned m_generation = 0;
    unsigned m_systemFallbackQueries = 0;
};

FontCache* fontCache();

} // namespace Tessaron
