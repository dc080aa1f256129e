#pragma once
// PNGImageDecoder: PNG on libpng's progressive reader. Each pass hands libpng only the bytes
// that arrived since the last one; rows become premultiplied pixels as they come, so a partly
// loaded image can be drawn.

#include "graphics/image-decoders/ImageDecoder.h"
#include "zarn/OwnPtr.h"

namespace Tessaron {

class PNGImageReader;

class PNGImageDecoder : public ImageDecoder {
public:
    PNGImageDecoder();
    ~PNGImageDecoder() override;

    String filenameExtension() const override { return "png"; }
    void setData(SharedBuffer* data, bool allDataReceived) override;
    // Runs a size-only pass when the size is not known yet.
    bool isSizeAvailable() override;
    // Frame 0 only, decoded as far as the data allows.
    RGBA32Buffer* frameBufferAtIndex(size_t index) override;

    // Called back by libpng during a pass.
    void headerAvailable();
    void rowAvailable(unsigned char* rowBuffer, unsigned rowIndex, int interlacePass);
    void pngComplete();
    // Whether a libpng warning stands for a fault this decoder treats as an error.
    bool isFatalWarning(const char* message) const;

private:
    void decode(bool sizeOnly);
    // Stores one row of libpng's output (8-bit RGB or RGBA) in frame 0.
    void convertRow(const unsigned char* row, unsigned rowIndex);
    // Frame 0 is whole; no reader is needed any more.
    bool isComplete() const;

    OwnPtr<PNGImageReader> m_reader;
};

} // namespace Tessaron
