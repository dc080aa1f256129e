#include "network/Cookie.h"

#include "zarn/CurrentTime.h"

#include <cmath>
#include <cstring>

namespace Tessaron {

Cookie::Cookie(double lastAccessed) : m_lastAccessed(lastAccessed) {}

Cookie::Cookie(const String& name, const String& value, const String& domain, const String& path,
               double expiry, double lastAccessed, bool secure, bool httpOnly)
    : m_name(name), m_value(value), m_domain(domain), m_path(path), m_expiry(expiry),
      m_secure(secure), m_httpOnly(httpOnly), m_session(false), m_lastAccessed(lastAccessed) {}

Cookie::~Cookie() = default;

void Cookie::setMaxAge(const String& text) {
    bool ok = false;
    double seconds = text.toDouble(&ok);
    // Text that is no number, or a number too large to hold, would otherwise wipe an expiry
    // that an earlier Expires attribute set.
    if (!ok || !std::isfinite(seconds))
        return;
    m_expiry = seconds;
    m_session = false;
    if (seconds)
        m_expiry = currentTime() + seconds;
}

bool Cookie::hasExpired() const {
    return hasExpired(currentTime());
}

bool Cookie::isUnderSizeLimit() const {
    // In 64 bits: two bodies near the longest length would wrap an unsigned sum to a small one.
    return uint64_t{m_name.length()} + m_value.length() + 2 <= maxSize;
}

static UChar* appendUnits(UChar* out, const String& text) {
    if (unsigned length = text.length()) {
        std::memcpy(out, text.characters(), length * sizeof(UChar));
        out += length;
    }
    return out;
}

String Cookie::toNameValuePair() const {
    uint64_t length = uint64_t{m_name.length()} + m_value.length() + 2;
    if (length > StringImpl::maxLength)
        return String();
    UChar* data;
    RefPtr<StringImpl> body = StringImpl::createUninitialized(static_cast<unsigned>(length), data);
    if (!body)
        return String();
    data = appendUnits(data, m_name);
    *data++ = '=';
    data = appendUnits(data, m_value);
    *data = ';';
    return String(body);
}

String Cookie::toString() const {
    return m_name + " = " + m_value + "; Domain = " + m_domain + "; Path = " + m_path;
}

} // namespace Tessaron
