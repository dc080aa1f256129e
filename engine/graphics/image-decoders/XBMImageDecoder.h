#pragma once
// XBMImageDecoder: X bitmaps, C source text with #define lines for the width and height and an
// array of 8-bit ("char", X11) or 16-bit ("short", X10) numbers whose bits are the pixels: set
// bits opaque black, clear ones transparent. Decoding resumes at the next unread number.

#include "graphics/image-decoders/ImageDecoder.h"
#include "zarn/Vector.h"

#include <cstddef>
#include <cstdint>

namespace Tessaron {

class XBMImageDecoder : public ImageDecoder {
public:
    // Neither side of an X bitmap may be larger.
    static constexpr long cMaxSide = 65535;

    XBMImageDecoder();
    ~XBMImageDecoder() override;

    String filenameExtension() const override { return "xbm"; }
    // Copies the text received so far, NUL-terminated for the C library's parsers.
    void setData(SharedBuffer* data, bool allDataReceived) override;
    // Runs a size-only pass when the size is not known yet.
    bool isSizeAvailable() override;
    // Frame 0 only, decoded as far as the text allows.
    RGBA32Buffer* frameBufferAtIndex(size_t index) override;

private:
    enum DataType { Unknown, X10, X11 };

    // False while more text is needed or after a failure; fails the decoder when the text is
    // complete and still not enough.
    bool decode(bool sizeOnly);
    [[nodiscard]] bool decodeHeader();
    [[nodiscard]] bool decodeData();
    [[nodiscard]] bool decodeDatum(uint16_t& result);
    // One "#define name number" from p on; false when it is not (yet) all there.
    [[nodiscard]] bool readDefine(const char*& p, bool skipLeadingSpace, long& value) const;

    const char* text() const { return m_xbmString.data(); }
    const char* textEnd() const { return m_xbmString.data() + m_xbmString.size() - 1; }

    Zarn::Vector<char> m_xbmString;
    size_t m_decodeOffset = 0;
    bool m_allDataReceived = false;
    bool m_decodedHeader = false;
    DataType m_dataType = Unknown;
    uint64_t m_bitsDecoded = 0;
};

} // namespace Tessaron
