#pragma once
// FontCache: the process-wide maker and keeper of faces. A small stand-in for the font cache of
// the rest of the engine, with the operations the font code calls; the font lookup extends it.
//
// Faces the cache makes stay cached for the life of the process and are counted per use. A face
// it did not make (a small-caps companion handed over by its base face) is adopted and deleted.

#include "core/FontPlatformData.h"
#include "zarn/Noncopyable.h"
#include "zarn/Vector.h"

namespace Tessaron {

class SimpleFontData;

class FontCache : public Zarn::Noncopyable {
public:
    // The cached face for a platform record, made on first use; each call counts one use.
    // Null for a null record.
    const SimpleFontData* getCachedFontData(const FontPlatformData*);
    // Ends one use of a face the cache made; deletes a face it did not make.
    void releaseFontData(const SimpleFontData*);

    // Changes whenever cached faces stop being valid, so fallback lists made before can tell.
    unsigned generation() const { return m_generation; }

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

    Zarn::Vector<Entry> m_entries;
    unsigned m_generation = 0;
};

FontCache* fontCache();

} // namespace Tessaron
