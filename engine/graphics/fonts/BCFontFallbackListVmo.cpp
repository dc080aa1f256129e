// The fallback list: realizes a font's families one at a time through the font cache.

#include "graphics/fonts/FontFallbackList.h"

#include "core/graphics/fonts/FontCache.h"
#include "core/graphics/fonts/SegmentedFontData.h"
#include "graphics/fonts/Font.h"
#include "graphics/fonts/SimpleFontData.h"

namespace Tessaron {

FontFallbackList::FontFallbackList() : m_generation(fontCache()->generation()) {}

FontFallbackList::~FontFallbackList() {
    releaseFontData();
}

// The release must come before the list is cleared, since it walks the entries. The page nodes and
// the cached primary font go too, as they may refer to released data, and family index 0 starts
// the search afresh.
void FontFallbackList::invalidate(Zarn::PassRefPtr<FontSelector> fontSelector) {
    releaseFontData();
    m_fontList.clear();
    m_pageNodes.clear();
    m_pageZeroNode = nullptr;
    m_cachedPrimarySimpleFontData = nullptr;
    m_familyIndex = 0;
    m_pitch = UnknownPitch;
    m_loadingCustomFonts = false;
    m_fontSelector = fontSelector;
    m_generation = fontCache()->generation();
}

// Leaves the entries in place, so a second call without clearing the list would release them
// twice. The cast relies on every entry not flagged custom being a SimpleFontData.
void FontFallbackList::releaseFontData() {
    for (const auto& [fontData, isCustomFont] : m_fontList) {
        if (!isCustomFont)
            fontCache()->releaseFontData(static_cast<const SimpleFontData*>(fontData));
    }
}

void FontFallbackList::determinePitch(const Font* font) const {
    const FontData* fontData = fontDataAt(font, 0);
    if (!fontData) {
        m_pitch = VariablePitch;
    } else if (!fontData->isSegmented()) {
        m_pitch = static_cast<const SimpleFontData*>(fontData)->treatAsFixedPitch() ? FixedPitch
                                                                                    : VariablePitch;
    } else {
        const auto* segmented = static_cast<const SegmentedFontData*>(fontData);
        // A segmented font counts as fixed only with a single range whose font data is present and
        // fixed; two fixed ranges still give VariablePitch.
        m_pitch = segmented->numRanges() == 1 && segmented->rangeAt(0).fontData() &&
                          segmented->rangeAt(0).fontData()->treatAsFixedPitch()
                      ? FixedPitch
                      : VariablePitch;
    }
}

// Realizes at most one more entry per call, whatever the index, so callers must ask in order:
// index 2 of an empty list would answer with the entry stored at 0.
const FontData* FontFallbackList::fontDataAt(const Font* font, unsigned index) const {
    if (index < m_fontList.size())
        return m_fontList[index].first;
    // Set to -1, the family index stops further requests to the cache; entries already in the list
    // are still answered above.
    if (m_familyIndex == -1)
        return nullptr;
    const FontData* fontData = fontCache()->getFontData(*font, m_familyIndex, m_fontSelector.get());
    if (!fontData)
        return nullptr;
    m_fontList.append(std::make_pair(fontData, fontData->isCustomFont()));
    if (fontData->isLoading())
        m_loadingCustomFonts = true;
    return fontData;
}

const FontData* FontFallbackList::fontDataForCharacters(const Font* font, const UChar* characters,
                                                        int length) const {
    // The primary font (index 0) was asked already by whoever falls back here. It is realized
    // first all the same: asking for index 1 of a fresh list would realize the primary family.
    if (!fontDataAt(font, 0))
        return fontCache()->getFontDataForCharacters(*font, characters, length);
    // Rising by one matches fontDataAt's one entry per call, and earlier families win.
    for (unsigned i = 1;; ++i) {
        const FontData* fontData = fontDataAt(font, i);
        if (!fontData)
            break;
        if (fontData->containsCharacters(characters, length))
            return fontData;
    }
    // The cache's own choice is returned without joining the list.
    return fontCache()->getFontDataForCharacters(*font, characters, length);
}

void FontFallbackList::setPlatformFont(const FontPlatformData& platformData) {
    // With -1 here, a fresh list holds just the platform font: index 0 finds it and index 1 gives
    // null. A later invalidate drops it and returns to the families.
    m_familyIndex = -1;
    const FontData* fontData = fontCache()->getCachedFontData(&platformData);
    m_fontList.append(std::make_pair(fontData, fontData->isCustomFont()));
}

} // namespace Tessaron
