#include "graphics/image-decoders/ImageDecoder.h"

#include <SDL_video.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace Tessaron {

// Frames of at least this size are mappings of their own, new for every image (the allocator
// maps blocks this large separately whatever its tuning). Faulting such a frame in 4 KB page by
// page cost as much as decoding the image (each fault is a trap, a costly one in a virtual
// machine), so the kernel is asked to back it with 2 MB pages where it can.
static constexpr size_t cHugePageFrameBytes = size_t(32) << 20;
static constexpr uintptr_t cHugePageSize = uintptr_t(2) << 20;

// Pixel memory comes from calloc rather than fastMalloc: its size is read from a file, so
// running out must fail the decode instead of stopping the process, and large blocks come
// back already zeroed (and untouched) from the system.
static RGBA32Buffer::PixelData* allocatePixels(size_t count) {
    size_t bytes = (count ? count : 1) * sizeof(RGBA32Buffer::PixelData);
    void* pixels = std::calloc(count ? count : 1, sizeof(RGBA32Buffer::PixelData));
    if (pixels && bytes >= cHugePageFrameBytes) {
        // Only whole 2 MB pages inside the block; a refusal (no such pages here) changes nothing.
        uintptr_t start =
            (reinterpret_cast<uintptr_t>(pixels) + cHugePageSize - 1) & ~(cHugePageSize - 1);
        uintptr_t end = (reinterpret_cast<uintptr_t>(pixels) + bytes) & ~(cHugePageSize - 1);
        if (end > start)
            madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
    return static_cast<RGBA32Buffer::PixelData*>(pixels);
}

RGBA32Buffer::~RGBA32Buffer() {
    freePixels();
}

RGBA32Buffer::RGBA32Buffer(RGBA32Buffer&& other) noexcept
    : m_pixels(std::exchange(other.m_pixels, nullptr)), m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0)), m_hasAlpha(other.m_hasAlpha),
      m_rect(other.m_rect), m_status(other.m_status), m_duration(other.m_duration),
      m_disposalMethod(other.m_disposalMethod) {
    other.m_status = FrameEmpty;
}

RGBA32Buffer& RGBA32Buffer::operator=(RGBA32Buffer&& other) noexcept {
    if (this == &other)
        return *this;
    freePixels();
    m_pixels = std::exchange(other.m_pixels, nullptr);
    m_width = std::exchange(other.m_width, 0);
    m_height = std::exchange(other.m_height, 0);
    m_hasAlpha = other.m_hasAlpha;
    m_rect = other.m_rect;
    m_status = std::exchange(other.m_status, FrameEmpty);
    m_duration = other.m_duration;
    m_disposalMethod = other.m_disposalMethod;
    return *this;
}

RGBA32Buffer& RGBA32Buffer::operator=(const RGBA32Buffer& other) {
    if (this == &other)
        return *this;
    if (!copyBitmapData(other)) {
        m_status = FrameEmpty;
        return *this;
    }
    m_rect = other.m_rect;
    m_status = other.m_status;
    m_duration = other.m_duration;
    m_disposalMethod = other.m_disposalMethod;
    return *this;
}

void RGBA32Buffer::freePixels() {
    std::free(m_pixels);
    m_pixels = nullptr;
}

bool RGBA32Buffer::setSize(int width, int height) {
    freePixels();
    m_width = 0;
    m_height = 0;
    if (width < 0 || height < 0)
        return false;
    // Both sides fit an int, so the product fits size_t on every host we build for; the
    // allocator refuses byte counts it cannot serve.
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    m_pixels = allocatePixels(count);
    if (!m_pixels)
        return false;
    m_width = width;
    m_height = height;
    // calloc gave zeroed pixels; zeroFill would only touch every page of a large frame again.
    m_hasAlpha = true;
    return true;
}

void RGBA32Buffer::zeroFill() {
    if (m_pixels)
        std::memset(m_pixels, 0, static_cast<size_t>(m_width) * m_height * sizeof(PixelData));
    m_hasAlpha = true;
}

void RGBA32Buffer::clear() {
    freePixels();
    m_status = FrameEmpty;
}

bool RGBA32Buffer::copyBitmapData(const RGBA32Buffer& other) {
    if (this == &other)
        return true;
    freePixels();
    m_width = 0;
    m_height = 0;
    if (other.m_pixels) {
        size_t count = static_cast<size_t>(other.m_width) * other.m_height;
        m_pixels = static_cast<PixelData*>(std::malloc(count ? count * sizeof(PixelData) : 1));
        if (!m_pixels)
            return false;
        std::memcpy(m_pixels, other.m_pixels, count * sizeof(PixelData));
    }
    m_width = other.m_width;
    m_height = other.m_height;
    m_hasAlpha = other.m_hasAlpha;
    return true;
}

SDL_Surface* RGBA32Buffer::asNewNativeImage() const {
    // SDL 1.2 keeps the pitch in 16 bits: a longer row would wrap and make SDL read the
    // pixels at the wrong stride.
    constexpr int maxWidth = 0xFFFF / sizeof(PixelData);
    if (!m_pixels || m_width <= 0 || m_height <= 0 || m_width > maxWidth)
        return nullptr;
    return SDL_CreateRGBSurfaceFrom(m_pixels, m_width, m_height, 32,
                                    m_width * static_cast<int>(sizeof(PixelData)), 0x00FF0000,
                                    0x0000FF00, 0x000000FF, 0xFF000000);
}

} // namespace Tessaron
