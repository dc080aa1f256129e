// Cookie transcripts as the demo reports them: evictions named with their reason, the clock
// moving a little with each line so that the first stored is the first evicted, "at" read as a
// time, and the messages for lines that do not say what they should.

#include "demo/CookieRoad.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Demo::CookieReport;

CookieReport transcriptReport(const std::string& text) {
    Demo::DemoFile file;
    file.name = "t.cookies";
    file.bytes.assign(text.begin(), text.end());
    return Demo::runCookieTranscript(file);
}

// The names in a Cookie header, "c1;c2;" for "c1=v;c2=v;".
std::string cookieNames(const CookieReport& report, const std::string& after) {
    size_t at = report.text.find("Cookie: ", report.text.find(after));
    if (at == std::string::npos)
        return "<no Cookie header>";
    std::string header = report.text.substr(at + 8, report.text.find('\n', at) - at - 8);
    if (header.find(';') == std::string::npos)
        return header;
    std::string names;
    for (size_t start = 0, end; (end = header.find(';', start)) != std::string::npos;
         start = end + 1)
        names += header.substr(start, header.find('=', start) - start) + ";";
    return names;
}

std::string setCookies(const std::string& prefix, int from, int to, const char* attributes = "") {
    std::string lines;
    for (int i = from; i < to; ++i)
        lines += "Set-Cookie: " + prefix + std::to_string(i) + "=v" + attributes + "\n";
    return lines;
}

// Sixty cookies for one host: the ten stored first make room for the last ten, whether they
// came in one response or in sixty, and the report and its summary say so.
TEST(CookieRoad, EvictsTheFirstStoredAndSaysSo) {
    std::string perResponse;
    for (int i = 0; i < 60; ++i)
        perResponse += "response https://a.example/\n" + setCookies("c", i, i + 1);
    for (const std::string& lines :
         {"response https://a.example/\n" + setCookies("c", 0, 60), perResponse}) {
        CookieReport report = transcriptReport(lines + "request https://a.example/\n");
        EXPECT_EQ(report.summary(), "60 stored, 10 evicted, 1 request");
        std::string evicted;
        for (size_t at = 0; (at = report.text.find("evicted ", at)) != std::string::npos; ++at)
            evicted += report.text.substr(at + 8, report.text.find(' ', at + 8) - at - 8) + ";";
        EXPECT_EQ(evicted, "c0;c1;c2;c3;c4;c5;c6;c7;c8;c9;");
        EXPECT_NE(report.text.find("  Set-Cookie: c50=v\n"
                                   "    c50=v  domain .a.example, path /, session\n"
                                   "    evicted c0 (domain .a.example, path /): the least "
                                   "recently used of its domain's 50, the most a domain keeps\n"),
                  std::string::npos)
            << report.text;
        std::string sent = cookieNames(report, "request to");
        for (int i = 0; i < 60; ++i) {
            std::string name = "c" + std::to_string(i) + ";";
            EXPECT_EQ(sent.find(name) != std::string::npos, i >= 10) << name << " in " << sent;
        }
    }
}

// When the whole store is full, the cookie evicted is the least recently used in any domain:
// the first stored, unless a request has used it since.
TEST(CookieRoad, EvictsForAFullStore) {
    std::string lines;
    for (int domain = 0; domain < 60; ++domain)
        lines +=
            "response https://d" + std::to_string(domain) + ".example/\n" + setCookies("c", 0, 50);
    CookieReport report = transcriptReport(
        lines + "request https://d0.example/\n" + "response https://new.example/\n" +
        "Set-Cookie: fresh=1\n" + "request https://d1.example/\n");
    EXPECT_EQ(report.summary(), "3001 stored, 1 evicted, 2 requests");
    EXPECT_NE(report.text.find("    fresh=1  domain .new.example, path /, session\n"
                               "    evicted c0 (domain .d1.example, path /): the least recently "
                               "used of the store's 3000, the most it keeps\n"),
              std::string::npos)
        << report.text.substr(report.text.size() - 2000);
    EXPECT_EQ(cookieNames(report, "request to https://d1").find("c0;"), std::string::npos);
}

// "at" sets the time of what follows, counted from the transcript's start, and reads so; a
// later "at" with a smaller number goes back.
TEST(CookieRoad, AtIsATimeAfterTheStart) {
    CookieReport report = transcriptReport("response https://a.example/\n"
                                           "at 100\n"
                                           "Set-Cookie: a=1; Max-Age=60\n"
                                           "at 11\n"
                                           "request https://a.example/\n"
                                           "at 160.5\n"
                                           "request https://a.example/\n");
    EXPECT_NE(report.text.find("\nat 100 s after the transcript's start\n"), std::string::npos);
    EXPECT_NE(report.text.find("\nat 11 s after the transcript's start\n"), std::string::npos);
    EXPECT_EQ(report.text.find("later"), std::string::npos) << report.text;
    EXPECT_NE(report.text.find("a=1  domain .a.example, path /, expires in 60 s"),
              std::string::npos);
    EXPECT_EQ(cookieNames(report, "at 11 "), "a;");
    EXPECT_EQ(cookieNames(report, "at 160.5 "), "(none)");
}

// Each line that misled before says what is the matter with it.
TEST(CookieRoad, LinesSayWhatIsTheMatter) {
    const struct {
        const char* transcript;
        const char* shown;   // in the report's text
        const char* summary; // the counts, and the problem that stopped it if any
        const char* problem;
    } cases[] = {
        {"response not a url\nSet-Cookie: a=1\n",
         "response from not a url  (not a valid URL)\n  Set-Cookie: a=1\n    a=1  domain ., "
         "path , session  (not stored: the response's URL is not valid)\n",
         "0 stored, 0 requests", ""},
        {"response https://www.shop.example/\nSet-Cookie: t=1; Domain=.ads.example\n",
         "(not stored: host www.shop.example may not set cookies for domain .ads.example)",
         "0 stored, 0 requests", ""},
        {"response https://a.example/\nset-cookie: a=1\nSET-COOKIE:b=2\nRequest "
         "https://a.example/\n",
         "    b=2  domain .a.example, path /, session\n", "2 stored, 1 request", ""},
        {"request not a url\n", "request to not a url  (not a valid URL)\n  Cookie: (none)\n",
         "0 stored, 1 request", ""},
        // The manager reads a header as lines cut at CR, one cookie each.
        {"response https://a.example/\nSet-Cookie: a=1\rb=2\n",
         "  Set-Cookie: a=1\\rb=2\n    a=1  domain .a.example, path /, session\n    b=2  domain "
         ".a.example, path /, session\n",
         "2 stored, 0 requests", ""},
        // A cookie that replaces one of its name, path and domain, the domain in another
        // case, evicts nothing.
        {"response https://\xC3\xA9.example/\nSet-Cookie: a=1; Domain=.\xC3\x89.example\n"
         "Set-Cookie: a=2; Domain=.\xC3\xA9.EXAMPLE\nrequest https://\xC3\xA9.example/\n",
         "    a=2  domain .\xC3\xA9.EXAMPLE, path /, session\nrequest to "
         "https://\xC3\xA9.example/\n  Cookie: a=2;\n",
         "2 stored, 1 request", ""},
        {"response https://a.example/\nrequest\n", "", "0 stored, 0 requests",
         "line 2: a request line without a URL"},
        {"# no URL\nresponse \t\n", "", "0 stored, 0 requests",
         "line 2: a response line without a URL"},
        {"response https://a.example/\nCookie: a=1\n", "", "0 stored, 0 requests",
         "line 2: unknown directive"},
    };
    for (const auto& c : cases) {
        CookieReport report = transcriptReport(c.transcript);
        EXPECT_NE(report.text.find(c.shown), std::string::npos) << c.transcript << report.text;
        EXPECT_EQ(report.summary(), c.summary) << c.transcript;
        EXPECT_EQ(report.problem, c.problem) << c.transcript;
    }
}

} // namespace
