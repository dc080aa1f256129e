// The stand-in font cache: faces made once per platform record, kept until the process ends.

#include "core/graphics/fonts/FontCache.h"

#include "core/graphics/fonts/FontSelector.h"
#include "graphics/fonts/Font.h"
#include "graphics/fonts/SimpleFontData.h"

#include <unicode/utf16.h>

namespace Tessaron {

// Allocated once and never deleted, so cached faces stay usable even while other static objects
// are being destroyed at exit.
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

// Searches by record equality and appends a new face with no uses when nothing matches; callers
// decide whether to count. The reference points into m_entries, so don't keep it across another
// call that may append.
FontCache::Entry& FontCache::entryFor(const FontPlatformData& platformData) {
    for (Entry& entry : m_entries) {
        if (entry.platformData == platformData)
            return entry;
    }
    m_entries.append(Entry{platformData, new SimpleFontData(platformData), 0});
    return m_entries.last();
}

const SimpleFontData* FontCache::getCachedFontData(const FontPlatformData* platformData) {
    if (!platformData)
        return nullptr;
    Entry& entry = entryFor(*platformData);
    ++entry.uses;
    return entry.fontData;
}

namespace {

struct InstalledFamily {
    const char* name;
    UChar32 first;
    UChar32 last;
};

// The installed families besides "fixed"; each also has the space, as every text face does.
// Glyph ids are the code points.
constexpr InstalledFamily installedFamilies[] = {
    {"greek", 0x0370, 0x03FF},
    {"cyrillic", 0x0400, 0x04FF},
};

FontCoverage* rangeCoverage(UChar32 first, UChar32 last) {
    FontCoverage* coverage = FontCoverage::create().leakRef();
    // A range that starts at the space or below is left alone: addRange would refuse a second
    // range overlapping it.
    if (first > ' ')
        coverage->addRange(' ', ' ', ' ');
    coverage->addRange(first, last, static_cast<uint16_t>(first));
    return coverage;
}

// Made once and kept for the process, as the faces that use them are.
FontCoverage* coverageForFamily(const AtomicString& family) {
    if (family == "fixed")
        return FontCoverage::basic();
    // One slot per table row, filled on first request. Handing back the same object matters
    // because platform records compare coverage by pointer; a fresh set per lookup would add a new
    // cache entry every time.
    static FontCoverage* coverages[std::size(installedFamilies)] = {};
    for (size_t i = 0; i < std::size(installedFamilies); ++i) {
        const InstalledFamily& installed = installedFamilies[i];
        if (family == installed.name) {
            if (!coverages[i])
                coverages[i] = rangeCoverage(installed.first, installed.last);
            return coverages[i];
        }
    }
    return nullptr;
}

FontCoverage* systemCoverage() {
    static FontCoverage* coverage = [] {
        FontCoverage* c = rangeCoverage(0x0020, 0x2FFF);
        // Glyph ids have 16 bits, so the emoticons can't use their code points. They follow the
        // first range instead: U+1F600 is glyph 0x3000 and U+1F64F is 0x304F.
        c->addRange(0x1F600, 0x1F64F, 0x3000);
        return c;
    }();
    return coverage;
}

} // namespace

const SimpleFontData* FontCache::getCachedFontData(const FontDescription& description,
                                                   const AtomicString& family) {
    FontCoverage* coverage = coverageForFamily(family);
    if (!coverage)
        return nullptr;
    FontPlatformData platformData(description.specifiedSize(), true, coverage, family);
    return getCachedFontData(&platformData);
}

// familyIndex counts the families already passed, so repeated calls walk the list. With families
// A, B, C and B not installed, starting from 0 gives A and index 1, then C and index 3, then null
// and -1; a negative index ends at once.
const FontData* FontCache::getFontData(const Font& font, int& familyIndex, FontSelector* selector) {
    if (familyIndex < 0)
        return nullptr;
    const FontDescription& description = font.fontDescription();
    const FontFamily* family = &description.family();
    for (int i = 0; family && i < familyIndex; ++i)
        family = family->next();
    for (; family; family = family->next()) {
        // Counted before any test, so that empty and uninstalled families are passed too and the
        // next call doesn't try them again.
        ++familyIndex;
        if (family->familyIsEmpty())
            continue;
        const FontData* fontData =
            selector ? selector->getFontData(description, family->family()) : nullptr;
        if (!fontData)
            fontData = getCachedFontData(description, family->family());
        if (fontData)
            return fontData;
    }
    familyIndex = -1;
    return nullptr;
}

const SimpleFontData* FontCache::getFontDataForCharacters(const Font& font, const UChar* characters,
                                                          int length) {
    ++m_systemFallbackQueries;
    if (!characters || length <= 0)
        return nullptr;
    FontCoverage* coverage = systemCoverage();
    for (int i = 0; i < length;) {
        UChar32 c;
        // U16_NEXT moves i by one or two units and joins valid pairs, so a surrogate left in c is
        // an unpaired one.
        U16_NEXT(characters, i, length, c);
        if (U_IS_SURROGATE(c) || !coverage->glyphForCharacter(c))
            return nullptr;
    }
    static const AtomicString systemFamily("system");
    FontPlatformData platformData(font.fontDescription().specifiedSize(), true, coverage,
                                  systemFamily);
    // Goes straight to entryFor, which leaves the use count alone, unlike getCachedFontData.
    return entryFor(platformData).fontData;
}

void FontCache::releaseFontData(const SimpleFontData* fontData) {
    if (!fontData)
        return;
    if (Entry* entry = find(fontData)) {
        // The count stops at zero, which also covers a system face that was never counted. The
        // entry stays either way, so a later lookup finds the same face.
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
