#include "network/CookieParser.h"

#include "network/Cookie.h"
#include "zarn/ASCIICType.h"
#include "zarn/CurrentTime.h"
#include "zarn/OwnPtr.h"

namespace Tessaron {

namespace {

// Cookie text knows only spaces and tabs as whitespace.
bool isCookieSpace(UChar c) {
    return c == ' ' || c == '\t';
}

unsigned skipSpaces(const UChar* text, unsigned position, unsigned end) {
    while (position < end && isCookieSpace(text[position]))
        ++position;
    return position;
}

unsigned trimSpacesBefore(const UChar* text, unsigned start, unsigned end) {
    while (end > start && isCookieSpace(text[end - 1]))
        --end;
    return end;
}

unsigned findUnit(const UChar* text, UChar unit, unsigned position, unsigned end) {
    while (position < end && text[position] != unit)
        ++position;
    return position;
}

// The units [start, end) without surrounding spaces and tabs; null when nothing is left.
String trimmedText(const UChar* text, unsigned start, unsigned end) {
    start = skipSpaces(text, start, end);
    end = trimSpacesBefore(text, start, end);
    return start < end ? String(text + start, end - start) : String();
}

enum class Attribute { Unknown, Comment, Domain, Expires, HttpOnly, MaxAge, Path, Secure, Version };

// Whether the name starts with the keyword (lowercase ASCII), ignoring ASCII case. Only ASCII
// letters fold: a keyword is matched by its letters, not by look-alikes that fold to them.
bool startsWithKeyword(const UChar* name, unsigned length, const char* keyword) {
    for (unsigned i = 0; keyword[i]; ++i) {
        if (i == length)
            return false;
        if (toASCIILower(name[i]) != static_cast<unsigned char>(keyword[i]))
            return false;
    }
    return true;
}

// A name counts as the keyword it begins with ("Securely" is Secure). No keyword begins with
// another, and each has its own first letter.
Attribute attributeFor(const UChar* name, unsigned length) {
    if (!length)
        return Attribute::Unknown;
    struct Keyword {
        const char* text;
        Attribute attribute;
    };
    static constexpr Keyword keywords[] = {
        {"comment", Attribute::Comment}, {"domain", Attribute::Domain},
        {"expires", Attribute::Expires}, {"httponly", Attribute::HttpOnly},
        {"max-age", Attribute::MaxAge},  {"path", Attribute::Path},
        {"secure", Attribute::Secure},   {"version", Attribute::Version},
    };
    UChar first = toASCIILower(name[0]);
    for (const Keyword& keyword : keywords) {
        if (first == keyword.text[0])
            return startsWithKeyword(name, length, keyword.text) ? keyword.attribute
                                                                 : Attribute::Unknown;
    }
    return Attribute::Unknown;
}

} // namespace

CookieParser::CookieParser(const KURL& url)
    : m_url(url), m_defaultDomain("." + url.host()), m_defaultPath(url.path()) {}

CookieParser::~CookieParser() = default;

Zarn::Vector<Cookie*> CookieParser::parse(const String& text) {
    double now = currentTime();
    Zarn::Vector<Cookie*> cookies;
    const UChar* units = text.characters();
    unsigned length = text.length();
    unsigned lineStart = 0;
    for (unsigned i = 0; i <= length; ++i) {
        if (i < length && units[i] != '\r' && units[i] != '\n')
            continue;
        if (Cookie* cookie = parseOneCookie(text, lineStart, i, now))
            cookies.append(cookie);
        lineStart = i + 1;
    }
    return cookies;
}

Cookie* CookieParser::parseOneCookie(const String& string, unsigned start, unsigned end,
                                     double time) {
    const UChar* text = string.characters();
    if (end > string.length())
        end = string.length();
    if (start > end)
        start = end;

    OwnPtr<Cookie> cookie(new Cookie(time));

    // The first part: name=value, or a value alone. An "=" at its very start separates
    // nothing, so "=abc" is a nameless cookie with the value abc.
    unsigned partEnd = findUnit(text, ';', start, end);
    unsigned separator = start < partEnd ? findUnit(text, '=', start + 1, partEnd) : partEnd;
    if (separator < partEnd) {
        cookie->m_name = trimmedText(text, start, separator);
        if (cookie->m_name.isNull())
            return nullptr;
        cookie->m_value = trimmedText(text, separator + 1, partEnd);
    } else {
        unsigned valueStart = skipSpaces(text, start, partEnd);
        unsigned valueEnd = trimSpacesBefore(text, valueStart, partEnd);
        if (valueStart < valueEnd && text[valueStart] == '=')
            ++valueStart;
        if (valueStart < valueEnd)
            cookie->m_value = String(text + valueStart, valueEnd - valueStart);
        // An empty or blank line, or a lone "=", names nothing: storing it would send a bare
        // "=;" with every request.
        if (cookie->m_value.isNull())
            return nullptr;
    }

    for (unsigned position = partEnd; position < end;) {
        unsigned attributeStart = skipSpaces(text, position + 1, end);
        unsigned attributeEnd = findUnit(text, ';', attributeStart, end);
        position = attributeEnd;
        if (attributeStart == attributeEnd)
            continue;
        unsigned nameEnd = attributeStart < attributeEnd
                               ? findUnit(text, '=', attributeStart + 1, attributeEnd)
                               : attributeEnd;
        String value =
            nameEnd < attributeEnd ? trimmedText(text, nameEnd + 1, attributeEnd) : String();

        switch (attributeFor(text + attributeStart, nameEnd - attributeStart)) {
        case Attribute::Comment:
            break;
        case Attribute::Domain:
            // An empty Domain counts as absent: "." alone would cover every host.
            if (!value.isEmpty())
                cookie->m_domain = value[0] == '.' ? value : "." + value;
            break;
        case Attribute::Expires:
            cookie->setExpiry(value);
            break;
        case Attribute::HttpOnly:
            cookie->m_httpOnly = true;
            break;
        case Attribute::MaxAge:
            cookie->setMaxAge(value);
            break;
        case Attribute::Path:
            cookie->m_path = value;
            break;
        case Attribute::Secure:
            cookie->m_secure = true;
            break;
        case Attribute::Version: {
            bool ok = false;
            if (value.toInt(&ok) != 1 || !ok)
                return nullptr;
            break;
        }
        case Attribute::Unknown:
            // Attributes this engine does not know (SameSite, Priority, ...) are ignored:
            // refusing the cookie for them would drop the sessions of today's servers.
            break;
        }
    }

    if (!cookie->isUnderSizeLimit())
        return nullptr;
    if (cookie->m_domain.isEmpty())
        cookie->m_domain = m_defaultDomain;
    if (cookie->m_path.isEmpty())
        cookie->m_path = m_defaultPath;
    return cookie.leakPtr();
}

} // namespace Tessaron
