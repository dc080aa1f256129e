// ICU stays out of the shared header: its UChar clashes with ours in files that use Tessaron.
#include "TextTestSupport.h"

#include "platform/text/TextEncoding.h"

#include <unicode/ucnv.h>

namespace TextTestSupport {

std::vector<std::string> wideEncodingNamesFromICU() {
    std::vector<std::string> names;
    int32_t available = ucnv_countAvailable();
    for (int32_t i = 0; i < available; ++i) {
        const char* converterName = ucnv_getAvailableName(i);
        // Fresh for each converter, because ICU calls do nothing when handed a code that already
        // holds a failure: one failed open would make every later one fail.
        UErrorCode error = U_ZERO_ERROR;
        UConverter* converter = ucnv_open(converterName, &error);
        if (U_FAILURE(error))
            continue;
        UConverterType type = ucnv_getType(converter);
        // Only the type is needed from the open converter, so closing it here covers both the skip
        // below and the alias loop, which works by name.
        ucnv_close(converter);
        bool wide = type == UCNV_UTF16 || type == UCNV_UTF16_BigEndian ||
                    type == UCNV_UTF16_LittleEndian || type == UCNV_UTF32 ||
                    type == UCNV_UTF32_BigEndian || type == UCNV_UTF32_LittleEndian;
        if (!wide)
            continue;
        uint16_t aliasCount = ucnv_countAliases(converterName, &error);
        for (uint16_t k = 0; U_SUCCESS(error) && k < aliasCount; ++k) {
            const char* alias = ucnv_getAlias(converterName, k, &error);
            // An alias the registry rejects is just skipped, while an ICU failure also ends the
            // loop through its condition.
            if (U_SUCCESS(error) && alias && Tessaron::TextEncoding(alias).isValid())
                names.push_back(alias);
        }
    }
    return names;
}

} // namespace TextTestSupport
