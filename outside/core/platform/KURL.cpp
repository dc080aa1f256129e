/*
 * Parses an absolute URL from left to right, copying it into a buffer and noting the offset there
 * at which each part starts and ends. The accessors only cut the text at those offsets, so text
 * and offsets have to change together: the editing methods reset or reparse the whole object
 * instead of patching it. A parse that fails late has already set some fields, which the
 * constructor clears before it stores the text.
 */
#include "core/platform/KURL.h"

#include "zarn/ASCIICType.h"
#include "zarn/Vector.h"

namespace Tessaron {

namespace {

bool isSchemeChar(UChar c) {
    return isASCIIAlphanumeric(c) || c == '+' || c == '-' || c == '.';
}

// The first index in [from, to) whose unit is one of the given ones, or to.
unsigned findAny(const UChar* s, unsigned from, unsigned to, const char* units) {
    for (unsigned i = from; i < to; ++i) {
        for (const char* u = units; *u; ++u) {
            if (s[i] == static_cast<UChar>(*u))
                return i;
        }
    }
    return to;
}

using Buffer = Zarn::Vector<UChar, 256>;

void appendRange(Buffer& out, const UChar* s, unsigned from, unsigned to) {
    out.append(s + from, to - from);
}

void appendLowered(Buffer& out, const UChar* s, unsigned from, unsigned to) {
    for (unsigned i = from; i < to; ++i)
        out.append(toASCIILower(s[i]));
}

} // namespace

KURL::KURL(const String& text) {
    if (!parse(text)) {
        *this = KURL();
        m_string = text;
    }
}

bool KURL::parse(const String& text) {
    const UChar* s = text.characters();
    unsigned n = text.length();
    if (!n)
        return false;
    // One space or control character anywhere rejects the text; nothing is trimmed first.
    for (unsigned i = 0; i < n; ++i) {
        if (s[i] <= 0x20 || s[i] == 0x7F)
            return false;
    }

    if (!isASCIIAlpha(s[0]))
        return false;
    unsigned pos = 1;
    while (pos < n && isSchemeChar(s[pos]))
        ++pos;
    if (pos == n || s[pos] != ':')
        return false;

    // Offsets are taken from this buffer, not from the input, because the added "/" can make the
    // two differ in length.
    Buffer out;
    appendLowered(out, s, 0, pos);
    m_schemeEnd = out.size();
    out.append(':');
    ++pos;

    bool hasAuthority = pos + 1 < n && s[pos] == '/' && s[pos + 1] == '/';
    if (hasAuthority) {
        out.append('/');
        out.append('/');
        unsigned authorityStart = pos + 2;
        unsigned authorityEnd = findAny(s, authorityStart, n, "/?#");

        unsigned hostBegin = authorityStart;
        m_userStart = out.size();
        for (unsigned i = authorityEnd; i > authorityStart; --i) {
            if (s[i - 1] == '@') {
                hostBegin = i;
                break;
            }
        }
        if (hostBegin != authorityStart) {
            unsigned at = hostBegin - 1;
            // The first ':' ends the user name, so "u:p:q@" gives the password "p:q". Without one,
            // colon equals at and the password range stays empty.
            unsigned colon = findAny(s, authorityStart, at, ":");
            appendRange(out, s, authorityStart, colon);
            m_userEnd = out.size();
            appendRange(out, s, colon, at);
            m_passwordEnd = out.size();
            out.append('@');
        } else {
            m_userEnd = m_passwordEnd = out.size();
        }

        unsigned hostStop;
        // A bracketed host contains colons of its own, so the port is looked for only after the
        // ']': "[::1]:80" gives the host "[::1]" and port 80.
        if (hostBegin < authorityEnd && s[hostBegin] == '[') {
            hostStop = findAny(s, hostBegin, authorityEnd, "]");
            if (hostStop == authorityEnd)
                return false;
            ++hostStop;
            if (hostStop < authorityEnd && s[hostStop] != ':')
                return false;
        } else {
            hostStop = authorityEnd;
            for (unsigned i = authorityEnd; i > hostBegin; --i) {
                if (s[i - 1] == ':') {
                    hostStop = i - 1;
                    break;
                }
            }
        }
        m_hostStart = out.size();
        appendLowered(out, s, hostBegin, hostStop);
        m_hostEnd = out.size();

        if (hostStop < authorityEnd) {
            // An empty port is allowed and names none; digits beyond 65535 are no port.
            unsigned value = 0;
            for (unsigned i = hostStop + 1; i < authorityEnd; ++i) {
                if (!isASCIIDigit(s[i]))
                    return false;
                value = value * 10 + (s[i] - '0');
                // Testing after each digit keeps value from overflowing, however many digits
                // follow: it never passes 65535 * 10 + 9.
                if (value > 0xFFFF)
                    return false;
            }
            m_port = static_cast<unsigned short>(value);
            appendRange(out, s, hostStop, authorityEnd);
        }
        m_portEnd = out.size();
        pos = authorityEnd;
    } else {
        // For "about:blank" all of these are 6, so the path is "blank".
        m_userStart = m_userEnd = m_passwordEnd = m_hostStart = m_hostEnd = m_portEnd = out.size();
    }

    unsigned pathStop = findAny(s, pos, n, "?#");
    if (hasAuthority && pathStop == pos)
        out.append('/');
    else
        appendRange(out, s, pos, pathStop);
    m_pathEnd = out.size();
    m_pathAfterLastSlash = m_portEnd;
    for (unsigned i = m_pathEnd; i > m_portEnd; --i) {
        if (out[i - 1] == '/') {
            m_pathAfterLastSlash = i;
            break;
        }
    }
    appendRange(out, s, pathStop, n);

    // When canonicalising changed nothing, the given string is kept and no second one is built
    // from the buffer.
    if (out.size() == n && equal(text.impl(), out.data(), n))
        m_string = text;
    else
        m_string = String::adopt(out);
    if (m_string.isNull())
        return false;
    m_isValid = true;
    return true;
}

String KURL::protocol() const {
    return part(0, m_schemeEnd);
}

String KURL::host() const {
    return part(m_hostStart, m_hostEnd);
}

String KURL::user() const {
    return part(m_userStart, m_userEnd);
}

String KURL::pass() const {
    // The password follows the ':' after the user name.
    return m_passwordEnd > m_userEnd ? part(m_userEnd + 1, m_passwordEnd) : String("");
}

String KURL::path() const {
    return part(m_portEnd, m_pathEnd);
}

void KURL::invalidate() {
    // The text is saved first because the reset below empties m_string.
    String text = m_string;
    *this = KURL();
    m_string = text;
}

void KURL::removeCredentials() {
    if (!m_isValid || m_userStart == m_hostStart)
        return;
    // Without the user information the rest reads back exactly as it was parsed.
    *this = KURL(m_string.left(m_userStart) + m_string.substring(m_hostStart));
}

bool KURL::protocolIs(const char* scheme) const {
    if (!m_isValid || !scheme)
        return false;
    const UChar* s = m_string.characters();
    unsigned i = 0;
    // Testing for the argument's terminator first keeps the loop from reading past a shorter
    // argument. The final test refuses a longer one, so "https" does not match a stored "http".
    for (; i < m_schemeEnd; ++i) {
        if (!scheme[i] || s[i] != toASCIILower(static_cast<unsigned char>(scheme[i])))
            return false;
    }
    return !scheme[i];
}

} // namespace Tessaron
