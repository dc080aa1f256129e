// Untrusted bytes into the string core. Valid UTF-8 must come back unchanged through the
// encoder; everything else must fail cleanly. The same bytes, taken as units, drive the text
// operations, whose results are checked against simple invariants.
#include "FuzzText.h"

#include "core/platform/text/String.h"
#include "core/platform/text/UTF8.h"
#include "zarn/Vector.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Tessaron;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    String decoded = String::fromUTF8(bytes, size);
    if (!decoded.isNull()) {
        size_t length = Unicode::utf8LengthOfUTF16(decoded.characters(), decoded.length());
        char* back = static_cast<char*>(std::malloc(length + 1));
        char* end = Unicode::encodeUTF8(decoded.characters(), decoded.length(), back);
        check(size_t(end - back) == size && !std::memcmp(back, bytes, size));
        std::free(back);
    }

    // Split the input at its first NUL into a text and a pattern.
    size_t cut = 0;
    while (cut < size && data[cut])
        ++cut;
    String text(bytes, static_cast<unsigned>(cut));
    String pattern =
        cut < size ? String(bytes + cut + 1, static_cast<unsigned>(size - cut - 1)) : String("");
    // 16-bit units too, so surrogates and non-Latin-1 text reach the case mapping.
    String wide = textOf(unitsOf(data, size));

    bool ok;
    text.toInt(&ok);
    text.toUInt64(&ok);
    text.toDouble(&ok);
    wide.toFloat(&ok);

    int at = text.find(pattern, 0, false);
    check(at < 0 || unsigned(at) + pattern.length() <= text.length());
    at = text.reverseFind(pattern);
    check(at < 0 || text.substring(at, pattern.length()).startsWith(pattern));

    String replaced = text;
    replaced.replace(pattern, String("<>"));
    check(!pattern.isEmpty() || replaced.impl() == text.impl());

    Zarn::Vector<String> parts;
    text.split(pattern, true, parts);
    check(!parts.isEmpty());

    wide.lower();
    wide.upper();
    wide.foldCase();
    wide.simplifyWhiteSpace();
    wide.stripWhiteSpace();
    return 0;
}
