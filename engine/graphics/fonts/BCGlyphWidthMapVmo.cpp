// The per-face width cache.

#include "graphics/fonts/GlyphWidthMap.h"

namespace Tessaron {

namespace {

void markUnmeasured(GlyphWidthMap::GlyphWidthPage& page) {
    for (float& width : page.widths)
        width = GlyphWidthMap::unmeasured;
}

} // namespace

GlyphWidthMap::~GlyphWidthMap() {
    if (!m_pages)
        return;
    for (GlyphWidthPage* page : m_pages->values())
        delete page;
    Zarn::fastDelete(m_pages);
}

GlyphWidthMap::GlyphWidthPage* GlyphWidthMap::locatePageSlowCase(unsigned pageNumber) {
    if (!pageNumber) {
        m_filledPrimaryPage = true;
        markUnmeasured(m_primaryPage);
        return &m_primaryPage;
    }
    // Page numbers come from 16-bit glyphs, so they are at most 255 and never a key the map
    // reserves (0 or -1).
    int key = static_cast<int>(pageNumber);
    if (m_pages) {
        auto it = m_pages->find(key);
        if (it != m_pages->end())
            return it->second;
    } else {
        m_pages = Zarn::fastNew<Zarn::HashMap<int, GlyphWidthPage*>>();
    }
    GlyphWidthPage* page = new GlyphWidthPage;
    markUnmeasured(*page);
    m_pages->add(key, page);
    return page;
}

} // namespace Tessaron
