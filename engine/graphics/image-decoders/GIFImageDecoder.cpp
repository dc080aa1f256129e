#include "graphics/image-decoders/GIFImageDecoder.h"

#include "graphics/image-decoders/GIFImageReader.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Tessaron {

GIFImageDecoder::GIFImageDecoder() : m_reader(new GIFImageReader(this)) {}

GIFImageDecoder::~GIFImageDecoder() = default;

void GIFImageDecoder::setData(SharedBuffer* data, bool allDataReceived) {
    if (m_failed)
        return;
    ImageDecoder::setData(data, allDataReceived);
    m_allDataReceived = allDataReceived;

    // Counting frames skips the pixel data, so it runs over every arrival: the frame count
    // and the looping extension are then current whoever asks.
    if (!m_frameCountReader)
        m_frameCountReader.set(new GIFImageReader);
    size_t size = dataSize();
    if (size <= m_frameCountOffset)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(dataBytes());
    // The counting reader has no client: it never halts, so it takes every byte it is given.
    // Its faults are the stream's: once the size is known the size pass stops reading, and a
    // fault the frames asked for so far do not reach would otherwise pass unseen when the bytes
    // come in pieces, though a whole file fails on it.
    bool readAll = m_frameCountReader->read(bytes + m_frameCountOffset, size - m_frameCountOffset,
                                            GIFFrameCountQuery, UINT_MAX);
    // Only this reader has read every byte given: the frame reader lags behind, and a count it
    // reads may be one that a later count here has already replaced. A count read before a
    // fault stands, so that the answer does not depend on where the bytes were cut.
    updateRepetitionCount(*m_frameCountReader);
    if (!readAll) {
        setFailed();
        return;
    }
    m_frameCountOffset = size;
}

bool GIFImageDecoder::isSizeAvailable() {
    if (!m_failed && !sizeAvailableFlag())
        decode(GIFSizeQuery, 0);
    return ImageDecoder::isSizeAvailable();
}

size_t GIFImageDecoder::frameCount() {
    size_t started =
        m_frameCountReader ? static_cast<size_t>(m_frameCountReader->framesStarted) : 0;
    started = std::min(started, m_framesBeforeFault);
    // Frames past a fault were never decoded: nothing is lost with them.
    if (m_frameBufferCache.size() > started)
        m_frameBufferCache.shrink(started);
    else if (m_frameBufferCache.size() < started)
        m_frameBufferCache.grow(started);
    return m_frameBufferCache.size();
}

int GIFImageDecoder::repetitionCount() const {
    return m_repetitionCount;
}

RGBA32Buffer* GIFImageDecoder::frameBufferAtIndex(size_t index) {
    if (index >= frameCount())
        return nullptr;
    // Frames are composed in order, so this decodes every frame up to the one asked for.
    // (The count fits an int, so index + 1 fits too.)
    if (m_frameBufferCache[index].status() != RGBA32Buffer::FrameComplete) {
        decode(GIFFullQuery, static_cast<unsigned>(index + 1));
        // A fault before this frame leaves it uncounted.
        if (index >= frameCount())
            return nullptr;
    }
    return &m_frameBufferCache[index];
}

void GIFImageDecoder::decode(GIFQuery query, unsigned haltAtFrame) {
    if (m_failed || !m_reader)
        return;
    size_t size = dataSize();
    if (size < m_readOffset)
        return;
    m_passEnd = size;
    const auto* bytes = reinterpret_cast<const unsigned char*>(dataBytes());
    if (!m_reader->read(bytes + m_readOffset, size - m_readOffset, query, haltAtFrame))
        setFailed();
    if (m_failed)
        frameDecodingFailed();
    // A stream cut short before its first frame keeps the screen it declared.
    if (!m_failed && !sizeAvailableFlag() && m_screenRead && m_allDataReceived)
        (void)setSize(m_screenWidth, m_screenHeight); // a refused size fails the decoder
    // The reader and its tables are kept only while there is more to decode.
    if (m_failed || m_reader->state == GIFImageReader::Done)
        m_reader.clear();
}

void GIFImageDecoder::frameDecodingFailed() {
    // The count is what was read up to the fault, however the bytes came: a file fed whole had
    // its frames counted past a fault in pixel data, which only decoding meets.
    m_framesBeforeFault = std::min<size_t>(
        m_framesBeforeFault, static_cast<size_t>(std::max(m_reader->framesStarted, 0)));
}

void GIFImageDecoder::updateRepetitionCount(const GIFImageReader& reader) {
    if (reader.loopCount != GIFImageReader::cLoopCountNotSeen)
        m_repetitionCount = reader.loopCount;
}

bool GIFImageDecoder::screenSizeRead(unsigned width, unsigned height) {
    // A screen too large fails here, as it would once it became the size.
    if (!isAcceptableSize(width, height)) {
        setFailed();
        return false;
    }
    m_screenWidth = width;
    m_screenHeight = height;
    m_screenRead = true;
    return true;
}

bool GIFImageDecoder::sizeNowAvailable(unsigned width, unsigned height) {
    return setSize(width, height);
}

void GIFImageDecoder::decodingHalted(unsigned bytesLeft) {
    size_t given = m_passEnd - m_readOffset;
    m_readOffset = m_passEnd - std::min<size_t>(bytesLeft, given);
}

void GIFImageDecoder::ensureFrameCached(unsigned frameIndex) {
    if (frameIndex >= m_frameBufferCache.size())
        m_frameBufferCache.grow(static_cast<size_t>(frameIndex) + 1);
}

// The frame's rectangle, clipped to the image: frames may reach past the screen.
static IntRect clippedFrameRect(const GIFFrameReader& frame, const IntSize& image) {
    auto clip = [](unsigned offset, unsigned length, int limit) {
        unsigned start = std::min(offset, static_cast<unsigned>(limit));
        unsigned end = std::min(offset + length, static_cast<unsigned>(limit));
        return std::pair<int, int>(static_cast<int>(start), static_cast<int>(end - start));
    };
    auto [x, width] = clip(frame.xOffset, frame.width, image.width());
    auto [y, height] = clip(frame.yOffset, frame.height, image.height());
    return IntRect(x, y, width, height);
}

bool GIFImageDecoder::initFrameBuffer(unsigned frameIndex) {
    const GIFFrameReader* frame = m_reader->frameReader;
    RGBA32Buffer& buffer = m_frameBufferCache[frameIndex];
    const IntSize imageSize = size();

    // The frame draws onto what the frames before it leave: the last frame that is not
    // undone afterwards, with its own area cleared when it asks for the background.
    const RGBA32Buffer* base = nullptr;
    for (unsigned j = frameIndex; j-- > 0;) {
        if (m_frameBufferCache[j].disposalMethod() != RGBA32Buffer::DisposeOverwritePrevious) {
            base = &m_frameBufferCache[j];
            break;
        }
    }
    const IntRect rect = frame ? clippedFrameRect(*frame, imageSize) : IntRect();
    if (!base || !base->pixels()) {
        if (!buffer.setSize(imageSize.width(), imageSize.height()))
            return false;
        // Transparent black wherever the frame does not reach, if anywhere.
        const bool reachesEverywhere = static_cast<int64_t>(rect.width()) * rect.height() ==
                                       static_cast<int64_t>(imageSize.width()) * imageSize.height();
        m_outsideFrame = reachesEverywhere ? OutsideFrame::Opaque : OutsideFrame::NotOpaque;
    } else {
        if (!buffer.copyBitmapData(*base))
            return false;
        // A complete base frame without alpha is opaque throughout.
        m_outsideFrame = base->status() == RGBA32Buffer::FrameComplete && !base->hasAlpha()
                             ? OutsideFrame::Opaque
                             : OutsideFrame::Unknown;
        if (base->disposalMethod() == RGBA32Buffer::DisposeOverwriteBgcolor) {
            const IntRect& cleared = base->rect();
            for (int y = cleared.y(); y < cleared.y() + cleared.height(); ++y)
                std::memset(buffer.pixelAt(cleared.x(), y), 0,
                            static_cast<size_t>(cleared.width()) * sizeof(RGBA32Buffer::PixelData));
            if (!cleared.isEmpty())
                m_outsideFrame = OutsideFrame::Unknown;
        }
    }
    buffer.setRect(rect);
    buffer.setStatus(RGBA32Buffer::FramePartial);
    buffer.setHasAlpha(true);
    return true;
}

void GIFImageDecoder::prepareColorTable(unsigned frameIndex) {
    const GIFFrameReader& frame = *m_reader->frameReader;
    const unsigned char* map = m_reader->globalColormap;
    int mapSize = m_reader->globalColormapSize;
    if (frame.hasFlag(GIFFrameReader::cLocalColormap)) {
        map = frame.localColormap;
        mapSize = frame.localColormapSize;
    }
    // Indices past the map, like every index of a frame without any map, are transparent.
    int entries = map ? std::min(mapSize, cMaxColormapSize) : 0;
    for (int i = 0; i < entries; ++i, map += 3)
        m_colorTable[i] = 0xFF000000u | map[0] << 16 | map[1] << 8 | map[2];
    std::fill(m_colorTable + entries, m_colorTable + cMaxColormapSize, 0u);
    m_colorTableHasTransparency = entries < cMaxColormapSize;
    if (frame.hasFlag(GIFFrameReader::cTransparent)) {
        m_colorTable[frame.transparentIndex & 0xFF] = 0;
        m_colorTableHasTransparency = true;
    }
    m_colorTableFrame = frameIndex;
}

bool GIFImageDecoder::haveDecodedRow(unsigned frameIndex, const unsigned char* rowBuffer,
                                     const unsigned char* rowEnd, unsigned rowNumber,
                                     unsigned repeatCount, bool writeTransparentPixels) {
    ensureFrameCached(frameIndex);
    RGBA32Buffer& buffer = m_frameBufferCache[frameIndex];
    if (buffer.status() == RGBA32Buffer::FrameEmpty && !initFrameBuffer(frameIndex))
        return false;
    if (m_colorTableFrame != frameIndex)
        prepareColorTable(frameIndex);

    const GIFFrameReader& frame = *m_reader->frameReader;
    const unsigned imageWidth = static_cast<unsigned>(size().width());
    const unsigned imageHeight = static_cast<unsigned>(size().height());
    const unsigned y = frame.yOffset + rowNumber;
    if (y >= imageHeight || frame.xOffset >= imageWidth)
        return true;
    const unsigned width =
        std::min(static_cast<unsigned>(rowEnd - rowBuffer), imageWidth - frame.xOffset);

    RGBA32Buffer::PixelData* destination =
        buffer.pixelAt(static_cast<int>(frame.xOffset), static_cast<int>(y));
    const uint32_t* table = m_colorTable;
    // A table without transparent entries overwrites every pixel of the row either way.
    // Unrolled: a step is a load, a table lookup and a store, to which the loop's own count
    // and test would otherwise add as much again.
    if (writeTransparentPixels || !m_colorTableHasTransparency) {
#pragma GCC unroll 4
        for (unsigned x = 0; x < width; ++x)
            destination[x] = table[rowBuffer[x]];
    } else {
        // Transparent pixels show what the frames before left there. Every pixel is stored,
        // the old one kept by a mask: a branch would follow the picture's transparency, which
        // no predictor does well.
#pragma GCC unroll 4
        for (unsigned x = 0; x < width; ++x) {
            const uint32_t pixel = table[rowBuffer[x]];
            const uint32_t keep = pixel ? 0 : 0xFFFFFFFFu;
            destination[x] = pixel | (destination[x] & keep);
        }
    }

    // Interlaced first frames fill the rows later passes will bring with this one.
    unsigned lastRow = std::min(y + repeatCount, imageHeight);
    for (unsigned copy = y + 1; copy < lastRow; ++copy)
        std::memcpy(buffer.pixelAt(static_cast<int>(frame.xOffset), static_cast<int>(copy)),
                    destination, width * sizeof(RGBA32Buffer::PixelData));
    return true;
}

static bool hasNonOpaquePixel(const RGBA32Buffer& buffer) {
    const RGBA32Buffer::PixelData* pixels = buffer.pixels();
    size_t count = static_cast<size_t>(buffer.width()) * static_cast<size_t>(buffer.height());
    // Blocks keep the inner loop free of branches; the scan stops at the first block holding a
    // non-opaque pixel, so a large frame whose last rows never came is not read to its end.
    constexpr size_t blockSize = 4096;
    for (size_t start = 0; start < count; start += blockSize) {
        size_t end = std::min(count, start + blockSize);
        uint32_t alpha = 0xFF000000u;
        for (size_t i = start; i < end; ++i)
            alpha &= pixels[i];
        if (alpha != 0xFF000000u)
            return true;
    }
    return false;
}

// The same inside a rectangle of the buffer, a row at a time.
static bool hasNonOpaquePixelIn(const RGBA32Buffer& buffer, const IntRect& rect) {
    for (int y = rect.y(); y < rect.bottom(); ++y) {
        const RGBA32Buffer::PixelData* row =
            buffer.pixels() + static_cast<size_t>(y) * static_cast<size_t>(buffer.width());
        uint32_t alpha = 0xFF000000u;
        for (int x = rect.x(); x < rect.right(); ++x)
            alpha &= row[x];
        if (alpha != 0xFF000000u)
            return true;
    }
    return false;
}

void GIFImageDecoder::frameComplete(unsigned frameIndex, unsigned frameDuration,
                                    RGBA32Buffer::FrameDisposalMethod disposalMethod) {
    ensureFrameCached(frameIndex);
    RGBA32Buffer& buffer = m_frameBufferCache[frameIndex];
    // A frame without rows still shows the picture the frames before it left.
    if (buffer.status() == RGBA32Buffer::FrameEmpty && !initFrameBuffer(frameIndex)) {
        setFailed();
        return;
    }
    buffer.setStatus(RGBA32Buffer::FrameComplete);
    buffer.setDuration(frameDuration);
    // Methods 5 to 7 have no meaning yet: the frame simply stays, as with none given.
    if (disposalMethod < RGBA32Buffer::DisposeNotSpecified ||
        disposalMethod > RGBA32Buffer::DisposeOverwritePrevious)
        disposalMethod = RGBA32Buffer::DisposeNotSpecified;
    buffer.setDisposalMethod(disposalMethod);

    // A frame of opaque colours that wrote every pixel of the image has no alpha; otherwise
    // the pixels tell.
    const GIFFrameReader* frame = m_reader->frameReader;
    bool coversImageOpaquely = frame && m_colorTableFrame == frameIndex &&
                               !m_colorTableHasTransparency && !frame->rowsRemaining &&
                               buffer.rect() == IntRect(IntPoint(), size());
    // Rows write only inside the frame's rectangle, so what lies outside is as the frame
    // started: when that is known, only the rectangle is scanned.
    bool hasAlpha;
    if (coversImageOpaquely)
        hasAlpha = false;
    else if (m_outsideFrame == OutsideFrame::Opaque)
        hasAlpha = hasNonOpaquePixelIn(buffer, buffer.rect());
    else if (m_outsideFrame == OutsideFrame::NotOpaque)
        hasAlpha = true;
    else
        hasAlpha = hasNonOpaquePixel(buffer);
    buffer.setHasAlpha(hasAlpha);
}

void GIFImageDecoder::gifComplete() {
    // The reader is let go once its pass returns (decode); nothing else is left to do.
}

} // namespace Tessaron
