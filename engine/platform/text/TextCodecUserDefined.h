#pragma once
// x-user-defined: bytes 00-7F are ASCII and bytes 80-FF map to U+F780-U+F7FF, so binary data
// read as text comes back byte for byte.

#include "core/platform/text/TextCodec.h"

namespace Tessaron {

class TextCodecUserDefined : public TextCodec {
public:
    static void registerEncodingNames(EncodingNameRegistrar);
    static void registerCodecs(TextCodecRegistrar);

    String decode(const char*, unsigned length, bool flush, bool stopOnError,
                  bool& sawError) override;
    CString encode(const UChar*, unsigned length, UnencodableHandling) override;
};

} // namespace Tessaron
