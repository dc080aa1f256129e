#pragma once
// PNGImageDecoder: PNG on libpng's progressive reader. Each pass hands libpng only the bytes
// that arrived since the last one; rows become premultiplied pixels as they come, so a partly
// loaded image can be drawn.

#include "graphics/image-decoders/SingleFrameImageDecoder.h"

namespace Tessaron {

class PNGImageReader;

class PNGImageDecoder : public SingleFrameImageDecoder<PNGImageDecoder, PNGImageReader> {
public:
    PNGImageDecoder();
    ~PNGImageDecoder() override;

    String filenameExtension() const override { return "png"; }

    // Called back by libpng during a pass.
    void headerAvailable();
    void rowAvailable(unsigned char* rowBuffer, unsigned rowIndex, int interlacePass);
    void pngComplete();
    // Whether a libpng warning stands for a fault this decoder treats as an error.
    bool isFatalWarning(const char* message) const;

private:
    friend class SingleFrameImageDecoder<PNGImageDecoder, PNGImageReader>;

    bool decodePass(bool sizeOnly);
    // Stores one row of libpng's output (8-bit RGB or RGBA) in frame 0.
    void convertRow(const unsigned char* row, unsigned rowIndex);
};

extern template class SingleFrameImageDecoder<PNGImageDecoder, PNGImageReader>;

} // namespace Tessaron
