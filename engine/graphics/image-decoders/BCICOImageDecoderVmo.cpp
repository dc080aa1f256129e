/*
 * Picks one image from an icon or cursor container and hands its decoding to a PNG decoder or a
 * BMP reader. Decoding is lazy and resumable: a query for the size or frame runs decode(), which
 * returns false while bytes are missing and picks up at the same stage on a later call.
 * m_decodedOffset records that stage: it passes the header, then jumps to the chosen image, whose
 * first bytes settle the type. Newly arrived data goes through setData(), which also feeds
 * whichever decoder exists by then. A failure is final, since m_failed stops further data and
 * decoding.
 */
#include "graphics/image-decoders/ICOImageDecoder.h"

#include "graphics/image-decoders/BMPImageReader.h"
#include "graphics/image-decoders/PNGImageDecoder.h"
#include "platform/SharedBuffer.h"

#include <cstring>

namespace Tessaron {

// Reserved word, type (1 icon, 2 cursor) and entry count.
static constexpr size_t cDirectorySize = 6;
static constexpr size_t cDirectoryEntrySize = 16;
static constexpr uint16_t cIconType = 1;
static constexpr uint16_t cCursorType = 2;
// Image offsets from here on are refused.
static constexpr uint32_t cImageOffsetLimit = 0xFFFFFFFC;

// Reads bytes one at a time, low byte first, so p needs no alignment: 0x20 0x01 gives 0x0120, or
// 288.
static uint16_t readUint16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

static uint32_t readUint32(const unsigned char* p) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

ICOImageDecoder::ICOImageDecoder(const IntSize& preferredIconSize)
    : m_preferredIconSize(preferredIconSize) {}

ICOImageDecoder::~ICOImageDecoder() = default;

void ICOImageDecoder::setData(SharedBuffer* data, bool allDataReceived) {
    if (m_failed)
        return;
    ImageDecoder::setData(data, allDataReceived);
    // Must be set before the check below and before setPNGData(), as both read it.
    m_allDataReceived = allDataReceived;
    // Decoding may be over before the last bytes come: the check cannot wait for a pass.
    if (selectedImagePastData()) {
        setFailed();
        return;
    }
    if (m_bmpReader)
        m_bmpReader->setData(data);
    if (m_pngDecoder)
        setPNGData();
}

// Gives the PNG decoder a fresh copy of the data from the image's offset onwards, because that
// decoder expects its signature at byte 0. The buffer stays empty while the data has not yet
// reached the offset.
void ICOImageDecoder::setPNGData() {
    size_t offset = m_dirEntry.imageOffset;
    size_t available = dataSize();
    RefPtr<SharedBuffer> image = SharedBuffer::create();
    if (offset < available)
        image->append(dataBytes() + offset, static_cast<int>(available - offset));
    m_pngDecoder->setData(image.get(), m_allDataReceived);
}

bool ICOImageDecoder::isSizeAvailable() {
    if (m_failed)
        return false;
    if (!sizeAvailableFlag())
        decodeWithCheckForDataEnded(true);
    if (m_imageType == PNG && m_pngDecoder)
        return m_pngDecoder->isSizeAvailable();
    return ImageDecoder::isSizeAvailable();
}

IntSize ICOImageDecoder::size() const {
    if (m_imageType == PNG && m_pngDecoder)
        return m_pngDecoder->size();
    return ImageDecoder::size();
}

RGBA32Buffer* ICOImageDecoder::frameBufferAtIndex(size_t index) {
    if (index)
        return nullptr;
    // A size-only pass is enough to learn the type, which decides below who owns the frame.
    if (m_imageType == Unknown)
        decodeWithCheckForDataEnded(true);
    if (m_imageType == PNG && m_pngDecoder) {
        // The PNG decoder holds the frame.
        m_frameBufferCache.clear();
        return m_pngDecoder->frameBufferAtIndex(0);
    }
    if (m_frameBufferCache.isEmpty())
        m_frameBufferCache.grow(1);
    if (m_frameBufferCache[0].status() != RGBA32Buffer::FrameComplete && m_imageType == BMP &&
        !m_failed)
        decodeWithCheckForDataEnded(false);
    return &m_frameBufferCache[0];
}

// A false result from decode() only means "wait" while data is still coming; once it has all
// arrived, the same result is a failure.
void ICOImageDecoder::decodeWithCheckForDataEnded(bool onlySize) {
    if (m_failed)
        return;
    if (!decode(onlySize) && m_allDataReceived)
        setFailed();
}

bool ICOImageDecoder::decode(bool onlySize) {
    if (m_decodedOffset < cDirectorySize && !processDirectory())
        return false;
    // With 3 entries the directory ends at 6 + 3 * 16 = 54, so an offset below 54 means no entry
    // has been chosen yet.
    if (m_decodedOffset < cDirectorySize + size_t(m_directoryEntries) * cDirectoryEntrySize &&
        !processDirectoryEntries())
        return false;
    if (selectedImagePastData()) {
        setFailed();
        return false;
    }
    if (m_imageType == Unknown && !processImageType())
        return false;

    if (m_imageType == PNG && !m_pngDecoder) {
        m_pngDecoder.set(new PNGImageDecoder);
        // Goes back through setData() so that the decoder just created receives the bytes already
        // here, without waiting for the next arrival.
        setData(m_data.get(), m_allDataReceived);
    } else if (m_imageType == BMP && !m_bmpReader) {
        // An icon's bitmap has no file header, and its AND mask follows the colour rows.
        m_bmpReader.set(new BMPImageReader(this, m_decodedOffset, 0, true));
        setData(m_data.get(), m_allDataReceived);
    }

    // The PNG decoder decodes when its size or frame is asked for.
    if (m_imageType == PNG)
        return true;
    // The cache is still empty if only the size has been asked for; frameBufferAtIndex() grows it
    // before asking for pixels.
    if (!m_frameBufferCache.isEmpty())
        m_bmpReader->setBuffer(&m_frameBufferCache[0]);
    return m_bmpReader->decodeBMP(onlySize);
}

bool ICOImageDecoder::selectedImagePastData() const {
    // The selected image must lie inside the data, as its entry says, once all of it is here.
    // An entry is selected once the decoded offset has moved past the directory.
    bool selected =
        m_directoryEntries &&
        m_decodedOffset >= cDirectorySize + size_t(m_directoryEntries) * cDirectoryEntrySize;
    // The sum is taken in 64 bits because two 32-bit fields could wrap round to a small value. An
    // image of 1000 bytes at offset 22 needs at least 1022 bytes of data.
    return m_allDataReceived && selected &&
           uint64_t(m_dirEntry.imageOffset) + m_dirEntry.imageSize > uint64_t(dataSize());
}

bool ICOImageDecoder::processDirectory() {
    if (dataSize() < cDirectorySize)
        return false;
    const unsigned char* header = reinterpret_cast<const unsigned char*>(dataBytes());
    uint16_t type = readUint16(header + 2);
    m_directoryEntries = readUint16(header + 4);
    m_decodedOffset = cDirectorySize;
    // Zero entries must be refused here, since processDirectoryEntries() reads the first entry
    // unconditionally.
    if ((type != cIconType && type != cCursorType) || !m_directoryEntries) {
        setFailed();
        return false;
    }
    return true;
}

// Waits for the whole directory, then keeps the best entry in a single pass, with the first one as
// the starting choice.
bool ICOImageDecoder::processDirectoryEntries() {
    const size_t directoryEnd = cDirectorySize + size_t(m_directoryEntries) * cDirectoryEntrySize;
    if (dataSize() < directoryEnd)
        return false;
    const unsigned char* entry =
        reinterpret_cast<const unsigned char*>(dataBytes()) + m_decodedOffset;
    m_dirEntry = readDirectoryEntry(entry);
    for (uint16_t i = 1; i < m_directoryEntries; ++i) {
        entry += cDirectoryEntrySize;
        IconDirectoryEntry candidate = readDirectoryEntry(entry);
        if (isBetterEntry(candidate))
            m_dirEntry = candidate;
    }
    // An offset inside the directory would also leave m_decodedOffset below directoryEnd, and
    // decode() would take the entries for unread.
    if (m_dirEntry.imageOffset < directoryEnd || m_dirEntry.imageOffset >= cImageOffsetLimit) {
        setFailed();
        return false;
    }
    m_decodedOffset = m_dirEntry.imageOffset;
    return true;
}

ICOImageDecoder::IconDirectoryEntry
ICOImageDecoder::readDirectoryEntry(const unsigned char* entry) const {
    IconDirectoryEntry result;
    // A side of 0 stands for 256.
    result.width = entry[0] ? entry[0] : 256;
    result.height = entry[1] ? entry[1] : 256;
    const unsigned colorCount = entry[2];
    result.bitCount = readUint16(entry + 6);
    // Some files give only the colour count: the bits that index that many colours.
    if (!result.bitCount && colorCount > 1) {
        // Counts the bits of the highest index: 16 colours give 15, which takes four shifts to
        // reach zero, so 4 bits.
        for (unsigned highest = colorCount - 1; highest; highest >>= 1)
            ++result.bitCount;
    }
    result.imageSize = readUint32(entry + 8);
    result.imageOffset = readUint32(entry + 12);
    return result;
}

// Compares against m_dirEntry, the best entry so far. Full ties return false, so the earlier entry
// in the directory stays.
bool ICOImageDecoder::isBetterEntry(const IconDirectoryEntry& candidate) const {
    const IconDirectoryEntry& selected = m_dirEntry;
    const int candidateArea = candidate.width * candidate.height;
    const int selectedArea = selected.width * selected.height;
    const int preferredWidth = m_preferredIconSize.width();
    const int preferredHeight = m_preferredIconSize.height();
    // Entries of equal size skip the preference and are settled by bit depth; otherwise an 8-bit
    // image of exactly the preferred size would replace a 32-bit one.
    const bool sameSize = candidate.width == selected.width && candidate.height == selected.height;

    if (!sameSize && preferredWidth > 0 && preferredHeight > 0) {
        if (candidate.width == preferredWidth && candidate.height == preferredHeight)
            return true;
        if (selected.width == preferredWidth && selected.height == preferredHeight)
            return false;
        // The smallest entry that is still at least as large as the preference.
        if (candidateArea != selectedArea)
            return candidateArea < selectedArea &&
                   candidateArea >= preferredWidth * preferredHeight;
    }
    // Reached without a usable preference, or when the areas are equal: 16x64 and 32x32 both cover
    // 1024 pixels, so bit depth decides.
    if (candidateArea != selectedArea)
        return candidateArea > selectedArea;
    return candidate.bitCount > selected.bitCount;
}

bool ICOImageDecoder::processImageType() {
    size_t available = dataSize();
    // The first test guards the subtraction, which is unsigned and would wrap if the image began
    // beyond the data received so far.
    if (m_decodedOffset > available || available - m_decodedOffset < 4)
        return false;
    const char* image = dataBytes() + m_decodedOffset;
    // Anything without the PNG signature is taken for a bitmap, so a type is always set here and
    // decode() does not come back to this step.
    m_imageType = std::memcmp(image, "\x89PNG", 4) ? BMP : PNG;
    return true;
}

} // namespace Tessaron
