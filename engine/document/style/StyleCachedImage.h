#pragma once
// StyleCachedImage: a style image over a cached image resource. It holds a handle on the
// resource (the resource counts its handles and may delete itself when the last one goes) and
// forwards every question to it; its identity is the resource.

#include "cache/CachedResourceHandle.h"
#include "core/cache/CachedImage.h"
#include "document/style/StyleImage.h"

namespace Tessaron {

class StyleCachedImage final : public StyleImage {
public:
    static PassRefPtr<StyleCachedImage> create(CachedImage* image) {
        return adoptRef(new StyleCachedImage(image));
    }

    // A URI value (unit 20) of the resource's URL.
    PassRefPtr<CSSValue> cssValue() override;
    // False after an error, else whether the size at that multiplier is not empty.
    bool canRender(float multiplier) const override;
    bool isLoaded() const override { return !m_image->isLoading(); }
    bool errorOccurred() const override { return m_image->errorOccurred(); }
    IntSize imageSize(const RenderObject*, float multiplier) const override {
        return m_image->imageSize(multiplier);
    }
    bool imageHasRelativeWidth() const override { return m_image->imageHasRelativeWidth(); }
    bool imageHasRelativeHeight() const override { return m_image->imageHasRelativeHeight(); }
    bool usesImageContainerSize() const override { return m_image->usesImageContainerSize(); }
    void setImageContainerSize(const IntSize& size) override {
        m_image->setImageContainerSize(size);
    }
    void addClient(RenderObject*) override;
    void removeClient(RenderObject*) override;
    Image* image(RenderObject*, const IntSize&) const override { return m_image->image(); }
    WrappedImagePtr data() const override { return m_image.get(); }
    bool isCachedImage() const override { return true; }

    CachedImage* cachedImage() const { return m_image.get(); }

private:
    explicit StyleCachedImage(CachedImage* image) : m_image(image) {}

    CachedResourceHandle<CachedImage> m_image;
};

} // namespace Tessaron
