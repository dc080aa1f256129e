#pragma once
// GIFImageDecoder: GIF 87a and 89a, still and animated. The stream reader turns the bytes into
// rows of colour indices; this decoder turns them into premultiplied pixels and composes each
// frame onto what the previous one left behind, so that every frame buffer is a whole picture
// the animation can show as it is.

#include "graphics/image-decoders/ImageDecoder.h"
#include "zarn/OwnPtr.h"

#include <cstddef>
#include <cstdint>

class GIFImageReader;

namespace Tessaron {

class GIFImageDecoder : public ImageDecoder {
public:
    // What a pass over the data is for.
    enum GIFQuery { GIFFullQuery = 0, GIFSizeQuery = 1, GIFFrameCountQuery = 2 };

    GIFImageDecoder();
    ~GIFImageDecoder() override;

    String filenameExtension() const override { return "gif"; }
    void setData(SharedBuffer* data, bool allDataReceived) override;
    // Runs a size-only pass when the size is not known yet.
    bool isSizeAvailable() override;
    // Frames whose descriptor has arrived, complete or not; after a fault, those started up
    // to it.
    size_t frameCount() override;
    // From the looping extension: 0 loops forever, n > 0 plays n times; a GIF without one
    // plays once.
    int repetitionCount() const override;
    // The frame composed onto the frames before it, decoded as far as the data allows.
    RGBA32Buffer* frameBufferAtIndex(size_t index) override;

    // Called back by the reader. The logical screen is only checked when it is read: the first
    // frame's descriptor may still replace it, and a size once reported is what the image is
    // laid out at. The size becomes available when the first descriptor (or the end of a stream
    // without frames) has settled it.
    [[nodiscard]] bool screenSizeRead(unsigned width, unsigned height);
    [[nodiscard]] bool sizeNowAvailable(unsigned width, unsigned height);
    void decodingHalted(unsigned bytesLeft);
    // False when the frame's pixels cannot be allocated; the reader then stops.
    [[nodiscard]] bool haveDecodedRow(unsigned frameIndex, const unsigned char* rowBuffer,
                                      const unsigned char* rowEnd, unsigned rowNumber,
                                      unsigned repeatCount, bool writeTransparentPixels);
    void frameComplete(unsigned frameIndex, unsigned frameDuration,
                       RGBA32Buffer::FrameDisposalMethod);
    void gifComplete();

private:
    void decode(GIFQuery, unsigned haltAtFrame);
    void frameDecodingFailed();
    void updateRepetitionCount(const GIFImageReader&);
    [[nodiscard]] bool initFrameBuffer(unsigned frameIndex);
    void prepareColorTable(unsigned frameIndex);
    void ensureFrameCached(unsigned frameIndex);

    // The reader that decodes frames; it lives while there is more to decode.
    OwnPtr<GIFImageReader> m_reader;
    // Where the next pass starts in the data.
    size_t m_readOffset = 0;
    // A reader that only counts frames, fed each byte once.
    OwnPtr<GIFImageReader> m_frameCountReader;
    size_t m_frameCountOffset = 0;
    // Once decoding frames met a fault the counting reader skips (in pixel data), the frames
    // started up to it: the counting reader may have read past it.
    size_t m_framesBeforeFault = SIZE_MAX;
    int m_repetitionCount = cAnimationLoopOnce;
    // The bytes the current pass was given, to turn "bytes left" into an offset.
    size_t m_passEnd = 0;
    // The logical screen, until the size is settled; with all the data received and no frame
    // in it, nothing can replace it any more.
    unsigned m_screenWidth = 0;
    unsigned m_screenHeight = 0;
    bool m_screenRead = false;
    bool m_allDataReceived = false;

    // What the frame being decoded holds outside its rectangle, which its rows do not touch:
    // only opaque pixels, some that are not, or not known without a scan.
    enum class OutsideFrame { Opaque, NotOpaque, Unknown };
    OutsideFrame m_outsideFrame = OutsideFrame::Unknown;

    // Colour index -> premultiplied pixel for the frame being decoded; 0 is transparent (an
    // opaque colour never is 0, its alpha being 0xFF).
    uint32_t m_colorTable[256];
    unsigned m_colorTableFrame = UINT32_MAX;
    bool m_colorTableHasTransparency = true;
};

} // namespace Tessaron
