#pragma once
// Stand-in: the URL's text, part offsets and the few edits and helpers the loaders and links call.
// KURL: an absolute URL held by value as its text and the offsets of its parts, so that the
// parts and the prefixes up to them are cheap to read. Parsing canonicalises little: the scheme
// and an ASCII host are lowercased and a URL with an authority but no path gets the path "/".
// Nothing is percent-encoded or decoded.
//
// Offsets into string() for scheme:[//[user[:password]@]host[:port]]path[?query][#fragment]:
//   schemeEnd        the ':' after the scheme
//   userStart..userEnd, ..passwordEnd (the password with its ':' lies between userEnd and it)
//   hostStart..hostEnd   the host; hostEnd..portEnd is ":port"
//   portEnd          where the path starts
//   pathAfterLastSlash, pathEnd (the query and fragment follow it)
// Without an authority every offset from userStart to portEnd is the index after the ':'.

#include "core/platform/text/String.h"

namespace Tessaron {

class KURL {
public:
    // The null URL: empty text, not valid.
    KURL() = default;
    // Parses an absolute URL. Text that is no absolute URL (no scheme, a space or control
    // character, a bad port) gives an invalid URL that keeps the text as given, with every
    // part empty and every offset 0.
    explicit KURL(const String&);
    // The text resolved against an absolute base: an absolute URL stands as it is; "//host",
    // "/path", "?query", "#fragment" and a relative path replace the base from the matching part
    // on (no dot segments are removed). Against an invalid base only absolute text is valid.
    KURL(const KURL& base, const String& relative);

    const String& string() const { return m_string; }
    bool isNull() const { return m_string.isNull(); }
    bool isEmpty() const { return m_string.isEmpty(); }
    bool isValid() const { return m_isValid; }

    // The parts, without their separators; empty strings when absent.
    String protocol() const;
    String host() const;
    String user() const;
    String pass() const;
    String path() const;
    // 0 when the URL names no port.
    unsigned short port() const { return m_port; }

    // Whether the scheme is the given one, ignoring ASCII case (the scheme itself is stored
    // lowercased). False for an invalid URL.
    bool protocolIs(const char*) const;
    bool protocolInHTTPFamily() const { return protocolIs("http") || protocolIs("https"); }

    // Marks the URL invalid and empties every part; the text stays as it was.
    void invalidate();
    // Takes the user name and password, with their '@', out of the text. A URL without them
    // is left alone.
    void removeCredentials();

    // The end of the host and port: where the path starts.
    unsigned hostEnd() const { return m_portEnd; }
    // The index just after the path's last '/', or the path's start when it has none.
    unsigned pathAfterLastSlash() const { return m_pathAfterLastSlash; }
    // The end of the path, where the query or fragment (if any) starts.
    unsigned pathEnd() const { return m_pathEnd; }

private:
    bool parse(const String&);
    String part(unsigned start, unsigned end) const {
        return m_string.substring(start, end - start);
    }

    String m_string;
    bool m_isValid = false;
    unsigned short m_port = 0;
    unsigned m_schemeEnd = 0;
    unsigned m_userStart = 0;
    unsigned m_userEnd = 0;
    unsigned m_passwordEnd = 0;
    unsigned m_hostStart = 0;
    unsigned m_hostEnd = 0;
    unsigned m_portEnd = 0;
    unsigned m_pathAfterLastSlash = 0;
    unsigned m_pathEnd = 0;
};

inline bool operator==(const KURL& a, const KURL& b) {
    return a.string() == b.string();
}

// "about:blank".
const KURL& blankURL();
// Whether the text, once its leading spaces and controls are skipped, starts with the
// "javascript:" scheme in any case.
bool protocolIsJavaScript(const String&);
// Runs of %XX escapes read as UTF-8; a byte that starts no valid UTF-8 sequence keeps its escape
// as written, as do "%" signs not followed by two hexadecimal digits.
String decodeURLEscapeSequences(const String&);

} // namespace Tessaron
