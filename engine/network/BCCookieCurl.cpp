// The platform half of Cookie: expiry dates are read by libcurl's date parser, which takes the
// forms servers send (RFC 1123, RFC 850, asctime) and many looser ones.
#include "network/Cookie.h"

#include "platform/text/CString.h"

#include <curl/curl.h>

namespace Tessaron {

void Cookie::setExpiry(const String& text) {
    if (text.isEmpty())
        return;
    m_session = false;
    time_t seconds = curl_getdate(text.utf8().data(), nullptr);
    m_expiry = static_cast<double>(seconds);
    if (seconds == -1)
        m_session = true;
}

} // namespace Tessaron
