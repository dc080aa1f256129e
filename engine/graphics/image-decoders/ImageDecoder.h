#pragma once
// The pieces every image decoder shares: RGBA32Buffer, one decoded frame of premultiplied
// 0xAARRGGBB pixels that SDL can draw without a copy, and ImageDecoder, the incremental decoder
// that an ImageSource owns and asks again after every arrival of bytes.

#include "core/graphics/geometry/IntRect.h"
#include "core/graphics/geometry/IntSize.h"
#include "core/platform/text/String.h"
#include "platform/SharedBuffer.h"
#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

#include <cstddef>
#include <cstdint>

struct SDL_Surface;

namespace Tessaron {

class RGBA32Buffer {
public:
    enum FrameStatus : int32_t { FrameEmpty = 0, FramePartial = 1, FrameComplete = 2 };

    // What happens to the frame's area before the next frame shows.
    enum FrameDisposalMethod : int32_t {
        DisposeNotSpecified = 0,
        DisposeKeep = 1,
        DisposeOverwriteBgcolor = 2,
        DisposeOverwritePrevious = 3,
    };

    using PixelData = uint32_t;

    RGBA32Buffer() = default;
    ~RGBA32Buffer();

    // Moving hands the pixel memory over, so a frame cache that grows leaves the pixels that
    // SDL surfaces borrow where they are.
    RGBA32Buffer(RGBA32Buffer&&) noexcept;
    RGBA32Buffer& operator=(RGBA32Buffer&&) noexcept;

    // Copies the pixels and every other field. When the pixel copy cannot be allocated, this
    // buffer ends up without pixels, 0 x 0 and empty (a frame nobody draws).
    RGBA32Buffer& operator=(const RGBA32Buffer&);
    RGBA32Buffer(const RGBA32Buffer&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool hasAlpha() const { return m_hasAlpha; }
    void setHasAlpha(bool alpha) { m_hasAlpha = alpha; }
    FrameStatus status() const { return m_status; }
    void setStatus(FrameStatus status) { m_status = status; }

    const IntRect& rect() const { return m_rect; }
    void setRect(const IntRect& rect) { m_rect = rect; }
    unsigned duration() const { return m_duration; }
    void setDuration(unsigned milliseconds) { m_duration = milliseconds; }
    FrameDisposalMethod disposalMethod() const { return m_disposalMethod; }
    void setDisposalMethod(FrameDisposalMethod method) { m_disposalMethod = method; }

    // Makes the pixel array width x height, all transparent black. False (and no pixels) when
    // a side is negative or the memory cannot be had: sizes come from files, and a small file
    // may ask for gigabytes.
    [[nodiscard]] bool setSize(int width, int height);
    // Every pixel transparent black; the frame may then hold alpha.
    void zeroFill();
    // Frees the pixels and empties the frame; the other fields stay.
    void clear();
    // Copies the pixels, width, height and alpha flag of other. False when the copy cannot be
    // allocated; this buffer then has no pixels and is 0 x 0.
    [[nodiscard]] bool copyBitmapData(const RGBA32Buffer& other);

    // A new 32-bit surface over this buffer's own pixels (no copy), or null when there are no
    // pixels or a row is too long for SDL's 16-bit pitch. Free it with SDL_FreeSurface before
    // the pixels are freed or resized.
    SDL_Surface* asNewNativeImage() const;

    PixelData* pixels() { return m_pixels; }
    const PixelData* pixels() const { return m_pixels; }
    PixelData* pixelAt(int x, int y) {
        return m_pixels + static_cast<size_t>(y) * static_cast<size_t>(m_width) + x;
    }

    // The stored form of a colour: premultiplied with r * a / 255 rounded down, one integer
    // formula for every channel, so that equal inputs give equal pixels on every host.
    static PixelData premultipliedPixel(unsigned r, unsigned g, unsigned b, unsigned a) {
        if (!a)
            return 0;
        if (a == 255)
            return 0xFF000000u | r << 16 | g << 8 | b;
        return a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
    }

    void storePixel(int x, int y, unsigned r, unsigned g, unsigned b, unsigned a) {
        *pixelAt(x, y) = premultipliedPixel(r, g, b, a);
    }

private:
    void freePixels();

    PixelData* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_hasAlpha = false;
    IntRect m_rect;
    FrameStatus m_status = FrameEmpty;
    unsigned m_duration = 0;
    FrameDisposalMethod m_disposalMethod = DisposeNotSpecified;
};

// Repetition counts a decoder reports: no animation, play once, loop forever (n > 0 plays n
// times in all).
inline constexpr int cAnimationNone = -2;
inline constexpr int cAnimationLoopOnce = -1;
inline constexpr int cAnimationLoopInfinite = 0;

class ImageDecoder : public Zarn::FastAllocBase, public Noncopyable {
public:
    // The largest width x height any decoder accepts: 2^29 - 1 pixels keeps the pixel bytes of
    // a frame below 2 GiB.
    static constexpr uint64_t cMaxPixels = 0x1FFFFFFF;

    ImageDecoder() = default;
    virtual ~ImageDecoder() = default;

    // "png", "jpg", "bmp", "ico" or "xbm".
    virtual String filenameExtension() const = 0;

    // Keeps a reference to the buffer; later passes read its bytes.
    virtual void setData(SharedBuffer* data, bool allDataReceived) { m_data = data; }

    virtual bool isSizeAvailable() { return !m_failed && m_sizeAvailable; }
    virtual IntSize size() const { return m_size; }

    // Accepts width x height up to cMaxPixels (the product taken in 64 bits) and makes the size
    // available; beyond that the decoder fails. A side that does not fit an int fails too, as
    // a zero side would otherwise let any other side through.
    [[nodiscard]] virtual bool setSize(unsigned width, unsigned height) {
        if (!isAcceptableSize(width, height)) {
            m_failed = true;
            return false;
        }
        m_size = IntSize(static_cast<int>(width), static_cast<int>(height));
        m_sizeAvailable = true;
        return true;
    }

    virtual size_t frameCount() { return 1; }
    virtual int repetitionCount() const { return cAnimationNone; }

    // The frame at the index, decoded as far as the data allows; null when there is none.
    virtual RGBA32Buffer* frameBufferAtIndex(size_t index) = 0;

    virtual bool supportsAlpha() const { return true; }

    // Decoders of this system keep every frame they made.
    virtual void clearFrameBufferCache(size_t clearBeforeFrame) {}

    bool failed() const { return m_failed; }
    void setFailed() { m_failed = true; }

protected:
    // The bytes received so far; a buffer without bytes of its own (a purgeable block) gives
    // none.
    const char* dataBytes() const { return m_data ? m_data->data() : nullptr; }
    size_t dataSize() const { return dataBytes() ? m_data->size() : 0; }
    bool sizeAvailableFlag() const { return m_sizeAvailable; }
    // What setSize accepts.
    static bool isAcceptableSize(unsigned width, unsigned height) {
        uint64_t pixels = static_cast<uint64_t>(width) * height;
        return pixels <= cMaxPixels && width <= INT32_MAX && height <= INT32_MAX;
    }

    RefPtr<SharedBuffer> m_data;
    Zarn::Vector<RGBA32Buffer> m_frameBufferCache;
    bool m_failed = false;

private:
    IntSize m_size;
    bool m_sizeAvailable = false;
};

} // namespace Tessaron
