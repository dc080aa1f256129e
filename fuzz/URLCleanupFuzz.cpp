// Any text of UTF-16 units (two bytes each, low byte first) through URL clean-up, beside a
// direct model of its steps on std::u16string.
#include "FuzzText.h"

#include "document/style/CSSHelper.h"

#include "tests/support/URLCleanupModel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Tessaron;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text = unitsOf(data, size);
    String result = deprecatedParseURL(textOf(text));
    check(!result.isNull() && unitsOf(result) == URLCleanupModel::clean(text));
    return 0;
}
