// Cookie text into cookies: the parser's table of cases, lines, the size limit, expiry
// attributes, and dates and sample headers beside Python's http.cookiejar and libcurl.
#include "network/CookieParser.h"
#include "core/platform/KURL.h"
#include "network/Cookie.h"
#include "platform/text/CString.h"
#include "tests/support/TestStrings.h"
#include "zarn/CurrentTime.h"
#include "zarn/OwnPtr.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Tessaron;

namespace {

// Turns header text into cookies and compares them field by field, with the page URL supplying
// domain and path where the text gives none. One helper parses a single cookie, the other a whole
// header of several lines; both take over the raw pointers the parser returns. The fixture fixes
// the clock, so access times and Max-Age expiries can be compared exactly. Later tests put the
// same dates and headers through a Python subprocess and libcurl, so they need /usr/bin/python3 to
// run.
const KURL& pageURL() {
    static const KURL url(String("http://shop.example/app/page?q=1"));
    return url;
}

// Owns what parse returns, so the cookies are freed even when an assertion leaves the test early.
struct OwnedCookies {
    std::vector<std::unique_ptr<Cookie>> cookies;
    explicit OwnedCookies(const String& header, const KURL& url = pageURL()) {
        for (Cookie* cookie : CookieParser(url).parse(header))
            cookies.emplace_back(cookie);
    }
};

// Calls the one-cookie step directly with the whole string as its range, so refused text shows as
// null instead of a missing list entry.
std::unique_ptr<Cookie> parseOne(const char* header) {
    String s = String::fromUTF8(header);
    return std::unique_ptr<Cookie>(
        CookieParser(pageURL()).parseOneCookie(s, 0, s.length(), currentTime()));
}

class CookieParserTest : public ::testing::Test {
protected:
    static constexpr double now = 1.7e9;
    void SetUp() override { setCurrentTimeOverride(now); }
    void TearDown() override { clearCurrentTimeOverride(); }
};

// A row of header text and the cookie expected from it, used both by the single-line cases and by
// the samples compared with Python and libcurl.
struct CookieCase {
    const char* header;
    // "<null>" stands for a null string as TestStrings::utf8 prints it, which differs from an
    // empty one.
    const char* name;
    const char* value;
    const char* domain;
    const char* path;
    bool secure;
    bool httpOnly;
    // Seconds since the epoch. The single-line cases do not read it; they check that the cookie is
    // a session cookie.
    long long expiry; // 0: session
};

// Rows marked "mended" depart from the older cookie rules where those lose or leak: empty
// lines and a lone "=" store nothing, an empty Domain counts as absent, unknown attributes are
// ignored rather than refusing the cookie.
TEST_F(CookieParserTest, CasesOfOneLine) {
    const char* host = ".shop.example";
    // The default path is the page's whole path, last segment included, without the query.
    const char* page = "/app/page";
    // The name ends at the first "=", so "a=b=c" has the value "b=c". A repeated attribute without
    // a value acts differently by kind: a bare Path puts back the default path, a bare Domain
    // leaves the earlier domain standing.
    const CookieCase cases[] = {
        {"id=42; Path=/app; Secure; HttpOnly", "id", "42", host, "/app", true, true, 0},
        {"  a = b  ", "a", "b", host, page, false, false, 0},
        {"\ta\t=\tb\t", "a", "b", host, page, false, false, 0},
        {"=b", "<null>", "b", host, page, false, false, 0},
        {"token", "<null>", "token", host, page, false, false, 0},
        {"a=", "a", "<null>", host, page, false, false, 0},
        {"a=b=c", "a", "b=c", host, page, false, false, 0},
        {"a=b; Domain=shop", "a", "b", ".shop", page, false, false, 0},
        {"a=b; domain=.shop", "a", "b", ".shop", page, false, false, 0},
        {"a=b; Domain=", "a", "b", host, page, false, false, 0},                // mended
        {"a=b; Domain=shop; Domain", "a", "b", ".shop", page, false, false, 0}, // mended
        {"a=b; Path=/x; Path", "a", "b", host, page, false, false, 0},
        {"a=b; Version=1", "a", "b", host, page, false, false, 0},
        {"a=b; Priority=high", "a", "b", host, page, false, false, 0},             // mended
        {"a=b; SameSite=Lax; Partitioned", "a", "b", host, page, false, false, 0}, // mended
        {"a=b;;", "a", "b", host, page, false, false, 0},
        {"a=b; ; Comment=x", "a", "b", host, page, false, false, 0},
        // Keywords match by prefix, in any ASCII case; a look-alike letter is no keyword.
        {"a=b; SECURELY; httponlyish", "a", "b", host, page, true, true, 0},
        {"a=b; \u017Fecure", "a", "b", host, page, false, false, 0},
        {"a=b; =Secure", "a", "b", host, page, false, false, 0},
    };
    for (const CookieCase& c : cases) {
        SCOPED_TRACE(c.header);
        std::unique_ptr<Cookie> cookie = parseOne(c.header);
        ASSERT_NE(cookie, nullptr);
        EXPECT_EQ(TestStrings::utf8(cookie->name()), c.name);
        EXPECT_EQ(TestStrings::utf8(cookie->value()), c.value);
        EXPECT_EQ(TestStrings::utf8(cookie->domain()), c.domain);
        EXPECT_EQ(TestStrings::utf8(cookie->path()), c.path);
        EXPECT_EQ(cookie->isSecure(), c.secure);
        EXPECT_EQ(cookie->isHttpOnly(), c.httpOnly);
        EXPECT_TRUE(cookie->isSessionCookie());
        EXPECT_EQ(cookie->lastAccessed(), now);
    }
    // Version refuses the cookie unless it is 1, also when its value is missing or no number. A
    // blank before the "=" matters too: "=b" above is stored without a name, " =b" is refused.
    const char* refused[] = {
        " =b", "a=b; Version=2", "a=b; Version", "a=b; Version=one", "", "   ",
        "=",   " = ; Path=/", // mended: nothing named, nothing stored
    };
    for (const char* header : refused)
        EXPECT_EQ(parseOne(header), nullptr) << header;
}

TEST_F(CookieParserTest, OneCookiePerLine) {
    // CR and LF each end a line, and a refused line costs only its own cookie: after the
    // "Version=2" line, c is still stored.
    struct {
        const char* header;
        std::vector<std::string> names;
    } cases[] = {
        {"a=b\r\nc=d", {"a", "c"}}, // mended: the empty line between CR and LF stores nothing
        {"a=b\nc=d\rx", {"a", "c", "<null>"}},
        {"a=b; Version=2\nc=d", {"c"}},
        {"", {}}, // mended
        {"\r\n\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        OwnedCookies parsed(c.header);
        std::vector<std::string> names;
        for (const auto& cookie : parsed.cookies) {
            names.push_back(TestStrings::utf8(cookie->name()));
            EXPECT_EQ(cookie->lastAccessed(), now);
        }
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(CookieParserTest, NameAndValueTogetherStayWithinTheLimit) {
    // The 5000 characters of path are longer than the limit itself, which shows that attributes do
    // not count towards it.
    auto header = [](size_t nameLength, size_t valueLength) {
        return String((std::string(nameLength, 'n') + "=" + std::string(valueLength, 'v') +
                       "; Path=/" + std::string(5000, 'p'))
                          .c_str());
    };
    // 2047 + 2047 plus the "=" and ";" of the name-value pair is 4096, exactly the limit.
    OwnedCookies fits(header(2047, 2047));
    ASSERT_EQ(fits.cookies.size(), 1u);
    EXPECT_TRUE(fits.cookies[0]->isUnderSizeLimit());
    EXPECT_EQ(fits.cookies[0]->toNameValuePair().length(), 4096u);
    // One character more on either side is too much: 2048 + 2047 + 2 and 1 + 4094 + 2 both give
    // 4097, and the parser then returns no cookie at all.
    EXPECT_TRUE(OwnedCookies(header(2048, 2047)).cookies.empty());
    EXPECT_TRUE(OwnedCookies(header(1, 4094)).cookies.empty());
}

TEST_F(CookieParserTest, ExpiryAttributes) {
    const double date = 784111777; // Sun, 06 Nov 1994 08:49:37 GMT
    struct {
        const char* header;
        // Not derivable from the expiry: "Max-Age=0" and "Expires=" both leave 0, but the first is
        // an expired cookie and the second a session cookie.
        bool session;
        double expiry;
        bool expired;
    } cases[] = {
        {"a=b; Max-Age=60", false, now + 60, false},
        {"a=b; Max-Age=0", false, 0, true},
        {"a=b; Max-Age=-5", false, now - 5, true},
        {"a=b; Max-Age=60; Expires=Sun, 06 Nov 1994 08:49:37 GMT", false, date, true},
        {"a=b; Expires=Sun, 06 Nov 1994 08:49:37 GMT; Max-Age=60", false, now + 60, false},
        {"a=b; Expires=when pigs fly", true, -1, false},
        {"a=b; Expires=", true, 0, false},
        // mended: a Max-Age that is no finite number keeps what Expires set
        {"a=b; Expires=Sun, 06 Nov 1994 08:49:37 GMT; Max-Age=soon", false, date, true},
        {"a=b; Expires=Sun, 06 Nov 1994 08:49:37 GMT; Max-Age=1e999", false, date, true},
        {"a=b; Max-Age=60s", true, 0, false},
    };
    // Between valid attributes the later one wins, whichever kind it is. "1e999" overflows to
    // infinity and "60s" has trailing text, so neither counts as a number, and the cookie keeps
    // the state it had before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        std::unique_ptr<Cookie> cookie = parseOne(c.header);
        ASSERT_NE(cookie, nullptr);
        EXPECT_EQ(cookie->isSessionCookie(), c.session);
        EXPECT_EQ(cookie->expiry(), c.expiry);
        EXPECT_EQ(cookie->hasExpired(), c.expired);
    }
}

TEST_F(CookieParserTest, ExpiresOnlyOnceTheClockHasPassedIt) {
    // Expiry equal to the current time is still alive; the comparison is strict.
    Cookie cookie("a", "b", ".shop.example", "/", now, now, false, false);
    EXPECT_FALSE(cookie.isSessionCookie());
    EXPECT_FALSE(cookie.hasExpired());
    // A double near 1.7e9 resolves steps well below a microsecond, so the added millisecond is not
    // rounded away.
    setCurrentTimeOverride(now + 0.001);
    EXPECT_TRUE(cookie.hasExpired());
}

TEST_F(CookieParserTest, Texts) {
    Cookie cookie("a", "b", ".shop.example", "/app", 0, now, false, false);
    EXPECT_EQ(TestStrings::utf8(cookie.toNameValuePair()), "a=b;");
    EXPECT_EQ(TestStrings::utf8(cookie.toString()), "a = b; Domain = .shop.example; Path = /app");
    // A cookie made from an access time alone has no name or value, and both print as nothing
    // around the separators.
    EXPECT_EQ(TestStrings::utf8(Cookie(now).toNameValuePair()), "=;");
}

// Runs a Python script and returns its standard output lines.
std::vector<std::string> pythonLines(const std::string& script) {
    // The script sits in single quotes for the shell, so it must not contain one itself; the
    // scripts below use double quotes in their Python code. Newlines pass through unchanged.
    std::string command = "/usr/bin/python3 -c '" + script + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::string> lines;
    // No separate error report: a failed start, like a script that raises, yields too few lines,
    // and the callers assert the number of lines.
    if (!pipe)
        return lines;
    // Output lines of 1023 characters or more would be split over several entries.
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        lines.emplace_back(line);
        // For a line holding just a newline the search gives npos, and npos + 1 wraps to 0, so the
        // entry becomes an empty string.
        lines.back().erase(lines.back().find_last_not_of('\n') + 1);
    }
    pclose(pipe);
    return lines;
}

// One instant in the three forms servers send, and a few more dates; Python's http2time does
// not read the asctime form, so that one must give the instant of the other two.
TEST_F(CookieParserTest, DatesAgreeWithPythonAndLibcurl) {
    // Chosen for their edges: a two-digit year, one second after the epoch, and 2147483648 (19 Jan
    // 2038, 03:14:08), the first second that does not fit a signed 32-bit integer.
    const std::vector<std::string> dates = {
        "Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
        "Wed, 09 Jun 2100 10:18:14 GMT", "Thu, 01 Jan 1970 00:00:01 GMT",
        "Tue, 19 Jan 2038 03:14:08 GMT", "Fri, 31 Dec 1999 23:59:59 GMT",
    };
    std::string script = "import http.cookiejar as c\nfor d in [";
    for (const std::string& date : dates)
        script += "\"" + date + "\",";
    // A date Python cannot read gives None, on which int() raises; the output then stops short and
    // the size check below catches it.
    script += "]: print(int(c.http2time(d)))\n";
    std::vector<std::string> expected = pythonLines(script);
    ASSERT_EQ(expected.size(), dates.size()) << "python3 with http.cookiejar is the oracle";
    for (size_t i = 0; i < dates.size(); ++i) {
        SCOPED_TRACE(dates[i]);
        std::unique_ptr<Cookie> cookie = parseOne(("a=b; Expires=" + dates[i]).c_str());
        ASSERT_NE(cookie, nullptr);
        EXPECT_EQ(cookie->expiry(), std::stod(expected[i]));
        EXPECT_EQ(cookie->expiry(), static_cast<double>(curl_getdate(dates[i].c_str(), nullptr)));
    }
    std::unique_ptr<Cookie> asctime = parseOne("a=b; Expires=Sun Nov  6 08:49:37 1994");
    EXPECT_EQ(asctime->expiry(), std::stod(expected[0]));
}

// Headers on which this parser, Python's cookie jar and libcurl's cookie engine agree (each
// with Domain and Path given: their defaults differ by design, as do Max-Age rules).
const CookieCase sampleHeaders[] = {
    {"sid=abc123; Domain=.shop.example; Path=/; Secure; HttpOnly", "sid", "abc123", ".shop.example",
     "/", true, true, 0},
    {"lang=en-US; Domain=shop.example; Path=/app; Expires=Wed, 09 Jun 2100 10:18:14 GMT", "lang",
     "en-US", ".shop.example", "/app", false, false, 4116219494},
    {"theme = dark ; Domain=.shop.example ; Path=/", "theme", "dark", ".shop.example", "/", false,
     false, 0},
    {"pref=a=b; Domain=.shop.example; Path=/x", "pref", "a=b", ".shop.example", "/x", false, false,
     0},
    {"cart=; Domain=.shop.example; Path=/cart; secure", "cart", "", ".shop.example", "/cart", true,
     false, 0},
};

// An empty value is null in this parser but an empty string in Python and libcurl, so both are
// brought to the same text before comparing.
std::string orEmpty(const String& s) {
    return s.isNull() ? std::string() : TestStrings::utf8(s);
}

TEST_F(CookieParserTest, CookieCasesAsPythonsCookieJarReadsThem) {
    std::string script = "import http.cookiejar as c\nfor h in [";
    for (const CookieCase& sample : sampleHeaders)
        script += "\"" + std::string(sample.header) + "\",";
    // In the parsed header the first pair is the cookie's name and value, the rest are attributes.
    // The domain gets a leading dot if it lacks one, as this parser does. The second sample prints
    // "lang|en-US|.shop.example|/app|False|4116219494". HttpOnly is not printed, so that flag is
    // compared with libcurl alone.
    script += "]:\n"
              " p = c.parse_ns_headers([h])[0]; a = dict((k.lower(), v) for k, v in p[1:])\n"
              " d = a.get(\"domain\", \"\"); d = d if d.startswith(\".\") else \".\" + d\n"
              " print(\"|\".join([p[0][0], p[0][1], d, a.get(\"path\", \"\"),"
              " str(\"secure\" in a), str(int(a.get(\"expires\", 0)))]))\n";
    std::vector<std::string> lines = pythonLines(script);
    ASSERT_EQ(lines.size(), std::size(sampleHeaders))
        << "python3 with http.cookiejar is the oracle";
    for (size_t i = 0; i < lines.size(); ++i) {
        std::unique_ptr<Cookie> cookie = parseOne(sampleHeaders[i].header);
        ASSERT_NE(cookie, nullptr) << sampleHeaders[i].header;
        // Built in the field order of the script, with Python's spelling of booleans and 0 for a
        // session cookie.
        std::string ours =
            orEmpty(cookie->name()) + "|" + orEmpty(cookie->value()) + "|" +
            TestStrings::utf8(cookie->domain()) + "|" + TestStrings::utf8(cookie->path()) + "|" +
            (cookie->isSecure() ? "True" : "False") + "|" +
            std::to_string(cookie->isSessionCookie() ? 0
                                                     : static_cast<long long>(cookie->expiry()));
        EXPECT_EQ(ours, lines[i]) << sampleHeaders[i].header;
    }
}

TEST_F(CookieParserTest, CookieCasesAsLibcurlsCookieEngineReadsThem) {
    for (const CookieCase& sample : sampleHeaders) {
        SCOPED_TRACE(sample.header);
        // A new handle for each sample starts with an empty cookie store, so the first list entry
        // is the cookie just added.
        CURL* curl = curl_easy_init();
        ASSERT_NE(curl, nullptr);
        // The prefix makes libcurl read the text as a response header; without it the line would
        // be taken as Netscape cookie file format.
        std::string line = std::string("Set-Cookie: ") + sample.header;
        curl_easy_setopt(curl, CURLOPT_COOKIELIST, line.c_str());
        curl_slist* list = nullptr;
        curl_easy_getinfo(curl, CURLINFO_COOKIELIST, &list);
        ASSERT_NE(list, nullptr) << "libcurl stored no cookie";
        // domain, tail match, path, secure, expiry, name, value; "#HttpOnly_" marks the domain.
        std::vector<std::string> fields;
        // A copy, so the list and the handle can be released before the fields are checked.
        std::string netscape = list->data;
        for (size_t start = 0;;) {
            size_t tab = netscape.find('\t', start);
            // Without a further tab, the count derived from npos is far past the end and substr
            // stops at the end of the string. For the "cart" sample this adds the empty value as
            // the seventh field.
            fields.push_back(netscape.substr(start, tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        curl_slist_free_all(list);
        curl_easy_cleanup(curl);
        ASSERT_EQ(fields.size(), 7u) << netscape;
        // rfind from position 0 tests for a prefix; the 10 cut off next is the length of
        // "#HttpOnly_".
        bool curlHttpOnly = fields[0].rfind("#HttpOnly_", 0) == 0;
        std::string curlDomain = curlHttpOnly ? fields[0].substr(10) : fields[0];
        // Brings the domain to the dotted form that this parser stores.
        if (curlDomain[0] != '.')
            curlDomain = "." + curlDomain;

        std::unique_ptr<Cookie> cookie = parseOne(sample.header);
        ASSERT_NE(cookie, nullptr);
        EXPECT_EQ(orEmpty(cookie->name()), fields[5]);
        EXPECT_EQ(orEmpty(cookie->value()), fields[6]);
        EXPECT_EQ(TestStrings::utf8(cookie->domain()), curlDomain);
        EXPECT_EQ(TestStrings::utf8(cookie->path()), fields[2]);
        EXPECT_EQ(cookie->isSecure(), fields[3] == "TRUE");
        EXPECT_EQ(cookie->isHttpOnly(), curlHttpOnly);
        // libcurl writes 0 as the expiry of a session cookie, so ours is mapped to 0 as well.
        EXPECT_EQ(cookie->isSessionCookie() ? 0 : static_cast<long long>(cookie->expiry()),
                  std::stoll(fields[4]));
        // And the table's own expectations, so both oracles are held to the same values.
        EXPECT_EQ(orEmpty(cookie->value()), sample.value);
        EXPECT_EQ(TestStrings::utf8(cookie->path()), sample.path);
        EXPECT_EQ(cookie->isHttpOnly(), sample.httpOnly);
        EXPECT_EQ(cookie->isSessionCookie() ? 0 : static_cast<long long>(cookie->expiry()),
                  sample.expiry);
    }
}

} // namespace
