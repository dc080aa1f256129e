#pragma once
// Stand-in: the ICU codec family: ICU's converters in a base and an extended set.
// For every encoding the built-in codecs do not serve; it belongs to the rest of the engine, the
// built-in codecs and the registry are the system's own. The main thread keeps one converter
// open in the thread-global data (ICUConverterWrapper). The base set holds the encodings most
// documents use and is registered on the registry's first lookup; the extended set is every
// other converter ICU has, registered on the first lookup that misses.

#include "core/platform/text/TextCodec.h"

struct UConverter;

namespace Tessaron {

class TextCodecICU : public TextCodec {
public:
    static void registerBaseEncodingNames(EncodingNameRegistrar);
    static void registerBaseCodecs(TextCodecRegistrar);
    static void registerExtendedEncodingNames(EncodingNameRegistrar);
    static void registerExtendedCodecs(TextCodecRegistrar);

    // True when the converter an encoding name opens reads more than one byte for every
    // character (the UTF-16 and UTF-32 families under any of their names): such text can never
    // be read as ASCII, so a declaration written in ASCII cannot truly name it.
    static bool usesWideCodeUnits(const char* encodingName);

    // converterName is the ICU name of the converter to open, text that lives as long as the
    // process.
    explicit TextCodecICU(const char* converterName) : m_converterName(converterName) {}
    ~TextCodecICU() override;

    String decode(const char*, unsigned length, bool flush, bool stopOnError,
                  bool& sawError) override;
    CString encode(const UChar*, unsigned length, UnencodableHandling) override;

private:
    [[nodiscard]] bool createICUConverter();
    void releaseICUConverter();

    const char* m_converterName;
    UConverter* m_converterICU = nullptr;
};

} // namespace Tessaron
