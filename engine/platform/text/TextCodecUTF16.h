#pragma once
// UTF-16 in either byte order. A chunk may end inside a unit: the odd byte is kept for the
// next chunk. Unpaired surrogates pass through both ways, and nothing is unencodable.

#include "core/platform/text/TextCodec.h"

#include <cstdint>

namespace Tessaron {

class TextCodecUTF16 : public TextCodec {
public:
    static void registerEncodingNames(EncodingNameRegistrar);
    static void registerCodecs(TextCodecRegistrar);

    explicit TextCodecUTF16(bool littleEndian) : m_littleEndian(littleEndian) {}

    String decode(const char*, unsigned length, bool flush, bool stopOnError,
                  bool& sawError) override;
    CString encode(const UChar*, unsigned length, UnencodableHandling) override;

private:
    bool m_littleEndian;
    bool m_haveBufferedByte = false;
    uint8_t m_bufferedByte = 0;
};

} // namespace Tessaron
