#pragma once
// BMPImageReader: the incremental reader of a device-independent bitmap. From an offset in a
// shared buffer it reads the info header, the bit masks or the colour table, then the pixel
// rows (plain or run-length encoded) into the parent decoder's frame, and, inside an icon, the
// 1-bit AND mask that follows them. Every step waits without consuming when its bytes have not
// all arrived, so the next call resumes where this one stopped. The BMP decoder drives one over
// a file; the icon decoder drives one over an icon entry.

#include "graphics/image-decoders/ImageDecoder.h"
#include "platform/SharedBuffer.h"
#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

#include <cstddef>
#include <cstdint>

namespace Tessaron {

class BMPImageReader : public Zarn::FastAllocBase, public Noncopyable {
public:
    // An imageDataOffset of 0 means the pixels follow the headers and tables directly.
    BMPImageReader(ImageDecoder* parent, size_t headerOffset, size_t imageDataOffset, bool inIcon);

    void setBuffer(RGBA32Buffer* buffer) { m_buffer = buffer; }
    void setData(SharedBuffer* data) { m_data = data; }

    // Reads as far as the data allows. False while the reader has not finished: it needs more
    // data, or it failed (the parent's failed flag tells which).
    [[nodiscard]] bool decodeBMP(bool onlySize);

private:
    // The compression field, with the two OS/2 2.x meanings of 3 and 4 given numbers of their
    // own.
    enum CompressionType {
        RGB = 0,
        RLE8 = 1,
        RLE4 = 2,
        BITFIELDS = 3,
        JPEG = 4,
        PNG = 5,
        HUFFMAN1D = 6, // BITFIELDS with a bit count of 1
        RLE24 = 7,     // JPEG with a bit count of 24
    };

    // Red, green, blue and alpha, in that order in every mask and shift array.
    static constexpr int cComponents = 4;

    struct InfoHeader {
        uint32_t size = 0;
        int width = 0;
        int height = 0;
        uint16_t bitCount = 0;
        uint32_t compression = 0;
        uint32_t colorsUsed = 0;
    };

    // Fails the parent and frees the colour table; always false, so a step can end with it.
    bool setFailed();

    const unsigned char* bytes() const;
    size_t bytesAvailable() const;
    // Whether count bytes are present from the decoded offset on.
    bool haveBytes(uint64_t count) const;
    uint16_t readUint16(size_t offset) const;
    uint32_t readUint32(size_t offset) const;

    [[nodiscard]] bool readInfoHeaderSize();
    [[nodiscard]] bool processInfoHeader();
    void readInfoHeader();
    bool isInfoHeaderValid() const;
    bool isWindowsV4Plus() const { return m_infoHeader.size == 108 || m_infoHeader.size == 124; }
    [[nodiscard]] bool processBitmasks();
    [[nodiscard]] bool processColorTable();
    [[nodiscard]] bool initFrame();
    [[nodiscard]] bool processRLEData();
    [[nodiscard]] bool processNonRLEData(bool inRLE, int numPixels);
    // The pixels of one row (or one absolute run) starting at the given bytes.
    void decodeColorRow(const unsigned char* row, int numPixels);
    void decodeIndexedRow(const unsigned char* row, int numPixels);
    void decodeMaskRow(const unsigned char* row, int numPixels);
    template <int bytesPerPixel> void decodeMaskedRow(const unsigned char* row, int numPixels);
    void fillRun(int endX, RGBA32Buffer::PixelData first, RGBA32Buffer::PixelData second);
    void moveBufferToNextRow();
    bool rowsRemain() const;

    unsigned component(uint32_t pixel, int index) const {
        return ((pixel & m_bitMasks[index]) >> m_bitShiftsRight[index]) << m_bitShiftsLeft[index];
    }

    ImageDecoder* m_parent;
    RGBA32Buffer* m_buffer = nullptr;
    RefPtr<SharedBuffer> m_data;

    size_t m_decodedOffset;
    size_t m_headerOffset;
    size_t m_imageDataOffset;

    InfoHeader m_infoHeader;
    bool m_isOS21x = false;
    bool m_isOS22x = false;
    bool m_isTopDown = false;
    bool m_needToProcessBitmasks = false;
    bool m_needToProcessColorTable = false;

    uint32_t m_bitMasks[cComponents] = {};
    int m_bitShiftsRight[cComponents] = {};
    int m_bitShiftsLeft[cComponents] = {};

    size_t m_tableSizeInBytes = 0;
    // The table's colours as finished opaque pixels, so a lookup gives the stored word.
    Zarn::Vector<RGBA32Buffer::PixelData> m_colorTable;

    int m_coordX = 0;
    int m_coordY = 0;
    // Run-length data is read up to its end-of-bitmap entry, even once the rows have run out.
    bool m_rleEnded = false;

    bool m_seenNonZeroAlphaPixel = false;
    bool m_seenZeroAlphaPixel = false;

    enum AndMaskState { None, NotYetDecoded, Decoding };
    AndMaskState m_andMaskState;
};

} // namespace Tessaron
