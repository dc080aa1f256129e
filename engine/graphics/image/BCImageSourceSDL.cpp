/*
 * Picks an image decoder from the first bytes of a resource and answers a bitmap image's questions
 * through it. Bytes enter by setData, which makes the decoder on the first call whose data matches
 * a signature and hands it the buffer in the same call. Frame queries then go to the decoder's
 * frame buffers; before that they get defaults such as an empty size or a null surface. Once
 * clear(true) has dropped the decoder, setData must succeed again before the queries have real
 * answers.
 */
#include "graphics/image/ImageSource.h"

#include "graphics/image-decoders/BMPImageDecoder.h"
#include "graphics/image-decoders/GIFImageDecoder.h"
#include "graphics/image-decoders/ICOImageDecoder.h"
#include "graphics/image-decoders/ImageDecoder.h"
#include "graphics/image-decoders/JPEGImageDecoder.h"
#include "graphics/image-decoders/PNGImageDecoder.h"
#include "graphics/image-decoders/XBMImageDecoder.h"
#include "platform/SharedBuffer.h"

#include <cstring>

namespace Tessaron {

// The length is passed in because the icon signatures contain zero bytes, where strlen would stop.
// The size test runs first so that memcmp stays within the data.
static bool startsWith(const char* data, size_t size, const char* signature, size_t length) {
    return size >= length && !std::memcmp(data, signature, length);
}

ImageFormat imageFormatForSignature(const char* data, size_t size) {
    // No decision on fewer than 4 bytes, whatever they are.
    if (!data || size < 4)
        return ImageFormat::Unknown;
    // The four bytes shared by the GIF87a and GIF89a headers.
    if (startsWith(data, size, "GIF8", 4))
        return ImageFormat::GIF;
    if (startsWith(data, size, "\x89PNG", 4))
        return ImageFormat::PNG;
    // Three bytes only, as the fourth depends on which segment the JPEG file starts with.
    if (startsWith(data, size, "\xFF\xD8\xFF", 3))
        return ImageFormat::JPEG;
    if (startsWith(data, size, "BM", 2))
        return ImageFormat::BMP;
    // Icons and cursors alike are read as icons.
    if (startsWith(data, size, "\x00\x00\x01\x00", 4) ||
        startsWith(data, size, "\x00\x00\x02\x00", 4))
        return ImageFormat::ICO;
    // With 4 to 7 bytes of this text the answer is still Unknown, so setData makes no decoder and
    // tries again on its next call.
    if (startsWith(data, size, "#define ", 8))
        return ImageFormat::XBM;
    return ImageFormat::Unknown;
}

ImageDecoder* createDecoder(const char* data, size_t size) {
    switch (imageFormatForSignature(data, size)) {
    case ImageFormat::PNG:
        return new PNGImageDecoder;
    case ImageFormat::GIF:
        return new GIFImageDecoder;
    case ImageFormat::BMP:
        return new BMPImageDecoder;
    case ImageFormat::JPEG:
        return new JPEGImageDecoder;
    case ImageFormat::ICO:
        // Callers that pass no size get the largest entry with the most colours.
        return new ICOImageDecoder(IntSize());
    case ImageFormat::XBM:
        return new XBMImageDecoder;
    case ImageFormat::Unknown:
        break;
    }
    return nullptr;
}

ImageDecoder* createDecoder(const Zarn::Vector<char>& data) {
    return createDecoder(data.data(), data.size());
}

// Dividing by 1000.0 keeps the fraction: 40 becomes 0.04 and is raised to 0.1, while 60 becomes
// 0.06 and is kept.
double frameDisplayDuration(unsigned milliseconds) {
    // The threshold is the single-precision 0.051, so 51 ms stands.
    double duration = milliseconds / 1000.0;
    if (duration < 0.051f)
        return 0.1;
    return duration;
}

ImageSource::ImageSource() = default;

ImageSource::~ImageSource() {
    clear(true);
}

void ImageSource::clear(bool destroyAll, size_t clearBeforeFrame, SharedBuffer* data,
                        bool allDataReceived) {
    if (!destroyAll) {
        // The decoder itself stays on this path, and data and allDataReceived are ignored.
        if (m_decoder)
            m_decoder->clearFrameBufferCache(clearBeforeFrame);
        return;
    }
    // This has to precede setData, which creates a decoder only when there is none and would
    // otherwise feed the old one.
    m_decoder.clear();
    if (data)
        setData(data, allDataReceived);
}

void ImageSource::setData(SharedBuffer* data, bool allDataReceived) {
    if (!m_decoder) {
        if (!data)
            return;
        // A purgeable block has no bytes to look at yet (data() is null).
        const char* bytes = data->data();
        m_decoder.set(createDecoder(bytes, bytes ? data->size() : 0));
        if (!m_decoder)
            return;
    }
    // The signature is looked at only while there is no decoder, so later calls come straight here
    // and the format stays fixed until clear(true).
    m_decoder->setData(data, allDataReceived);
}

String ImageSource::filenameExtension() const {
    return m_decoder ? m_decoder->filenameExtension() : String();
}

bool ImageSource::isSizeAvailable() {
    return m_decoder && m_decoder->isSizeAvailable();
}

IntSize ImageSource::size() const {
    return m_decoder ? m_decoder->size() : IntSize();
}

// Every frame reports the image size.
IntSize ImageSource::frameSizeAtIndex(size_t) const {
    return size();
}

int ImageSource::repetitionCount() {
    return m_decoder ? m_decoder->repetitionCount() : cAnimationNone;
}

size_t ImageSource::frameCount() const {
    return m_decoder ? m_decoder->frameCount() : 0;
}

SDL_Surface* ImageSource::createFrameAtIndex(size_t index) {
    if (!m_decoder)
        return nullptr;
    RGBA32Buffer* buffer = m_decoder->frameBufferAtIndex(index);
    // Only an empty frame is refused; a partly decoded one gets a surface, so an image can be
    // shown while it is still loading.
    if (!buffer || buffer->status() == RGBA32Buffer::FrameEmpty)
        return nullptr;
    if (!m_decoder->size().height())
        return nullptr;
    return buffer->asNewNativeImage();
}

double ImageSource::frameDurationAtIndex(size_t index) {
    if (!m_decoder)
        return 0;
    RGBA32Buffer* buffer = m_decoder->frameBufferAtIndex(index);
    if (!buffer || buffer->status() == RGBA32Buffer::FrameEmpty)
        return 0;
    return frameDisplayDuration(buffer->duration());
}

bool ImageSource::frameHasAlphaAtIndex(size_t index) {
    // A frame still being decoded may show transparent gaps.
    if (!frameIsCompleteAtIndex(index))
        return true;
    // The completeness check has already found both the decoder and this frame's buffer, so
    // neither is tested for null again.
    return m_decoder->frameBufferAtIndex(index)->hasAlpha();
}

bool ImageSource::frameIsCompleteAtIndex(size_t index) {
    if (!m_decoder)
        return false;
    RGBA32Buffer* buffer = m_decoder->frameBufferAtIndex(index);
    return buffer && buffer->status() == RGBA32Buffer::FrameComplete;
}

} // namespace Tessaron
