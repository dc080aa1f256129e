#pragma once
// StyleImage: the image a fill layer, a list marker or a border image refers to. Counted (1 at
// creation); the last release runs the virtual destructor. Two style images are the same image
// when their data() results are equal, whatever objects carry them.

#include "core/graphics/geometry/IntSize.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class CSSValue;
class Image;
class RenderObject;

// The identity of an image: the resource or generator behind it.
using WrappedImagePtr = const void*;

class StyleImage : public RefCounted<StyleImage>, public Zarn::FastAllocBase {
public:
    virtual ~StyleImage() = default;

    virtual PassRefPtr<CSSValue> cssValue() = 0;
    virtual bool canRender(float /*multiplier*/) const { return true; }
    virtual bool isLoaded() const { return true; }
    virtual bool errorOccurred() const { return false; }
    virtual IntSize imageSize(const RenderObject*, float multiplier) const = 0;
    virtual bool imageHasRelativeWidth() const = 0;
    virtual bool imageHasRelativeHeight() const = 0;
    virtual bool usesImageContainerSize() const = 0;
    virtual void setImageContainerSize(const IntSize&) = 0;
    virtual void addClient(RenderObject*) = 0;
    virtual void removeClient(RenderObject*) = 0;
    virtual Image* image(RenderObject*, const IntSize&) const = 0;
    virtual WrappedImagePtr data() const = 0;
    virtual bool isCachedImage() const { return false; }
    virtual bool isGeneratedImage() const { return false; }

protected:
    StyleImage() = default;
};

// The same reference, or both present and the same image.
inline bool styleImagesEqual(const StyleImage* a, const StyleImage* b) {
    return a == b || (a && b && a->data() == b->data());
}

} // namespace Tessaron
