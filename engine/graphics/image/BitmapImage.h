#pragma once
// BitmapImage: a decoded raster image. It owns the ImageSource, caches one SDL surface per frame
// (over the decoder's pixels) with the frame's metadata, tells its observer how many decoded
// bytes it holds, and runs animations on a timer with catch-up after stalls.

#include "graphics/image-decoders/ImageDecoder.h"
#include "graphics/image/Image.h"
#include "graphics/image/ImageSource.h"
#include "platform/Timer.h"
#include "zarn/Vector.h"

#include <cstdint>
#include <memory>

namespace Tessaron {

struct FrameData {
    // Frees the surface (and forgets the metadata when asked); answers whether there was one.
    bool clear(bool clearMetadata);

    SDL_Surface* m_frame = nullptr;
    bool m_haveMetadata = false;
    bool m_isComplete = false;
    float m_duration = 0;
    bool m_hasAlpha = false;
};

class BitmapImage final : public Image {
public:
    static PassRefPtr<BitmapImage> create(ImageObserver* observer = nullptr) {
        return adoptRef(new BitmapImage(observer));
    }
    // An image over a ready surface, which it shares by SDL's reference count.
    static PassRefPtr<BitmapImage> create(SDL_Surface* surface, ImageObserver* observer = nullptr) {
        return adoptRef(new BitmapImage(surface, observer));
    }
    ~BitmapImage() override;

    bool isBitmapImage() const override { return true; }
    IntSize size() const override;
    bool dataChanged(bool allDataReceived) override;
    String filenameExtension() const override { return m_source.filenameExtension(); }
    void destroyDecodedData(bool destroyAll = true) override;
    unsigned decodedSize() const override;
    void startAnimation(bool catchUpIfNecessary = true) override;
    void stopAnimation() override;
    void resetAnimation() override;
    SDL_Surface* nativeImageForCurrentFrame() override { return frameAtIndex(m_currentFrame); }
    void draw(GraphicsContext*, const FloatRect& destination, const FloatRect& source,
              CompositeOperator) override;
    bool mayFillWithSolidColor() override;
    Color solidColor() const override { return m_solidColor; }

    bool isSizeAvailable() const;
    IntSize currentFrameSize() const;
    size_t frameCount();
    size_t currentFrame() const { return m_currentFrame; }
    bool animationFinished() const { return m_animationFinished; }
    // Whether a step is scheduled.
    bool isAnimationScheduled() const { return m_frameTimer != nullptr; }

    SDL_Surface* frameAtIndex(size_t);
    bool frameIsCompleteAtIndex(size_t);
    float frameDurationAtIndex(size_t);
    bool frameHasAlphaAtIndex(size_t);

    // The timer's target: one step without skipping.
    void advanceAnimation(Timer<BitmapImage>*);

private:
    explicit BitmapImage(ImageObserver*);
    BitmapImage(SDL_Surface*, ImageObserver*);

    int repetitionCount(bool imageKnownToBeComplete);
    bool shouldAnimate();
    void cacheFrame(size_t index);
    // The frame's record with its metadata read; null at or past the frame count.
    const FrameData* frameMetadataAtIndex(size_t index);
    void destroyDecodedDataIfNecessary(bool destroyAll);
    void destroyMetadataAndNotify(size_t framesCleared);
    bool internalAdvanceAnimation(bool skippingFrames);
    void noteDecodedSizeChange(int64_t delta);
    // Four bytes a pixel, in 64 bits.
    static uint64_t frameBytes(const IntSize&);
    // A frame's showing time as the animation uses it: never 0, negative or NaN.
    float animationDurationAtIndex(size_t);

    void initPlatformData() {}
    void invalidatePlatformData() {}
    void checkForSolidColor();

    mutable ImageSource m_source;
    mutable IntSize m_size;
    size_t m_currentFrame = 0;
    Zarn::Vector<FrameData> m_frames;
    std::unique_ptr<Timer<BitmapImage>> m_frameTimer;
    int m_repetitionCount = cAnimationNone;
    enum RepetitionCountStatus { Unknown, Uncertain, Certain };
    RepetitionCountStatus m_repetitionCountStatus = Unknown;
    int m_repetitionsComplete = 0;
    double m_desiredFrameStartTime = 0;
    Color m_solidColor;
    bool m_isSolidColor = false;
    bool m_checkedForSolidColor = false;
    bool m_animationFinished = false;
    bool m_allDataReceived = false;
    mutable bool m_haveSize = false;
    mutable bool m_sizeAvailable = false;
    bool m_hasUniformFrameSize = true;
    // 64 bits: frames of a large animation can pass 4 GiB together.
    uint64_t m_decodedSize = 0;
    bool m_haveFrameCount = false;
    size_t m_frameCount = 0;
};

// A new frame-format surface holding a copy of the surface's pixels with every channel (alpha
// and the premultiplied colours alike) scaled by opacity / 256; null when the copy cannot be
// made. The caller frees it with SDL_FreeSurface.
SDL_Surface* applyTransparency(SDL_Surface*, uint8_t opacity);

// The bytes of the built-in image file of that name; empty when it cannot be read.
Zarn::Vector<char> loadResourceIntoArray(const char* name);

} // namespace Tessaron
