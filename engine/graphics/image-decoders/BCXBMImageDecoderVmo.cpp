#include "graphics/image-decoders/XBMImageDecoder.h"

#include "platform/SharedBuffer.h"
#include "zarn/ASCIICType.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Tessaron {

static const char* skipSpaces(const char* p) {
    while (isASCIISpace(*p))
        ++p;
    return p;
}

XBMImageDecoder::XBMImageDecoder() {
    m_xbmString.append('\0');
}

XBMImageDecoder::~XBMImageDecoder() = default;

void XBMImageDecoder::setData(SharedBuffer* data, bool allDataReceived) {
    if (m_failed)
        return;
    ImageDecoder::setData(data, allDataReceived);
    m_allDataReceived = allDataReceived;
    // Every pass copies all the text so far, so that it stays one NUL-terminated string.
    m_xbmString.shrink(0);
    m_xbmString.append(dataBytes(), dataSize());
    m_xbmString.append('\0');
}

bool XBMImageDecoder::isSizeAvailable() {
    if (!m_failed && !sizeAvailableFlag())
        decode(true);
    return ImageDecoder::isSizeAvailable();
}

RGBA32Buffer* XBMImageDecoder::frameBufferAtIndex(size_t index) {
    if (index)
        return nullptr;
    if (m_frameBufferCache.isEmpty())
        m_frameBufferCache.grow(1);
    RGBA32Buffer& frame = m_frameBufferCache[0];
    if (m_failed || !sizeAvailableFlag()) {
        decode(true);
        if (!sizeAvailableFlag())
            return &frame;
    }
    if (frame.status() == RGBA32Buffer::FrameEmpty) {
        IntSize imageSize = size();
        if (!frame.setSize(imageSize.width(), imageSize.height())) {
            setFailed();
            return nullptr;
        }
        frame.setStatus(RGBA32Buffer::FramePartial);
        frame.setRect(IntRect(0, 0, imageSize.width(), imageSize.height()));
    }
    if (frame.status() == RGBA32Buffer::FramePartial)
        decode(false);
    return &frame;
}

bool XBMImageDecoder::decode(bool sizeOnly) {
    if (m_failed)
        return false;
    bool done;
    if (!m_decodedHeader) {
        done = decodeHeader();
        if (done && !sizeOnly)
            done = decodeData();
    } else {
        done = sizeOnly || decodeData();
    }
    if (!done && m_allDataReceived)
        setFailed();
    return done;
}

bool XBMImageDecoder::readDefine(const char*& p, bool skipLeadingSpace, long& value) const {
    static constexpr char keyword[] = "#define";
    const char* at = skipLeadingSpace ? skipSpaces(p) : p;
    if (std::strncmp(at, keyword, sizeof keyword - 1))
        return false;
    // The name: any run of non-space characters.
    at = skipSpaces(at + sizeof keyword - 1);
    const char* name = at;
    while (*at && !isASCIISpace(*at))
        ++at;
    if (at == name || at == textEnd())
        return false;
    // A number that reaches the end of the text may have more digits to come, and so may one
    // followed by letters and digits up to the end while more text is coming: "0x" so far
    // reads as 0 followed by an 'x'.
    char* after;
    value = std::strtol(at, &after, 0);
    if (after == at || after == textEnd())
        return false;
    const char* rest = after;
    while (rest != textEnd() && isASCIIAlphanumeric(*rest))
        ++rest;
    if (rest == textEnd() && !m_allDataReceived)
        return false;
    p = after;
    return true;
}

bool XBMImageDecoder::decodeHeader() {
    if (!sizeAvailableFlag()) {
        const char* p = text() + m_decodeOffset;
        long width, height;
        if (!readDefine(p, false, width) || !readDefine(p, true, height))
            return false;
        if (width <= 0 || width > cMaxSide || height <= 0 || height > cMaxSide) {
            setFailed();
            return false;
        }
        if (!setSize(width, height))
            return false;
        m_decodeOffset = p - text();
    }

    if (m_dataType == Unknown) {
        const char* from = text() + m_decodeOffset;
        if (const char* x11 = std::strstr(from, " char ")) {
            m_dataType = X11;
            m_decodeOffset = x11 - text() + 6;
        } else if (const char* x10 = std::strstr(from, " short ")) {
            // A " char " anywhere in the text would still win ("short signed char"), so the
            // 16-bit reading waits for all of it: otherwise the type would depend on where
            // the pieces of the text happened to end.
            if (!m_allDataReceived)
                return false;
            m_dataType = X10;
            m_decodeOffset = x10 - text() + 7;
        } else {
            return false;
        }
    }

    const char* brace = std::strchr(text() + m_decodeOffset, '{');
    if (!brace)
        return false;
    m_decodeOffset = brace - text() + 1;
    m_decodedHeader = true;
    return true;
}

bool XBMImageDecoder::decodeDatum(uint16_t& result) {
    const char* start = text() + m_decodeOffset;
    char* after;
    unsigned long value = std::strtoul(start, &after, 0);
    // A number that reaches the end of the text may have more digits to come.
    if (after == start || after == textEnd())
        return false;
    const uint16_t low = static_cast<uint16_t>(value);
    // "0x" whose digits have not arrived yet.
    if (!low && (*after == 'x' || *after == 'X'))
        return false;
    const char* p = skipSpaces(after);
    if (p == textEnd())
        return false;
    if (*p != ',' && *p != '}') {
        setFailed();
        return false;
    }
    result = low;
    m_decodeOffset = p + 1 - text();
    return true;
}

bool XBMImageDecoder::decodeData() {
    if (m_frameBufferCache.isEmpty() || !m_frameBufferCache[0].pixels())
        return false;
    RGBA32Buffer& frame = m_frameBufferCache[0];
    const int width = size().width();
    const uint64_t pixels = uint64_t(width) * size().height();
    const int bitsPerDatum = m_dataType == X11 ? 8 : 16;
    while (m_bitsDecoded < pixels) {
        uint16_t value;
        if (!decodeDatum(value))
            return false;
        const int y = static_cast<int>(m_bitsDecoded / width);
        const int x = static_cast<int>(m_bitsDecoded % width);
        // A number never spans two rows: bits past the row's end are padding.
        const int count = std::min(bitsPerDatum, width - x);
        RGBA32Buffer::PixelData* out = frame.pixelAt(x, y);
        for (int j = 0; j < count; ++j)
            out[j] = (value >> j) & 1 ? 0xFF000000u : 0;
        m_bitsDecoded += count;
    }
    frame.setStatus(RGBA32Buffer::FrameComplete);
    return true;
}

} // namespace Tessaron
