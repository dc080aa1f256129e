#pragma once
// Image: the engine's drawable image, reference counted, holding the resource bytes and
// reporting to an observer. BitmapImage (decoded rasters) and GeneratedImage (gradients at
// their container's size) derive from it.

#include "core/graphics/Color.h"
#include "core/graphics/geometry/IntSize.h"
#include "core/platform/text/String.h"
#include "graphics/GraphicsTypes.h"
#include "graphics/geometry/FloatRect.h"
#include "platform/SharedBuffer.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"

#include <cstdint>

struct SDL_Surface;

namespace Tessaron {

class GraphicsContext;
class ImageObserver;
class TransformationMatrix;

class Image : public RefCounted<Image>, public Zarn::FastAllocBase {
public:
    // How border images fill a side: stretch one slice, or repeat it (round repeats too).
    enum TileRule : int32_t { StretchTile = 0, RoundTile = 1, RepeatTile = 2 };

    explicit Image(ImageObserver* = nullptr);
    virtual ~Image();

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    virtual bool isBitmapImage() const { return false; }
    virtual bool hasSingleSecurityOrigin() const { return false; }
    virtual void setContainerSize(const IntSize&) {}
    virtual bool usesContainerSize() const { return false; }
    virtual bool hasRelativeWidth() const { return false; }
    virtual bool hasRelativeHeight() const { return false; }
    virtual IntSize size() const = 0;
    virtual bool dataChanged(bool /*allDataReceived*/) { return false; }
    virtual String filenameExtension() const { return String(); }
    virtual void destroyDecodedData(bool destroyAll = true) = 0;
    virtual unsigned decodedSize() const = 0;
    virtual void startAnimation(bool /*catchUpIfNecessary*/ = true) {}
    virtual void stopAnimation() {}
    virtual void resetAnimation() {}
    virtual SDL_Surface* nativeImageForCurrentFrame() { return nullptr; }
    virtual void draw(GraphicsContext*, const FloatRect& destination, const FloatRect& source,
                      CompositeOperator) = 0;
    virtual bool mayFillWithSolidColor() { return false; }
    virtual Color solidColor() const { return Color(); }
    // Repeats the tile (a rectangle of the frame) from phase (the top-left corner of one tile)
    // over the destination.
    virtual void drawPattern(GraphicsContext*, const FloatRect& tile,
                             const TransformationMatrix& patternTransform, const FloatPoint& phase,
                             CompositeOperator, const FloatRect& destination);

    // Takes the buffer; an absent or empty one answers true without a data change.
    bool setData(PassRefPtr<SharedBuffer> data, bool allDataReceived);
    SharedBuffer* data() const { return m_data.get(); }
    ImageObserver* imageObserver() const { return m_observer; }

    static bool supportsType(const String& mimeType);
    // One shared image without data or observer, never freed.
    static Image* nullImage();

    // A built-in image, read from the resource directory as <name>.png; an image without a
    // size when the file is missing.
    static PassRefPtr<Image> loadPlatformResource(const char* name);
    // Tests only: where built-in images are read from (a path ending in '/'); null restores
    // the installed directory.
    static void setResourceDirectoryForTesting(const char* directory);

    // Background tiling: tiles of scaledTileSize, the image point sourcePoint at the
    // destination's top-left corner.
    void drawTiled(GraphicsContext*, const FloatRect& destination, const FloatPoint& sourcePoint,
                   const FloatSize& scaledTileSize, CompositeOperator);
    // Border-image tiling of one slice.
    void drawTiled(GraphicsContext*, const FloatRect& destination, const FloatRect& source,
                   TileRule horizontalRule, TileRule verticalRule, CompositeOperator);

protected:
    static void fillWithSolidColor(GraphicsContext*, const FloatRect&, const Color&,
                                   CompositeOperator);

private:
    RefPtr<SharedBuffer> m_data;
    ImageObserver* m_observer;
};

} // namespace Tessaron
