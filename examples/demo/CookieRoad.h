#pragma once
// The cookie road: a transcript of responses that set cookies and of requests that carry them.
// Each Set-Cookie line is parsed for its response's URL and handed to the cookie manager; each
// request gets the Cookie header the manager builds for its URL.
//
// A transcript (.cookies) holds the directives --help lists, one a line: "response URL",
// "Set-Cookie: TEXT", "at SECONDS" (a finite decimal number, at most 1e15 either way) and
// "request URL", their words and header names in any case; "#" starts a comment. Without an
// "at" line each Set-Cookie and request line happens a millisecond after the one before. A line
// the road cannot read (an unknown directive, a response or request without a URL, a Set-Cookie
// before any response, a clock that is no number, a NUL byte) ends the transcript; `problem`
// names the line. Everything taken from the file is shown with its control characters escaped.

#include "demo/DemoFiles.h"

#include <string>

namespace Demo {

struct CookieReport {
    std::string text;     // what happened, line by line, for the user to read
    unsigned stored = 0;  // cookies the manager took
    unsigned evicted = 0; // stored cookies it dropped to make room for others
    unsigned requests = 0;
    std::string problem; // "line N: ..." for the line the demo could not read, if any

    // "N stored, N evicted, N requests", the evictions only when there were some.
    std::string summary() const;
};

// Runs the transcript against an empty cookie manager, and empties it again afterwards.
CookieReport runCookieTranscript(const DemoFile&);

} // namespace Demo
