// Cookie text for a URL, both from untrusted bytes: the URL runs up to the first NUL and the
// cookie text follows it (UTF-8, or one unit per byte when it is no UTF-8). Every cookie made
// must respect the size limit and carry a domain that starts with "."; the manager then stores
// them and builds the Cookie header for the same URL.
#include "FuzzText.h"

#include "core/network/CookieManager.h"
#include "core/platform/KURL.h"
#include "network/Cookie.h"
#include "network/CookieParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Tessaron;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const char* nul = static_cast<const char*>(memchr(bytes, 0, size));
    size_t urlLength = nul ? static_cast<size_t>(nul - bytes) : 0;
    size_t textStart = nul ? urlLength + 1 : 0;
    KURL url(textOf(bytes, urlLength));
    String text = textOf(bytes + textStart, size - textStart);

    CookieParser parser(url);
    for (Cookie* cookie : parser.parse(text)) {
        check(cookie->isUnderSizeLimit());
        check(cookie->name().length() + cookie->value().length() + 2 <= Cookie::maxSize);
        check(!cookie->domain().isEmpty() && cookie->domain()[0] == '.');
        check(!cookie->path().isNull() || url.path().isEmpty());
        check(cookie->toNameValuePair().length() ==
              cookie->name().length() + cookie->value().length() + 2);
        delete cookie;
    }
    // Bounds past the text are clamped, never read.
    if (size >= 2) {
        unsigned start = data[0] % 8, end = data[1] * 64u;
        delete parser.parseOneCookie(text, start, end, 0);
    }

    CookieManager& manager = cookieManager();
    manager.setCookies(url, text);
    check(manager.cookieCount() <= CookieManager::maxCookieCount);
    String header = manager.getCookies(url);
    check(header.isEmpty() || header[header.length() - 1] == ';');
    manager.removeAllCookies();
    cookieBackingStore().clearCalls();
    return 0;
}
