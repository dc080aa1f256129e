/*
 * Reads the 14-byte file header of a bitmap and leaves everything after it to a BMPImageReader.
 * Size and frame queries run the same decode, which may stop for lack of bytes and go on after
 * setData brings more. Stopping short becomes a failure once all the data has arrived.
 */
#include "graphics/image-decoders/BMPImageDecoder.h"

#include "graphics/image-decoders/BMPImageReader.h"

namespace Tessaron {

// "BM", the file size, two reserved words and the offset of the pixels.
static constexpr size_t cFileHeaderSize = 14;

BMPImageDecoder::BMPImageDecoder() = default;

BMPImageDecoder::~BMPImageDecoder() = default;

void BMPImageDecoder::setData(SharedBuffer* data, bool allDataReceived) {
    if (m_failed)
        return;
    ImageDecoder::setData(data, allDataReceived);
    m_allDataReceived = allDataReceived;
    // The reader works from its own data pointer, so it must be handed the new buffer as well.
    if (m_reader)
        m_reader->setData(data);
}

bool BMPImageDecoder::isSizeAvailable() {
    if (!sizeAvailableFlag())
        decodeWithCheckForDataEnded(true);
    return ImageDecoder::isSizeAvailable();
}

RGBA32Buffer* BMPImageDecoder::frameBufferAtIndex(size_t index) {
    if (index)
        return nullptr;
    if (m_frameBufferCache.isEmpty())
        m_frameBufferCache.grow(1);
    if (m_frameBufferCache[0].status() != RGBA32Buffer::FrameComplete)
        decodeWithCheckForDataEnded(false);
    return &m_frameBufferCache[0];
}

void BMPImageDecoder::decodeWithCheckForDataEnded(bool onlySize) {
    if (m_failed)
        return;
    if (!decode(onlySize) && m_allDataReceived)
        setFailed();
}

bool BMPImageDecoder::decode(bool onlySize) {
    size_t imageDataOffset = 0;
    // The offset read here is needed only in this call, because the reader is created right below
    // and keeps it.
    if (m_decodedOffset < cFileHeaderSize && !processFileHeader(imageDataOffset))
        return false;
    if (!m_reader) {
        m_reader.set(new BMPImageReader(this, m_decodedOffset, imageDataOffset, false));
        m_reader->setData(m_data.get());
    }
    if (!m_frameBufferCache.isEmpty())
        m_reader->setBuffer(&m_frameBufferCache[0]);
    return m_reader->decodeBMP(onlySize);
}

bool BMPImageDecoder::processFileHeader(size_t& imageDataOffset) {
    if (dataSize() < cFileHeaderSize)
        return false;
    const unsigned char* header = reinterpret_cast<const unsigned char*>(dataBytes());
    // Stored low byte first: the bytes 36 00 00 00 in hexadecimal give 54, just past a 40-byte
    // info header.
    imageDataOffset = uint32_t(header[10]) | uint32_t(header[11]) << 8 |
                      uint32_t(header[12]) << 16 | uint32_t(header[13]) << 24;
    m_decodedOffset = cFileHeaderSize;
    if (header[0] != 'B' || header[1] != 'M') {
        setFailed();
        return false;
    }
    return true;
}

} // namespace Tessaron
