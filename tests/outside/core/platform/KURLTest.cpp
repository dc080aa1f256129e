// KURL: parts and offsets on a table, the light canonical form, invalid and empty URLs, and the
// parts of plain URLs against libcurl's URL parser.
#include "core/platform/KURL.h"
#include "tests/support/TestStrings.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace Tessaron;

namespace {

using TestStrings::narrow;

struct URLCase {
    const char* input;
    const char* text; // the canonical text
    const char* protocol;
    const char* user;
    const char* pass;
    const char* host;
    unsigned short port;
    const char* path;
    // The prefixes up to hostEnd, pathAfterLastSlash and pathEnd.
    const char* toHostEnd;
    const char* toAfterLastSlash;
    const char* toPathEnd;
};

TEST(KURL, PartsAndOffsets) {
    const URLCase cases[] = {
        {"http://h/dir/page.html", "http://h/dir/page.html", "http", "", "", "h", 0,
         "/dir/page.html", "http://h", "http://h/dir/", "http://h/dir/page.html"},
        {"HTTP://User:Pw@Example.COM:8080/A/b?q=1#f", "http://User:Pw@example.com:8080/A/b?q=1#f",
         "http", "User", "Pw", "example.com", 8080, "/A/b", "http://User:Pw@example.com:8080",
         "http://User:Pw@example.com:8080/A/", "http://User:Pw@example.com:8080/A/b"},
        {"https://h", "https://h/", "https", "", "", "h", 0, "/", "https://h", "https://h/",
         "https://h/"},
        {"http://h?x=/y", "http://h/?x=/y", "http", "", "", "h", 0, "/", "http://h", "http://h/",
         "http://h/"},
        {"http://u@h#a/b", "http://u@h/#a/b", "http", "u", "", "h", 0, "/", "http://u@h",
         "http://u@h/", "http://u@h/"},
        {"http://a@b@h/", "http://a@b@h/", "http", "a@b", "", "h", 0, "/", "http://a@b@h",
         "http://a@b@h/", "http://a@b@h/"},
        {"http://u:@h/", "http://u:@h/", "http", "u", "", "h", 0, "/", "http://u:@h",
         "http://u:@h/", "http://u:@h/"},
        {"http://[::1]:81/x", "http://[::1]:81/x", "http", "", "", "[::1]", 81, "/x",
         "http://[::1]:81", "http://[::1]:81/", "http://[::1]:81/x"},
        {"http://h:/x", "http://h:/x", "http", "", "", "h", 0, "/x", "http://h:", "http://h:/",
         "http://h:/x"},
        {"file:///etc/passwd", "file:///etc/passwd", "file", "", "", "", 0, "/etc/passwd",
         "file://", "file:///etc/", "file:///etc/passwd"},
        {"mailto:someone@h", "mailto:someone@h", "mailto", "", "", "", 0, "someone@h",
         "mailto:", "mailto:", "mailto:someone@h"},
        {"about:blank", "about:blank", "about", "", "", "", 0, "blank",
         "about:", "about:", "about:blank"},
        {"x-y.z+w:/a/b", "x-y.z+w:/a/b", "x-y.z+w", "", "", "", 0, "/a/b",
         "x-y.z+w:", "x-y.z+w:/a/", "x-y.z+w:/a/b"},
    };
    for (const URLCase& c : cases) {
        KURL url{String(c.input)};
        SCOPED_TRACE(c.input);
        ASSERT_TRUE(url.isValid());
        EXPECT_EQ(narrow(url.string()), c.text);
        EXPECT_EQ(narrow(url.protocol()), c.protocol);
        EXPECT_EQ(narrow(url.user()), c.user);
        EXPECT_EQ(narrow(url.pass()), c.pass);
        EXPECT_EQ(narrow(url.host()), c.host);
        EXPECT_EQ(url.port(), c.port);
        EXPECT_EQ(narrow(url.path()), c.path);
        EXPECT_EQ(narrow(url.string().left(url.hostEnd())), c.toHostEnd);
        EXPECT_EQ(narrow(url.string().left(url.pathAfterLastSlash())), c.toAfterLastSlash);
        EXPECT_EQ(narrow(url.string().left(url.pathEnd())), c.toPathEnd);
    }
}

TEST(KURL, CanonicalTextSharesTheGivenBody) {
    String text("http://h/x");
    KURL url(text);
    EXPECT_EQ(url.string().impl(), text.impl());
}

TEST(KURL, ProtocolTests) {
    KURL url{String("HtTpS://h/")};
    EXPECT_TRUE(url.protocolIs("https"));
    EXPECT_TRUE(url.protocolIs("HTTPS"));
    EXPECT_FALSE(url.protocolIs("http"));
    EXPECT_FALSE(url.protocolIs("httpsx"));
    EXPECT_FALSE(url.protocolIs(""));
    EXPECT_TRUE(url.protocolInHTTPFamily());
    EXPECT_TRUE(KURL(String("http://h")).protocolInHTTPFamily());
    EXPECT_FALSE(KURL(String("ftp://h")).protocolInHTTPFamily());
    EXPECT_FALSE(KURL(String("httpx://h")).protocolInHTTPFamily());
}

TEST(KURL, InvalidAndEmptyURLs) {
    KURL null;
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.isEmpty());
    EXPECT_FALSE(null.isValid());
    EXPECT_EQ(null.hostEnd(), 0u);

    KURL empty{String("")};
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isValid());

    for (const char* text :
         {"x.html", "/abs/path", "1http://h/", "http//h", ":x", "http://h:99999/", "http://h:8a/",
          "http://[::1/", "http://[::1]x/", "http://h/a b", "http://h/\t", "ht_tp://h/"}) {
        KURL url{String(text)};
        SCOPED_TRACE(text);
        EXPECT_FALSE(url.isValid());
        EXPECT_EQ(narrow(url.string()), text); // the text stays as given
        EXPECT_TRUE(url.protocol().isEmpty());
        EXPECT_TRUE(url.host().isEmpty());
        EXPECT_TRUE(url.path().isEmpty());
        EXPECT_EQ(url.port(), 0);
        EXPECT_EQ(url.hostEnd(), 0u);
        EXPECT_EQ(url.pathAfterLastSlash(), 0u);
        EXPECT_EQ(url.pathEnd(), 0u);
        EXPECT_FALSE(url.protocolIs("http"));
    }
}

TEST(KURL, PartsAgreeWithLibcurl) {
    const char* urls[] = {
        "http://example.com/",
        "http://example.com:8080/a/b/c.html?x=1&y=2#frag",
        "https://user:secret@host.example:443/path/to/",
        "http://user@h/only-user",
        "ftp://ftp.example.org/pub/file.tar.gz",
        "http://127.0.0.1:65535/",
        "https://[2001:db8::7]:8443/v6",
        "http://h/a/../b/./c",
        "http://h/?q#f",
    };
    for (const char* text : urls) {
        SCOPED_TRACE(text);
        KURL url{String(text)};
        ASSERT_TRUE(url.isValid());
        CURLU* handle = curl_url();
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(
            curl_url_set(handle, CURLUPART_URL, text, CURLU_NON_SUPPORT_SCHEME | CURLU_PATH_AS_IS),
            CURLUE_OK);
        auto get = [&](CURLUPart part) {
            char* value = nullptr;
            std::string result;
            if (curl_url_get(handle, part, &value, 0) == CURLUE_OK && value)
                result = value;
            curl_free(value);
            return result;
        };
        EXPECT_EQ(narrow(url.protocol()), get(CURLUPART_SCHEME));
        EXPECT_EQ(narrow(url.host()), get(CURLUPART_HOST));
        EXPECT_EQ(narrow(url.user()), get(CURLUPART_USER));
        EXPECT_EQ(narrow(url.pass()), get(CURLUPART_PASSWORD));
        EXPECT_EQ(narrow(url.path()), get(CURLUPART_PATH));
        std::string port = get(CURLUPART_PORT);
        EXPECT_EQ(url.port(), port.empty() ? 0 : std::stoi(port));
        curl_url_cleanup(handle);
    }
}

TEST(KURL, RemoveCredentialsLeavesTheRestAsParsed) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://User:Pw@example.com:8080/A/b?q=1#f", "http://example.com:8080/A/b?q=1#f"},
        {"http://u@h/", "http://h/"},
        {"http://:pw@h/", "http://h/"},
        {"http://@h/", "http://h/"},
        {"http://a@b@h/x", "http://h/x"},
        {"ftp://u:p@[::1]:21/f", "ftp://[::1]:21/f"},
        {"http://h/a@b", "http://h/a@b"},
        {"mailto:someone@h", "mailto:someone@h"},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        KURL url{String(input)};
        url.removeCredentials();
        ASSERT_TRUE(url.isValid());
        EXPECT_EQ(narrow(url.string()), expected);
        EXPECT_EQ(narrow(url.user()), "");
        EXPECT_EQ(narrow(url.pass()), "");
        KURL reparsed{String(expected)};
        EXPECT_EQ(narrow(url.host()), narrow(reparsed.host()));
        EXPECT_EQ(url.port(), reparsed.port());
        EXPECT_EQ(url.pathEnd(), reparsed.pathEnd());
    }
    KURL invalid{String("not a url")};
    invalid.removeCredentials();
    EXPECT_EQ(narrow(invalid.string()), "not a url");
}

TEST(KURL, InvalidateKeepsTheTextAndEmptiesTheParts) {
    KURL url{String("http://u:p@h:81/x")};
    url.invalidate();
    EXPECT_FALSE(url.isValid());
    EXPECT_EQ(narrow(url.string()), "http://u:p@h:81/x");
    EXPECT_EQ(narrow(url.host()), "");
    EXPECT_EQ(url.port(), 0);
    EXPECT_FALSE(url.protocolIs("http"));

    KURL empty;
    empty.invalidate();
    EXPECT_TRUE(empty.isNull());
    EXPECT_FALSE(empty.isValid());
}

TEST(KURL, ResolvesRelativeTextAgainstABase) {
    KURL base{String("http://h.example:81/a/b/c?q#f")};
    const std::pair<const char*, const char*> cases[] = {
        {"https://other/x", "https://other/x"},  {"//other/x", "http://other/x"},
        {"/x", "http://h.example:81/x"},         {"?z", "http://h.example:81/a/b/c?z"},
        {"#g", "http://h.example:81/a/b/c?q#g"}, {"d", "http://h.example:81/a/b/d"},
        {"", "http://h.example:81/a/b/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TestStrings::narrow(KURL(base, c.first).string()), c.second) << c.first;
    EXPECT_FALSE(KURL(KURL(), String("relative")).isValid());
}

TEST(KURL, DecodesEscapeRunsAsUTF8AndKeepsInvalidOnes) {
    const std::pair<const char*, const char*> cases[] = {
        {"a%20b", "a b"},
        {"%E2%82%AC", "\xE2\x82\xAC"},
        {"%F0%9F%98%80!", "\xF0\x9F\x98\x80!"},
        // A lone continuation, a truncated sequence, an overlong form and a surrogate stay.
        {"%80x", "%80x"},
        {"%E2%82", "%E2%82"},
        {"%C0%AF", "%C0%AF"},
        {"%ED%A0%80", "%ED%A0%80"},
        // A bad byte inside a run keeps only its own escape.
        {"%41%FF%42", "A%FFB"},
        {"%zz%4%", "%zz%4%"},
        {"%4a%4A", "JJ"},
        {"plain", "plain"},
        // Plain runs between escapes, a "%" that starts none, one at the end.
        {"ab%cd%41ef+%C3%A9 %", "ab%cdAef+\xC3\xA9 %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TestStrings::utf8(decodeURLEscapeSequences(c.first)), c.second) << c.first;
}

TEST(KURL, JavaScriptSchemeTest) {
    EXPECT_TRUE(protocolIsJavaScript("javascript:x"));
    EXPECT_TRUE(protocolIsJavaScript(" \tJavaScript:x"));
    EXPECT_FALSE(protocolIsJavaScript("javascript"));
    EXPECT_FALSE(protocolIsJavaScript("java script:x"));
    EXPECT_FALSE(protocolIsJavaScript("http://javascript:x"));
    EXPECT_EQ(TestStrings::narrow(blankURL().string()), "about:blank");
}

} // namespace
