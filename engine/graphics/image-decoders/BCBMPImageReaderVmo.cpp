/*
 * Decodes a bitmap from its info header on, standing alone or inside an icon. decodeBMP runs the
 * stages in order: header size, header fields, bit masks or colour table, frame set-up, colour
 * rows and, for an icon without alpha, mask rows. Data may arrive in pieces, so the decoded
 * offset, the stage flags and the pixel coordinates persist between calls, and an unfinished step
 * is read again from its start. False stands for missing bytes as well as for a bad image; the
 * parent's failed state tells them apart.
 */
#include "graphics/image-decoders/BMPImageReader.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace Tessaron {

// Neither side of a bitmap may be larger.
static constexpr int cMaxBitmapSide = 65535;
// Sizes of the info headers that are not OS/2 2.x.
static constexpr uint32_t cOS21xHeaderSize = 12;
static constexpr uint32_t cWindowsV3HeaderSize = 40;
static constexpr uint32_t cWindowsV4HeaderSize = 108;
static constexpr uint32_t cWindowsV5HeaderSize = 124;
// The three masks that follow a V3 header of a bit-field image.
static constexpr size_t cBitmaskBytes = 12;

// Decoding starts at the info header. Only an icon starts out expecting a mask after its colour
// rows.
BMPImageReader::BMPImageReader(ImageDecoder* parent, size_t headerOffset, size_t imageDataOffset,
                               bool inIcon)
    : m_parent(parent), m_decodedOffset(headerOffset), m_headerOffset(headerOffset),
      m_imageDataOffset(imageDataOffset), m_andMaskState(inIcon ? NotYetDecoded : None) {}

// Answers false in every case, so that a caller can mark the image as failed and leave in one
// statement.
bool BMPImageReader::setFailed() {
    m_parent->setFailed();
    m_colorTable.clear();
    return false;
}

const unsigned char* BMPImageReader::bytes() const {
    return m_data ? reinterpret_cast<const unsigned char*>(m_data->data()) : nullptr;
}

size_t BMPImageReader::bytesAvailable() const {
    return bytes() ? m_data->size() : 0;
}

// The decoded offset can lie beyond the bytes received, since it jumps ahead to the start of the
// pixels. The first test keeps the subtraction from wrapping: with 500 bytes received and an
// offset of 1078 the answer is false, even for a count of 0.
bool BMPImageReader::haveBytes(uint64_t count) const {
    size_t available = bytesAvailable();
    return m_decodedOffset <= available && available - m_decodedOffset >= count;
}

// Offsets are relative to the decoded offset; callers have checked with haveBytes.
uint16_t BMPImageReader::readUint16(size_t offset) const {
    const unsigned char* p = bytes() + m_decodedOffset + offset;
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The bytes are widened before shifting, because a top byte of 128 or more shifted by 24 would not
// fit an int.
uint32_t BMPImageReader::readUint32(size_t offset) const {
    const unsigned char* p = bytes() + m_decodedOffset + offset;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Safe to call again after each arrival of data: every stage is guarded by a test of whether it is
// already done. The order matters, since the colour stages need the header fields and the rows
// need the masks or the table.
bool BMPImageReader::decodeBMP(bool onlySize) {
    if (m_parent->failed())
        return false;
    // A size of 0 means that the size field has not been read yet.
    if (!m_infoHeader.size && !readInfoHeaderSize())
        return false;
    if (m_decodedOffset < m_headerOffset + m_infoHeader.size && !processInfoHeader())
        return false;
    // The parent learned the dimensions in processInfoHeader, so a size query needs neither
    // colours nor a frame.
    if (onlySize)
        return true;

    if (m_needToProcessBitmasks && !processBitmasks())
        return false;
    if (m_needToProcessColorTable && !processColorTable())
        return false;

    // The owner points the reader at its frame before every full pass.
    if (!m_buffer)
        return false;
    // Runs once for a frame, as initFrame moves the status on from FrameEmpty. A later pass
    // therefore keeps its coordinates and goes on where it stopped.
    if (m_buffer->status() == RGBA32Buffer::FrameEmpty && !initFrame())
        return false;

    // While the mask is being read the coordinates belong to the mask, so the colour rows must not
    // be entered again.
    if (m_andMaskState != Decoding) {
        uint32_t compression = m_infoHeader.compression;
        bool rle = compression == RLE8 || compression == RLE4 || compression == RLE24;
        // The entry after the last row must be the end of the bitmap, whether it came in the
        // same pass as that row or in a later one.
        if (rle ? !m_rleEnded && !processRLEData() : rowsRemain() && !processNonRLEData(false, 0))
            return false;
    }

    // An icon's colour rows are followed by a 1-bit mask of the transparent pixels; an image
    // with alpha of its own needs none.
    if (m_andMaskState == NotYetDecoded) {
        if (m_buffer->hasAlpha()) {
            m_andMaskState = None;
        } else {
            // The mask covers the same pixels from the first stored row again, at one bit each.
            // Changing the bit count makes processNonRLEData work out the length of a mask row; at
            // a width of 32 that is 4 bytes.
            m_coordX = 0;
            m_coordY = m_isTopDown ? 0 : m_infoHeader.height - 1;
            m_infoHeader.bitCount = 1;
            m_andMaskState = Decoding;
        }
    }
    if (m_andMaskState == Decoding && !processNonRLEData(false, 0))
        return false;

    m_buffer->setStatus(RGBA32Buffer::FrameComplete);
    return true;
}

// The offset stays on the size field, because the field is part of the header and the offsets in
// readInfoHeader count from it.
bool BMPImageReader::readInfoHeaderSize() {
    if (!haveBytes(4))
        return false;
    m_infoHeader.size = readUint32(0);
    // The pixels cannot start inside the header.
    uint64_t headerEnd = uint64_t(m_headerOffset) + m_infoHeader.size;
    // A header at 14 with a size of 40 ends at 54, so pixels at 50 fail the image. An offset of 0
    // skips the test.
    if (m_imageDataOffset && m_imageDataOffset < headerEnd)
        return setFailed();

    const uint32_t size = m_infoHeader.size;
    if (size == cOS21xHeaderSize) {
        m_isOS21x = true;
        return true;
    }
    if (size == cWindowsV3HeaderSize || size == cWindowsV4HeaderSize ||
        size == cWindowsV5HeaderSize)
        return true;
    if ((size >= 16 && size <= 64 && !(size % 4)) || size == 42 || size == 46) {
        m_isOS22x = true;
        return true;
    }
    return setFailed();
}

bool BMPImageReader::processInfoHeader() {
    // Waits for the whole header, so the field reads that follow need no checks of their own.
    if (!haveBytes(m_infoHeader.size))
        return false;
    readInfoHeader();
    m_decodedOffset += m_infoHeader.size;

    if (!isInfoHeaderValid())
        return setFailed();
    if (!m_parent->setSize(m_infoHeader.width, m_infoHeader.height))
        return setFailed();

    // Copied before the run-length case below changes the field. An RLE4 image with a bit count of
    // 1 is then read with 4-bit indices, while its table holds at most 2 colours.
    uint16_t bitCount = m_infoHeader.bitCount;
    if (bitCount < 16) {
        uint32_t maxColors = 1u << bitCount;
        // No count, or one too large for the index width, becomes the maximum: for 4 bits both 0
        // and 200 turn into 16.
        if (!m_infoHeader.colorsUsed || m_infoHeader.colorsUsed > maxColors)
            m_infoHeader.colorsUsed = maxColors;
    }
    if (m_infoHeader.compression == RLE8 || m_infoHeader.compression == RLE4) {
        m_infoHeader.bitCount = m_infoHeader.compression == RLE8 ? 8 : 4;
        m_needToProcessColorTable = true;
    } else if (bitCount > 15) {
        m_needToProcessBitmasks = true;
    } else if (bitCount) {
        m_needToProcessColorTable = true;
    }
    return true;
}

// Copies the fields out of the header at the decoded offset, which must still be at the header's
// first byte. The OS/2 1.x header has 16-bit sides and no compression field.
void BMPImageReader::readInfoHeader() {
    int32_t height;
    if (m_isOS21x) {
        m_infoHeader.width = readUint16(4);
        height = readUint16(6);
        m_infoHeader.bitCount = readUint16(10);
    } else {
        m_infoHeader.width = static_cast<int32_t>(readUint32(4));
        height = static_cast<int32_t>(readUint32(8));
        m_infoHeader.bitCount = readUint16(14);
        // Shorter headers end before these fields, which then keep the values they had.
        if (m_infoHeader.size >= 20)
            m_infoHeader.compression = readUint32(16);
        if (m_infoHeader.size >= 36)
            m_infoHeader.colorsUsed = readUint32(32);
        if (isWindowsV4Plus()) {
            for (int i = 0; i < cComponents; ++i)
                m_bitMasks[i] = readUint32(40 + 4 * i);
        }
    }

    // An icon's height counts the AND mask's rows as well.
    if (m_andMaskState != None)
        height /= 2;
    // A negative height marks rows stored from the top down. The sign moves into m_isTopDown, and
    // the height is positive from here on.
    if (height < 0) {
        m_isTopDown = true;
        // INT_MIN has no positive counterpart; 0 makes the header invalid.
        height = height == INT_MIN ? 0 : -height;
    }
    m_infoHeader.height = height;

    // OS/2 2.x gave two compression numbers meanings of their own.
    if (m_infoHeader.compression == BITFIELDS && m_infoHeader.bitCount == 1) {
        m_infoHeader.compression = HUFFMAN1D;
        m_isOS22x = true;
    } else if (m_infoHeader.compression == JPEG && m_infoHeader.bitCount == 24) {
        m_infoHeader.compression = RLE24;
        m_isOS22x = true;
    }
}

// Checks the combination of fields after readInfoHeader has settled the sign of the height and the
// OS/2 meanings. Later stages rely on it for a non-zero bit count, positive sides and a
// compression they can read.
bool BMPImageReader::isInfoHeaderValid() const {
    const InfoHeader& h = m_infoHeader;
    const bool isOS2 = m_isOS21x || m_isOS22x;
    if (h.width <= 0 || !h.height)
        return false;
    if (m_isTopDown && isOS2)
        return false;

    switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        break;
    // A bit count of 0 passes this switch, but each compression accepted below turns it down.
    case 0:
    case 16:
    case 32:
        if (isOS2)
            return false;
        break;
    default:
        return false;
    }

    switch (h.compression) {
    case RGB:
        if (!h.bitCount)
            return false;
        break;
    // Bit counts of 1 and 4 pass as well; processInfoHeader then sets the count to 8.
    case RLE8:
        if (!h.bitCount || h.bitCount > 8)
            return false;
        break;
    case RLE4:
        if (!h.bitCount || h.bitCount > 4)
            return false;
        break;
    case BITFIELDS:
        if (isOS2 || (h.bitCount != 16 && h.bitCount != 32))
            return false;
        break;
    case JPEG:
    case PNG:
    case HUFFMAN1D:
        // Embedded JPEG and PNG, and OS/2 Huffman coding, are not read.
        return false;
    case RLE24:
        if (!m_isOS22x || h.bitCount != 24)
            return false;
        break;
    default:
        return false;
    }

    // Run-length data is always stored bottom-up.
    if (m_isTopDown && h.compression != RGB && h.compression != BITFIELDS)
        return false;

    // The limit also keeps the row arithmetic within int: 65535 pixels of 4 bytes are 262140
    // bytes.
    return h.width <= cMaxBitmapSide && h.height <= cMaxBitmapSide;
}

// Settles one mask per component and derives the shifts that bring it to 8 bits. It waits for the
// masks after the header before it changes anything, so a call that lacks bytes can be repeated.
bool BMPImageReader::processBitmasks() {
    const uint16_t bitCount = m_infoHeader.bitCount;
    if (m_infoHeader.compression == BITFIELDS) {
        // V4 and V5 headers carry the masks (alpha included); after other headers three
        // follow.
        if (!isWindowsV4Plus()) {
            // Masks that would run into the pixels fail the image.
            if (m_imageDataOffset && uint64_t(m_decodedOffset) + cBitmaskBytes > m_imageDataOffset)
                return setFailed();
            if (!haveBytes(cBitmaskBytes))
                return false;
            for (int i = 0; i < 3; ++i)
                m_bitMasks[i] = readUint32(4 * i);
            m_bitMasks[3] = 0;
            m_decodedOffset += cBitmaskBytes;
        }
    } else {
        if (bitCount == 16) {
            m_bitMasks[0] = 0x7C00;
            m_bitMasks[1] = 0x03E0;
            m_bitMasks[2] = 0x001F;
        } else {
            m_bitMasks[0] = 0x00FF0000;
            m_bitMasks[1] = 0x0000FF00;
            m_bitMasks[2] = 0x000000FF;
        }
        // A 32-bit image without bit fields takes its alpha from the top byte, unless a V4 or V5
        // header has already supplied an alpha mask.
        if (bitCount != 32)
            m_bitMasks[3] = 0;
        else if (!isWindowsV4Plus())
            m_bitMasks[3] = 0xFF000000;
    }

    // Skips whatever lies between the header data and the pixels. Without an offset the pixels are
    // taken to follow directly.
    if (m_imageDataOffset)
        m_decodedOffset = m_imageDataOffset;
    m_needToProcessBitmasks = false;

    // Each component becomes its top 8 bits: ((pixel & mask) >> right) << left.
    for (int i = 0; i < cComponents; ++i) {
        // Drops mask bits beyond the pixel's width. Shifting by 32 would be undefined, hence the
        // test; a 32-bit mask has nothing to drop.
        if (bitCount < 32)
            m_bitMasks[i] &= (1u << bitCount) - 1;
        uint32_t mask = m_bitMasks[i];
        // A missing component keeps a mask of 0, and decodeMaskedRow reads a zero alpha mask as an
        // opaque image.
        if (!mask) {
            m_bitShiftsRight[i] = 0;
            m_bitShiftsLeft[i] = 0;
            continue;
        }
        // No bit may belong to two components.
        for (int j = 0; j < i; ++j) {
            if (mask & m_bitMasks[j])
                return setFailed();
        }
        int right = std::countr_zero(mask);
        uint32_t run = mask >> right;
        // One contiguous run of set bits.
        if (run & (run + 1))
            return setFailed();
        int length = std::popcount(run);
        // A wide component loses its low bits: a 10-bit mask of 0x3FF00000 goes from a right shift
        // of 20 to 22, with no left shift. The narrow 0x03E0 is shifted right by 5 and left by 3.
        if (length > 8) {
            right += length - 8;
            length = 8;
        }
        m_bitShiftsRight[i] = right;
        m_bitShiftsLeft[i] = 8 - length;
    }
    return true;
}

// Reads the table in one piece or not at all. Entries are stored blue, green, red, with a fourth
// byte outside OS/2 1.x that is ignored, and each becomes an opaque colour.
bool BMPImageReader::processColorTable() {
    m_tableSizeInBytes = size_t(m_infoHeader.colorsUsed) * (m_isOS21x ? 3 : 4);
    uint64_t tableEnd = uint64_t(m_headerOffset) + m_infoHeader.size + m_tableSizeInBytes;
    // A table reaching past the start of the pixels fails the image.
    if (m_imageDataOffset && tableEnd > m_imageDataOffset)
        return setFailed();
    if (!haveBytes(m_tableSizeInBytes))
        return false;

    const size_t entrySize = m_isOS21x ? 3 : 4;
    const unsigned char* entry = bytes() + m_decodedOffset;
    m_colorTable.resize(m_infoHeader.colorsUsed);
    for (size_t i = 0; i < m_infoHeader.colorsUsed; ++i, entry += entrySize)
        m_colorTable[i] = 0xFF000000u | entry[2] << 16 | entry[1] << 8 | entry[0];

    m_decodedOffset += m_tableSizeInBytes;
    // A table may end before the pixels begin, so the gap is skipped.
    if (m_imageDataOffset)
        m_decodedOffset = m_imageDataOffset;
    m_needToProcessColorTable = false;
    return true;
}

bool BMPImageReader::initFrame() {
    IntSize size = m_parent->size();
    if (!m_buffer->setSize(size.width(), size.height()))
        return setFailed();
    // Moves the frame out of FrameEmpty, which keeps the next pass from starting over.
    m_buffer->setStatus(RGBA32Buffer::FramePartial);
    // Opaque until a skipped pixel, a mask bit or an alpha below 255 shows otherwise.
    m_buffer->setHasAlpha(false);
    m_buffer->setRect(IntRect(0, 0, size.width(), size.height()));
    m_coordX = 0;
    // Bottom-up images store the lowest row first.
    m_coordY = m_isTopDown ? 0 : size.height() - 1;
    return true;
}

// Bottom-up rows count down, so they are used up when the coordinate reaches -1.
bool BMPImageReader::rowsRemain() const {
    return m_isTopDown ? m_coordY < m_infoHeader.height : m_coordY >= 0;
}

void BMPImageReader::moveBufferToNextRow() {
    m_coordX = 0;
    m_coordY += m_isTopDown ? 1 : -1;
}

// Works through the entries until the end-of-bitmap code. The offset moves past an entry only when
// the entry is complete, so after a shortage the next pass reads the same entry again with its
// coordinates unchanged.
bool BMPImageReader::processRLEData() {
    if (m_decodedOffset > bytesAvailable())
        return false;
    const int width = m_infoHeader.width;
    const int height = m_infoHeader.height;

    while (true) {
        if (!haveBytes(2))
            return false;
        const unsigned char* entry = bytes() + m_decodedOffset;
        const uint8_t count = entry[0];
        const uint8_t code = entry[1];
        // After the last row only the end of the bitmap may follow; anything else would write
        // outside the frame.
        if ((count || code != 1) && !rowsRemain())
            return setFailed();

        if (!count) {
            switch (code) {
            case 0: // end of line: the rest of the row stays transparent
                if (m_coordX < width)
                    m_buffer->setHasAlpha(true);
                moveBufferToNextRow();
                m_decodedOffset += 2;
                break;
            case 1: // end of bitmap: every pixel not yet written stays transparent
                // Leaves the image opaque when the current row is full and is the last one, since
                // then no pixel was skipped.
                if (rowsRemain() &&
                    (m_coordX < width || (m_isTopDown ? m_coordY < height - 1 : m_coordY > 0)))
                    m_buffer->setHasAlpha(true);
                m_decodedOffset += 2;
                // Nothing more to read, should the pass run again.
                m_coordX = 0;
                m_coordY = m_isTopDown ? height : -1;
                m_rleEnded = true;
                return true;
            case 2: { // delta: skip right and down, leaving the pixels between transparent
                if (!haveBytes(4))
                    return false;
                const uint8_t dx = entry[2];
                const uint8_t dy = entry[3];
                if (dx || dy)
                    m_buffer->setHasAlpha(true);
                // A skip may stop exactly at the right edge, but it may not pass the edge or leave
                // the rows.
                if (uint64_t(m_coordX) + dx > uint64_t(width) ||
                    (m_isTopDown ? int64_t(m_coordY) + dy >= height : int64_t(m_coordY) - dy < 0))
                    return setFailed();
                m_coordX += dx;
                m_coordY += m_isTopDown ? dy : -dy;
                m_decodedOffset += 4;
                break;
            }
            default: // an absolute run of code pixels, stored as in uncompressed rows
                m_decodedOffset += 2;
                if (!processNonRLEData(true, code)) {
                    // Steps back to the escape code, so that the next pass meets the whole entry
                    // again and not its bare pixels.
                    m_decodedOffset -= 2;
                    return false;
                }
                break;
            }
            continue;
        }

        // An encoded run: count pixels of one colour (RLE24) or of two alternating indices.
        const int endX = std::min(m_coordX + count, width);
        // The code byte is the blue value here, followed by green and red.
        if (m_infoHeader.compression == RLE24) {
            if (!haveBytes(4))
                return false;
            RGBA32Buffer::PixelData color = 0xFF000000u | entry[3] << 16 | entry[2] << 8 | code;
            fillRun(endX, color, color);
            m_decodedOffset += 4;
        } else {
            // RLE4 packs two indices into the byte: a count of 5 with code 0x12 paints 1, 2, 1, 2,
            // 1.
            size_t first = m_infoHeader.compression == RLE4 ? code >> 4 : code;
            size_t second = m_infoHeader.compression == RLE4 ? code & 0x0F : code;
            if (first >= m_colorTable.size() || second >= m_colorTable.size())
                return setFailed();
            fillRun(endX, m_colorTable[first], m_colorTable[second]);
            m_decodedOffset += 2;
        }
    }
}

// Paints from the current column up to, but not including, endX. The caller has clipped endX to
// the width, so an encoded run that is too long is cut at the edge.
void BMPImageReader::fillRun(int endX, RGBA32Buffer::PixelData first,
                             RGBA32Buffer::PixelData second) {
    RGBA32Buffer::PixelData* out = m_buffer->pixelAt(m_coordX, m_coordY);
    const int count = endX - m_coordX;
    if (first == second) {
        std::fill(out, out + std::max(count, 0), first);
    } else {
        for (int i = 0; i < count; ++i)
            out[i] = i & 1 ? second : first;
    }
    m_coordX = std::max(m_coordX, endX);
}

// Reads uncompressed pixels: all remaining rows of the image or of the mask, or a single run of
// numPixels inside run-length data. For whole rows numPixels is replaced by the width.
bool BMPImageReader::processNonRLEData(bool inRLE, int numPixels) {
    if (m_decodedOffset > bytesAvailable())
        return false;
    if (!inRLE)
        numPixels = m_infoHeader.width;
    const int endX = m_coordX + numPixels;
    // Whole rows begin at column 0 and end exactly at the width, so this catches a run. Unlike an
    // encoded run, it fails the image instead of being clipped.
    if (endX > m_infoHeader.width)
        return setFailed();

    const unsigned bitCount = m_infoHeader.bitCount;
    // Five 4-bit pixels take 20 bits, so 3 bytes, padded to 4. Five 8-bit pixels take 5 bytes,
    // padded to 8 as a row and to 6 as a run.
    const uint64_t unpadded = bitCount > 15 ? uint64_t(numPixels) * (bitCount / 8)
                                            : (uint64_t(numPixels) * bitCount + 7) / 8;
    // Rows are padded to 4 bytes, runs inside run-length data to 2.
    const uint64_t alignment = inRLE ? 2 : 4;
    const uint64_t padded = (unpadded + alignment - 1) / alignment * alignment;

    while (rowsRemain()) {
        // A row is decoded only when its padding has arrived too, so no row is left half done for
        // want of data.
        if (!haveBytes(padded))
            return false;
        const unsigned char* row = bytes() + m_decodedOffset;
        if (m_andMaskState == Decoding)
            decodeMaskRow(row, numPixels);
        else if (bitCount < 16)
            decodeIndexedRow(row, numPixels);
        else
            decodeColorRow(row, numPixels);
        // The row decoders return nothing, so a bad colour index shows up only in the parent's
        // state.
        if (m_parent->failed())
            return false;
        m_decodedOffset += padded;
        // A run ends within its row; moving to the next row is left to the codes in the data.
        if (inRLE) {
            m_coordX = endX;
            return true;
        }
        moveBufferToNextRow();
    }
    return true;
}

void BMPImageReader::decodeIndexedRow(const unsigned char* row, int numPixels) {
    const unsigned bitCount = m_infoHeader.bitCount;
    const size_t colors = m_colorTable.size();
    const RGBA32Buffer::PixelData* table = m_colorTable.data();
    RGBA32Buffer::PixelData* out = m_buffer->pixelAt(m_coordX, m_coordY);
    // With a full table every index is in range; otherwise one past it fails the image.
    if (colors < (size_t(1) << bitCount)) {
        const unsigned valueMask = (1u << bitCount) - 1;
        for (int i = 0; i < numPixels; ++i) {
            // The first pixel of a byte sits highest: 4-bit pixels use shifts 4 and 0, and 1-bit
            // pixels run from 7 down to 0.
            unsigned shift = 8 - bitCount * (1 + i % (8 / bitCount));
            unsigned index = (row[i * bitCount / 8] >> shift) & valueMask;
            if (index >= colors) {
                setFailed();
                return;
            }
            out[i] = table[index];
        }
        return;
    }
    switch (bitCount) {
    case 8:
        for (int i = 0; i < numPixels; ++i)
            out[i] = table[row[i]];
        break;
    case 4:
        for (int i = 0; i < numPixels; ++i)
            out[i] = table[(row[i / 2] >> (i & 1 ? 0 : 4)) & 0x0F];
        break;
    default:
        // The leftmost pixel sits in the high bits.
        for (int i = 0; i < numPixels; ++i)
            out[i] = table[(row[i / 8] >> (7 - i % 8)) & 1];
        break;
    }
}

// A set bit clears the pixel to transparent, and a clear bit keeps the colour already decoded
// there.
void BMPImageReader::decodeMaskRow(const unsigned char* row, int numPixels) {
    RGBA32Buffer::PixelData* out = m_buffer->pixelAt(m_coordX, m_coordY);
    for (int i = 0; i < numPixels; ++i) {
        if (row[i / 8] & (0x80 >> (i % 8))) {
            out[i] = 0;
            m_buffer->setHasAlpha(true);
        }
    }
}

void BMPImageReader::decodeColorRow(const unsigned char* row, int numPixels) {
    switch (m_infoHeader.bitCount) {
    case 16:
        decodeMaskedRow<2>(row, numPixels);
        break;
    case 24:
        decodeMaskedRow<3>(row, numPixels);
        break;
    default:
        decodeMaskedRow<4>(row, numPixels);
        break;
    }
}

// Assembles each pixel low byte first and splits it with the masks and shifts from
// processBitmasks. The pixel size is a template argument, so the tests on it are settled at
// compile time.
template <int bytesPerPixel>
void BMPImageReader::decodeMaskedRow(const unsigned char* row, int numPixels) {
    auto pixelAt = [row](int i) {
        const unsigned char* p = row + i * bytesPerPixel;
        uint32_t pixel = p[0] | p[1] << 8;
        if constexpr (bytesPerPixel > 2)
            pixel |= uint32_t(p[2]) << 16;
        if constexpr (bytesPerPixel > 3)
            pixel |= uint32_t(p[3]) << 24;
        return pixel;
    };
    RGBA32Buffer::PixelData* out = m_buffer->pixelAt(m_coordX, m_coordY);

    // Without an alpha mask every pixel is written opaque, and the alpha bookkeeping below is not
    // needed.
    if (!m_bitMasks[3]) {
        // The usual 8-bit layout needs no shifting at all.
        if (bytesPerPixel > 2 && m_bitMasks[0] == 0xFF0000 && m_bitMasks[1] == 0xFF00 &&
            m_bitMasks[2] == 0xFF) {
            for (int i = 0; i < numPixels; ++i)
                out[i] = 0xFF000000u | (pixelAt(i) & 0xFFFFFF);
            return;
        }
        for (int i = 0; i < numPixels; ++i) {
            uint32_t pixel = pixelAt(i);
            out[i] = 0xFF000000u | component(pixel, 0) << 16 | component(pixel, 1) << 8 |
                     component(pixel, 2);
        }
        return;
    }

    for (int i = 0; i < numPixels; ++i) {
        uint32_t pixel = pixelAt(i);
        unsigned alpha = component(pixel, 3);
        // Many files leave the alpha bytes 0 and mean opaque: zero alphas show opaque until a
        // non-zero one proves the channel real, and then the pixels before it turn transparent.
        if (!m_seenNonZeroAlphaPixel) {
            if (!alpha) {
                m_seenZeroAlphaPixel = true;
                alpha = 255;
            } else {
                m_seenNonZeroAlphaPixel = true;
                if (m_seenZeroAlphaPixel) {
                    // Every pixel so far had a zero alpha, so clearing the whole frame gives them
                    // their true value. The current pixel is written after this and survives. Both
                    // flags are members, so the rule spans rows and passes.
                    m_buffer->zeroFill();
                    m_seenZeroAlphaPixel = false;
                }
            }
        }
        if (alpha < 255)
            m_buffer->setHasAlpha(true);
        // The colour is stored multiplied by its alpha, so it must use the alpha as adjusted
        // above.
        out[i] = RGBA32Buffer::premultipliedPixel(component(pixel, 0), component(pixel, 1),
                                                  component(pixel, 2), alpha);
    }
}

} // namespace Tessaron
