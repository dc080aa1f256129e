#pragma once
// Turns cookie text (a Set-Cookie header's value, or what a script assigns to a document's
// cookies) into cookies for one URL, whose host and path give the defaults. The parser checks
// no domain or path against the URL: that is the cookie manager's part.

#include "core/platform/KURL.h"
#include "zarn/Vector.h"

namespace Tessaron {

class Cookie;

class CookieParser {
public:
    explicit CookieParser(const KURL&);
    ~CookieParser();

    // One cookie per line (lines end at every CR and every LF), in text order; lines that give
    // no cookie are left out. The caller owns the cookies.
    Zarn::Vector<Cookie*> parse(const String&);
    // The units [start, end) of the text as one cookie last accessed at the given time, or
    // null when the text is refused. The caller owns the cookie.
    Cookie* parseOneCookie(const String&, unsigned start, unsigned end, double time);

private:
    KURL m_url;
    // "." + host and the whole path, made once and shared by every cookie that takes them.
    String m_defaultDomain;
    String m_defaultPath;
};

} // namespace Tessaron
