#pragma once
// BMPImageDecoder: Windows and OS/2 bitmap files. It reads the 14-byte file header and drives
// one BMPImageReader over the rest.

#include "graphics/image-decoders/ImageDecoder.h"
#include "zarn/OwnPtr.h"

namespace Tessaron {

class BMPImageReader;

class BMPImageDecoder : public ImageDecoder {
public:
    BMPImageDecoder();
    ~BMPImageDecoder() override;

    String filenameExtension() const override { return "bmp"; }
    void setData(SharedBuffer* data, bool allDataReceived) override;
    // Runs a size-only pass when the size is not known yet.
    bool isSizeAvailable() override;
    // Frame 0 only, decoded as far as the data allows.
    RGBA32Buffer* frameBufferAtIndex(size_t index) override;

private:
    // Fails the decoder when the pass cannot finish although every byte has arrived.
    void decodeWithCheckForDataEnded(bool onlySize);
    bool decode(bool onlySize);
    bool processFileHeader(size_t& imageDataOffset);

    bool m_allDataReceived = false;
    size_t m_decodedOffset = 0;
    OwnPtr<BMPImageReader> m_reader;
};

} // namespace Tessaron
