// The stand-in font cache: faces made once per platform record, kept until the process ends.

#include "core/FontCache.h"

#include "graphics/SimpleFontData.h"

namespace Tessaron {

FontCache* fontCache() {
    static FontCache* cache = new FontCache;
    return cache;
}

FontCache::Entry* FontCache::find(const SimpleFontData* fontData) {
    for (Entry& entry : m_entries) {
        if (entry.fontData == fontData)
            return &entry;
    }
    return nullptr;
}

const SimpleFontData* FontCache::getCachedFontData(const FontPlatformData* platformData) {
    if (!platformData)
        return nullptr;
    for (Entry& entry : m_entries) {
        if (entry.platformData == *platformData) {
            ++entry.uses;
            return entry.fontData;
        }
    }
    const SimpleFontData* fontData = new SimpleFontData(*platformData);
    m_entries.append(Entry{*platformData, fontData, 1});
    return fontData;
}

void FontCache::releaseFontData(const SimpleFontData* fontData) {
    if (!fontData)
        return;
    if (Entry* entry = find(fontData)) {
        if (entry->uses > 0)
            --entry->uses;
        return;
    }
    // Not ours: the caller hands the face over, and nothing else will free it.
    delete fontData;
}

int FontCache::useCount(const SimpleFontData* fontData) const {
    for (const Entry& entry : m_entries) {
        if (entry.fontData == fontData)
            return entry.uses;
    }
    return -1;
}

} // namespace Tessaron
