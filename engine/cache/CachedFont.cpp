/*
 * Separates asking for a font from fetching it, and its bytes from the backend's record. load()
 * only sets the loading flag, beginLoadIfNeeded starts the fetch, and data() or error() tells the
 * clients. The record is then built on demand by ensureCustomFontData.
 */
#include "cache/CachedFont.h"

#include "cache/CachedResourceClient.h"
#include "core/cache/Cache.h"

namespace Tessaron {

CachedFont::CachedFont(const String& url) : CachedResource(url, FontResource) {}

CachedFont::~CachedFont() = default;

void CachedFont::load(DocLoader*) {
    m_loading = true;
}

void CachedFont::beginLoadIfNeeded(DocLoader* docLoader) {
    if (m_fetchStarted)
        return;
    // Set before the loader is called, so a nested call cannot start a second fetch. Nothing here
    // resets it, so a failed font is not fetched again.
    m_fetchStarted = true;
    cache()->loader()->load(docLoader, this, false, false, true);
}

void CachedFont::data(PassRefPtr<SharedBuffer> buffer, bool allDataReceived) {
    if (!allDataReceived)
        return;
    setAllData(buffer);
    checkNotify();
}

void CachedFont::error() {
    setFailed();
    checkNotify();
}

void CachedFont::checkNotify() {
    if (m_loading)
        return;
    forEachClient([this](CachedResourceClient* client) { client->fontLoaded(this); });
}

void CachedFont::didAddClient(CachedResourceClient* client) {
    if (!m_loading)
        client->fontLoaded(this);
}

void CachedFont::allClientsRemoved() {
    // Only the record goes; m_data is untouched, so ensureCustomFontData can build it again.
    m_fontData.clear();
}

bool CachedFont::ensureCustomFontData() {
    if (!m_fontData && !m_errorOccurred && !m_loading && m_data) {
        m_fontData.set(createFontCustomPlatformData(m_data.get()));
        // The flag also keeps refused bytes from being tried on every later call.
        if (!m_fontData)
            m_errorOccurred = true;
    }
    return m_fontData.get();
}

FontPlatformData CachedFont::platformDataFromCustomData(float size, bool bold, bool italic,
                                                        FontRenderingMode renderingMode) {
    if (!m_fontData)
        return FontPlatformData();
    return m_fontData->fontPlatformData(size, bold, italic, renderingMode);
}

} // namespace Tessaron
