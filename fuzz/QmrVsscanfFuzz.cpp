// Fuzzes the curses port's scanner. The input is a format, a NUL, then the text to scan. Every
// argument slot is as large as the text, so no conversion the format asks for can overrun it;
// the scanner itself must never read past either text nor claim more items than it could store.
#include "curses/qmrutil.h"
#include "support/QmrScan.h"

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kArguments = 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    size_t formatLength = split ? size_t(split - data) : size;
    std::string format(reinterpret_cast<const char*>(data), formatLength);
    std::string input =
        split ? std::string(reinterpret_cast<const char*>(split + 1), size - formatLength - 1)
              : std::string();
    // Texts end at their first NUL, as C strings do.
    input.resize(std::strlen(input.c_str()));

    // At most kArguments conversions: cut the format before the next '%'.
    size_t percents = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && ++percents > kArguments) {
            format.resize(i);
            break;
        }
    }

    // Room for the longest string a conversion can store, or a long or a double.
    size_t slotSize = input.size() + 1 > sizeof(double) ? input.size() + 1 : sizeof(double);
    std::vector<std::vector<uint64_t>> slots(kArguments,
                                             std::vector<uint64_t>((slotSize + 7) / 8 + 1));
    void* a[kArguments];
    for (size_t i = 0; i < kArguments; ++i)
        a[i] = slots[i].data();

    int result = qmrScan(input.c_str(), format.c_str(), a[0], a[1], a[2], a[3], a[4], a[5], a[6],
                         a[7], a[8], a[9], a[10], a[11], a[12], a[13], a[14], a[15]);
    if (result < -1 || result > int(percents))
        std::abort();
    return 0;
}
