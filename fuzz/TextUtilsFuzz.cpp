// The input is two texts separated by the first newline, one unit per byte: a base URL and a
// link, resolved and hashed; then the first text as a pattern searched for in the second, and
// replaced in it.
#include "core/platform/KURL.h"
#include "platform/VisitedLink.h"
#include "platform/text/RegularExpression.h"

#include <cstddef>
#include <cstdint>

using namespace Tessaron;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16)
        return 0;
    const char* text = reinterpret_cast<const char*>(data);
    size_t split = 0;
    while (split < size && text[split] != '\n')
        ++split;
    String first(text, static_cast<unsigned>(split));
    String second = split < size ? String(text + split + 1, static_cast<unsigned>(size - split - 1))
                                 : String("");

    KURL base(first);
    (void)base.host();
    (void)base.path();
    VisitedURLBuffer buffer;
    visitedURL(base, AtomicString(second), buffer);
    (void)visitedLinkHash(base, AtomicString(second));

    RegularExpression expression(first, TextCaseInsensitive);
    (void)expression.match(second, 0);
    (void)expression.searchRev(second);
    String replaced = second;
    replace(replaced, expression, String("<>"));
    return 0;
}
