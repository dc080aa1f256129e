#pragma once
// CachedFont: a downloaded font. Its fetch starts only when a face first needs it; once all
// bytes are there the font backend makes its record on first use, and the record goes again
// when no client is left.

#include "core/cache/CachedResource.h"
#include "core/graphics/fonts/FontCustomPlatformData.h"
#include "zarn/OwnPtr.h"

namespace Tessaron {

class CachedFont : public CachedResource {
public:
    explicit CachedFont(const String& url);
    ~CachedFont() override;

    // Marks the font as loading; the fetch waits for beginLoadIfNeeded.
    void load(DocLoader*) override;
    // The first call starts the fetch; later ones do nothing.
    void beginLoadIfNeeded(DocLoader*);

    using CachedResource::data;
    void data(PassRefPtr<SharedBuffer>, bool allDataReceived) override;
    void error() override;
    void didAddClient(CachedResourceClient*) override;
    void allClientsRemoved() override;
    bool schedule() const override { return true; }

    void checkNotify();

    // Makes the backend's record from the bytes when there is none yet; whether one exists.
    // Bytes the backend refuses set the error flag.
    bool ensureCustomFontData();
    // The face for those values; call only after ensureCustomFontData gave true.
    FontPlatformData platformDataFromCustomData(float size, bool bold, bool italic,
                                                FontRenderingMode = NormalRenderingMode);

private:
    OwnPtr<FontCustomPlatformData> m_fontData;
    bool m_fetchStarted = false;
};

} // namespace Tessaron
