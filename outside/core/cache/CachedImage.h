#pragma once
// Stand-in: an image resource of the memory cache, decoding into a bitmap image as bytes arrive.
// Clients (renderers among them) hear of every change through imageChanged. The size a style
// asks for is scaled by the zoom multiplier, except along a dimension the image gives
// relatively.

#include "core/cache/CachedResource.h"
#include "core/graphics/geometry/IntSize.h"
#include "graphics/image/Image.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class CachedImage final : public CachedResource {
public:
    explicit CachedImage(const String& url);
    ~CachedImage() override;

    void data(PassRefPtr<SharedBuffer>, bool allDataReceived) override;
    void error() override;
    void didAddClient(CachedResourceClient*) override;
    void allClientsRemoved() override;
    bool isImage() const override { return true; }
    void destroyDecodedData() override;

    // The image, or the shared null image before any bytes.
    Image* image() const;
    bool hasImage() const { return m_image.get(); }

    // The image's size times the multiplier (dimensions given relatively stay unscaled); a
    // dimension that is at least 1 stays at least 1.
    IntSize imageSize(float multiplier) const;
    bool imageHasRelativeWidth() const { return m_image && m_image->hasRelativeWidth(); }
    bool imageHasRelativeHeight() const { return m_image && m_image->hasRelativeHeight(); }
    bool usesImageContainerSize() const { return m_image && m_image->usesContainerSize(); }
    void setImageContainerSize(const IntSize&);

private:
    void notifyObservers();

    RefPtr<Image> m_image;
};

} // namespace Tessaron
