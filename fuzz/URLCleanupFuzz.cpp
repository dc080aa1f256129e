// Any text of UTF-16 units (two bytes each, low byte first) through URL clean-up, beside a
// direct model of its steps on std::u16string.
#include "document/CSSHelper.h"

#include "support/URLCleanupModel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Tessaron;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    String result = deprecatedParseURL(
        String(reinterpret_cast<const UChar*>(text.data()), static_cast<unsigned>(text.size())));
    std::u16string expected = URLCleanupModel::clean(text);
    if (result.isNull() || std::u16string(reinterpret_cast<const char16_t*>(result.characters()),
                                          result.length()) != expected)
        abort();
    return 0;
}
