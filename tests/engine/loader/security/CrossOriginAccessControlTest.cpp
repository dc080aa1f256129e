// Cross-origin rules: simple requests, readable response headers and the access check.
#include "loader/security/CrossOriginAccessControl.h"

#include "core/loader/security/SecurityOrigin.h"
#include "core/network/ResourceResponse.h"
#include "network/HTTPHeaderMap.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Tessaron;
using TestStrings::narrow;

namespace {

// Runs tables of requests, headers and origins through the cross-origin functions and compares one
// verdict per row: whether a request counts as simple, whether a page may read a response header,
// and whether a response grants a requester access. Each row builds its own header map, response
// or origin, so rows do not influence one another. One test puts the header question from eight
// threads at the same time. The last test covers how origins are written out and compared, the
// form that the allowed origin has to match.
TEST(CrossOriginAccessControl, SimpleRequests) {
    struct Case {
        const char* method;
        std::vector<std::pair<const char*, const char*>> headers;
        bool simple;
    };
    // Methods are compared with case ("get" fails where "GET" passes), header names without it. A
    // content type is judged by the part before ";", trimmed and without case, so "
    // Multipart/Form-Data ; boundary=x" passes. An empty content type fails although a missing one
    // is fine, and a single other header such as X-Requested-With spoils the whole request.
    const Case cases[] = {
        {"GET", {}, true},
        {"HEAD", {}, true},
        {"POST", {}, true},
        {"get", {}, false},
        {"PUT", {}, false},
        {"GET", {{"Accept", "text/html"}, {"Content-Type", "text/plain; charset=utf-8"}}, true},
        {"POST", {{"ACCEPT-LANGUAGE", "en"}, {"content-language", "de"}}, true},
        {"POST", {{"Content-Type", " Multipart/Form-Data ; boundary=x"}}, true},
        {"POST", {{"Content-Type", "application/x-www-form-urlencoded"}}, true},
        {"POST", {{"Content-Type", "application/json"}}, false},
        {"POST", {{"Content-Type", ""}}, false},
        {"GET", {{"Accept", "*/*"}, {"X-Requested-With", "x"}}, false},
    };
    for (const Case& c : cases) {
        HTTPHeaderMap headers;
        for (const auto& header : c.headers)
            headers.set(header.first, header.second);
        SCOPED_TRACE(c.method);
        EXPECT_EQ(isSimpleCrossOriginAccessRequest(c.method, headers), c.simple);
    }
}

// Names match without regard to case but otherwise in full: "CONTENT-TYPE" is readable, while
// "content-type " with its trailing space and the empty name are not.
TEST(CrossOriginAccessControl, ReadableResponseHeaders) {
    for (const char* name : {"Cache-Control", "content-language", "CONTENT-TYPE", "Expires",
                             "Last-Modified", "pragma"})
        EXPECT_TRUE(isOnAccessControlResponseHeaderWhitelist(name)) << name;
    for (const char* name : {"Set-Cookie", "Content-Length", "", "content-type "})
        EXPECT_FALSE(isOnAccessControlResponseHeaderWhitelist(name)) << name;
}

TEST(CrossOriginAccessControl, ReadableHeaderSetIsBuiltOnceAcrossThreads) {
    std::vector<std::thread> threads;
    // Elements of type int, not bool: a vector of bool packs its elements into shared words, and
    // threads writing neighbouring elements would then race.
    std::vector<int> answers(8, 0);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back(
            [&answers, i] { answers[i] = isOnAccessControlResponseHeaderWhitelist("Pragma"); });
    // Joining makes the answers visible to this thread before they are read. It is also required,
    // because destroying a thread that is still joinable ends the program.
    for (std::thread& thread : threads)
        thread.join();
    for (int answer : answers)
        EXPECT_TRUE(answer);
}

// A null argument leaves the header out altogether, which is a different case from a header with
// an empty value.
ResourceResponse responseWith(const char* allowOrigin, const char* allowCredentials) {
    ResourceResponse response(KURL(String("http://api.example/data")), "text/plain", -1, "", "");
    if (allowOrigin)
        response.setHTTPHeaderField("Access-Control-Allow-Origin", allowOrigin);
    if (allowCredentials)
        response.setHTTPHeaderField("Access-Control-Allow-Credentials", allowCredentials);
    return response;
}

TEST(CrossOriginAccessControl, AccessCheck) {
    struct Case {
        const char* requester;
        const char* allowOrigin;
        const char* allowCredentials;
        bool withCredentials;
        bool passes;
    };
    // The requester is reduced to scheme, host and port before the comparison, so "/page" plays no
    // part, while 8080 must appear in the header. With credentials two things are needed together:
    // the exact origin and the value "true" in lower case, so "True" fails and so does a missing
    // header.
    const Case cases[] = {
        {"http://www.example/page", "*", nullptr, false, true},
        {"http://www.example/page", nullptr, nullptr, false, false},
        {"http://www.example/page", "http://www.example", nullptr, false, true},
        {"http://www.example/page", "http://www.example", "true", true, true},
        {"http://www.example/page", "http://www.example", "True", true, false},
        {"http://www.example/page", "http://www.example", nullptr, true, false},
        {"http://www.example/page", "http://other.example", nullptr, false, false},
        {"http://www.example/page", "https://www.example", nullptr, false, false},
        {"http://www.example:8080/", "http://www.example:8080", nullptr, false, true},
        {"http://www.example:8080/", "http://www.example", nullptr, false, false},
        // The default port is not written in a serialised origin.
        {"http://www.example:80/", "http://www.example", nullptr, false, true},
        // Mended: "*" never grants a request with credentials, even with Allow-Credentials.
        {"http://www.example/page", "*", "true", true, false},
        {"data:text/html,x", "*", "true", true, false},
        // Mended: the header must be the serialised origin exactly; a path, a different case
        // or spaces no longer pass.
        {"http://www.example/page", "http://www.example/", nullptr, false, false},
        {"http://www.example/page", "http://www.example/page", nullptr, false, false},
        {"http://www.example/page", "HTTP://WWW.EXAMPLE", nullptr, false, false},
        {"http://www.example/page", " http://www.example", nullptr, false, false},
        // A requester without a real origin is granted nothing but "*" without credentials.
        {"data:text/html,x", "null", nullptr, false, false},
        {"data:text/html,x", "*", nullptr, false, true},
    };
    for (const Case& c : cases) {
        // A null allowed origin is shown as "-", since a null pointer must not be added to a
        // string.
        SCOPED_TRACE(std::string(c.requester) + " / " + (c.allowOrigin ? c.allowOrigin : "-"));
        RefPtr<SecurityOrigin> requester = SecurityOrigin::create(KURL(String(c.requester)));
        EXPECT_EQ(passesAccessControlCheck(responseWith(c.allowOrigin, c.allowCredentials),
                                           c.withCredentials, requester.get()),
                  c.passes);
    }
}

TEST(SecurityOrigin, SerialisesAndCompares) {
    struct Case {
        const char* url;
        const char* serialised;
    };
    // The host is put in lower case and a scheme's own port is dropped: 443 disappears from an
    // https origin while 8443 stays. Data URLs and text that is no URL both serialise as "null".
    const Case cases[] = {
        {"http://Example.COM/a?b", "http://example.com"},
        {"https://example.com:443/", "https://example.com"},
        {"https://example.com:8443/", "https://example.com:8443"},
        {"file:///tmp/x", "file://"},
        {"data:text/html,hello", "null"},
        {"not a url", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(narrow(SecurityOrigin::createFromString(c.url)->toString()), c.serialised);
    }
    // These two differ in path and in whether port 80 is written, and neither difference counts.
    RefPtr<SecurityOrigin> a = SecurityOrigin::createFromString("http://a.example/x");
    RefPtr<SecurityOrigin> b = SecurityOrigin::createFromString("http://a.example:80/y");
    RefPtr<SecurityOrigin> unique = SecurityOrigin::createEmpty();
    EXPECT_TRUE(a->isSameSchemeHostPort(b.get()));
    // An empty origin does not match even itself, so the comparison must not take a shortcut when
    // both pointers are equal.
    EXPECT_FALSE(unique->isSameSchemeHostPort(unique.get()));
    EXPECT_FALSE(a->isSameSchemeHostPort(unique.get()));
}

} // namespace
