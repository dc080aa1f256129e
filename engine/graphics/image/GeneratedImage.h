/*
 * Draws through a shared generator instead of decoded pixels, so its size is merely a stored value
 * that setContainerSize replaces at no other cost.
 */
#pragma once
// GeneratedImage: an image drawn by a generator (a gradient) at the size of its container.

#include "core/graphics/Generator.h"
#include "graphics/image/Image.h"

namespace Tessaron {

class GeneratedImage final : public Image {
public:
    static PassRefPtr<GeneratedImage> create(PassRefPtr<Generator> generator, const IntSize& size) {
        return adoptRef(new GeneratedImage(generator, size));
    }

    bool hasSingleSecurityOrigin() const override { return true; }
    void setContainerSize(const IntSize& size) override { m_size = size; }
    bool usesContainerSize() const override { return true; }
    // With both relative answers true, the background form of drawTiled uses the scaled tile size
    // as the image size, so the generator's output is tiled at scale 1 and not stretched.
    bool hasRelativeWidth() const override { return true; }
    bool hasRelativeHeight() const override { return true; }
    IntSize size() const override { return m_size; }
    // There are no decoded pixels to drop, which is also why decodedSize is 0.
    void destroyDecodedData(bool = true) override {}
    unsigned decodedSize() const override { return 0; }
    void draw(GraphicsContext*, const FloatRect& destination, const FloatRect& source,
              CompositeOperator) override;
    void drawPattern(GraphicsContext*, const FloatRect& tile,
                     const TransformationMatrix& patternTransform, const FloatPoint& phase,
                     CompositeOperator, const FloatRect& destination) override;

private:
    GeneratedImage(PassRefPtr<Generator> generator, const IntSize& size)
        : m_generator(generator), m_size(size) {}

    // The reference keeps the generator alive as long as the image.
    RefPtr<Generator> m_generator;
    IntSize m_size;
};

} // namespace Tessaron
