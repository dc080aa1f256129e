#pragma once
// JPEGImageDecoder: baseline and progressive JPEG on libjpeg, fed incrementally. Each pass hands
// libjpeg the bytes that arrived since the last one; libjpeg suspends where the data ends and
// resumes there next time. Progressive images show pass by pass, each finished pass replacing
// the rows of the one before. Output is always opaque RGB in frame 0.

#include "graphics/image-decoders/SingleFrameImageDecoder.h"

namespace Tessaron {

class JPEGImageReader;

class JPEGImageDecoder : public SingleFrameImageDecoder<JPEGImageDecoder, JPEGImageReader> {
public:
    JPEGImageDecoder();
    ~JPEGImageDecoder() override;

    // What libjpeg may allocate for the coefficients of a multi-scan image (about 2 bytes per
    // pixel per full-size component): enough for a 40-megapixel 4:4:4 or an 80-megapixel 4:2:0
    // photo. Beyond it libjpeg would need a backing store, which this build lacks, and the
    // image fails.
    static constexpr long cMaxLibraryMemory = 512L * 1024 * 1024;

    String filenameExtension() const override { return "jpg"; }
    void setData(SharedBuffer* data, bool allDataReceived) override;
    bool supportsAlpha() const override { return false; }

    // Called by the reader during a pass. outputScanlines writes the rows libjpeg can give now
    // into frame 0 and answers whether the current output pass has written every row;
    // jpegComplete marks frame 0 complete once libjpeg has read the end of the image.
    bool outputScanlines();
    void jpegComplete();

private:
    friend class SingleFrameImageDecoder<JPEGImageDecoder, JPEGImageReader>;

    bool decodePass(bool sizeOnly);

    // libjpeg's arithmetic decoder cannot suspend, so such images wait for all their bytes.
    bool m_allDataReceived = false;
};

extern template class SingleFrameImageDecoder<JPEGImageDecoder, JPEGImageReader>;

} // namespace Tessaron
