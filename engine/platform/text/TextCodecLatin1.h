#pragma once
// The codec of windows-1252, ISO-8859-1 and US-ASCII: all three names decode and encode with
// the windows-1252 table, as pages labelled with the other two are written in it.

#include "core/platform/text/TextCodec.h"

namespace Tessaron {

class TextCodecLatin1 : public TextCodec {
public:
    static void registerEncodingNames(EncodingNameRegistrar);
    static void registerCodecs(TextCodecRegistrar);

    String decode(const char*, unsigned length, bool flush, bool stopOnError,
                  bool& sawError) override;
    CString encode(const UChar*, unsigned length, UnencodableHandling) override;
};

} // namespace Tessaron
