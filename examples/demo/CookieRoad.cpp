#include "demo/CookieRoad.h"
#include "demo/EngineText.h"
#include "demo/VisibleText.h"

#include "core/network/CookieManager.h"
#include "core/platform/KURL.h"
#include "network/Cookie.h"
#include "network/CookieMap.h"
#include "network/CookieParser.h"
#include "zarn/CurrentTime.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <strings.h>

namespace Demo {

using Tessaron::Cookie;
using Tessaron::CookieParser;
using Tessaron::KURL;
using Tessaron::String;

static String fromUTF8(const std::string& text) {
    String decoded = String::fromUTF8(text.data(), text.size());
    return decoded.isNull() ? String(text.data(), static_cast<unsigned>(text.size())) : decoded;
}

// The last second gmtime_r and a four-digit year can show: 9999-12-31 23:59:59 UTC. A Max-Age
// of 1e308 is a valid cookie, so later expiries are told without a date.
constexpr double cLastDatedSecond = 253402300799;

static std::string expiryText(const Cookie& cookie, double now) {
    if (cookie.isSessionCookie())
        return "session";
    if (cookie.hasExpired())
        return "expired: deletes";
    double seconds = cookie.expiry() - now;
    if (seconds < 3 * 86400)
        return "expires in " + std::to_string(std::llround(seconds)) + " s";
    if (!(cookie.expiry() <= cLastDatedSecond))
        return "expires after 9999-12-31";
    time_t when = static_cast<time_t>(cookie.expiry());
    char date[32];
    struct tm parts;
    if (!gmtime_r(&when, &parts) || !strftime(date, sizeof date, "%Y-%m-%d", &parts))
        return "expires at " + std::to_string(static_cast<long long>(cookie.expiry())) +
               " s after 1970";
    return std::string("expires ") + date;
}

// A cookie as the parser read it: its name, value and attributes.
static std::string describe(const Cookie& cookie, double now) {
    std::string text = visibleText(toUTF8(cookie.name()) + "=" + toUTF8(cookie.value())) +
                       "  domain " + visibleText(toUTF8(cookie.domain())) + ", path " +
                       visibleText(toUTF8(cookie.path())) + ", " + expiryText(cookie, now);
    if (cookie.isSecure())
        text += ", secure";
    if (cookie.isHttpOnly())
        text += ", http only";
    return text;
}

static std::string trimmed(const std::string& line) {
    size_t first = line.find_first_not_of(" \t\r");
    size_t last = line.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

enum class Directive { Response, SetCookie, At, Request, Unknown };

// The directive of a line and its argument. Directive words, like header names, are read
// without regard to case.
static Directive directiveOf(const std::string& line, std::string& argument) {
    const char header[] = "set-cookie:";
    if (!strncasecmp(line.c_str(), header, sizeof header - 1)) {
        argument = trimmed(line.substr(sizeof header - 1));
        return Directive::SetCookie;
    }
    size_t wordEnd = std::min(line.find_first_of(" \t"), line.size());
    std::string word = line.substr(0, wordEnd);
    argument = trimmed(line.substr(wordEnd));
    if (!strcasecmp(word.c_str(), "response"))
        return Directive::Response;
    if (!strcasecmp(word.c_str(), "request"))
        return Directive::Request;
    if (!strcasecmp(word.c_str(), "at"))
        return Directive::At;
    return Directive::Unknown;
}

// The clock may move this far from the transcript's start either way: far enough for any
// cookie's life, near enough that every second is still a whole number in a double.
constexpr double cLatestClock = 1e15;

// "at" takes a plain decimal number of seconds; "nan", "inf" and overflowing numbers are no
// clock reading.
static bool readClock(const std::string& number, double& seconds) {
    if (number.empty() || number.find_first_not_of("+-.0123456789eE") != std::string::npos)
        return false;
    char* end = nullptr;
    errno = 0;
    seconds = strtod(number.c_str(), &end);
    return end == number.c_str() + number.size() && !errno && std::isfinite(seconds) &&
           std::fabs(seconds) <= cLatestClock;
}

static std::string secondsText(double seconds) {
    char text[32];
    snprintf(text, sizeof text, "%.15g", seconds);
    return text;
}

// The transcript's clock. Each Set-Cookie and request line happens a millisecond after the one
// before, so that of cookies set one after another the first is the least recently used, as
// it would be on a real visit; an "at" line sets the time of the line after it.
class TranscriptClock {
public:
    // A fixed start, so that Max-Age and Expires read the same on every run.
    static constexpr double cStart = 1700000000;

    TranscriptClock() { Zarn::setCurrentTimeOverride(cStart); }
    ~TranscriptClock() { Zarn::clearCurrentTimeOverride(); }

    void set(double secondsAfterStart) {
        m_base = cStart + secondsAfterStart;
        m_steps = 0;
    }
    void advance() {
        double next = m_base + static_cast<double>(m_steps) * 0.001;
        // Far from the start a millisecond is below a double's resolution.
        if (m_steps && !(next > m_now))
            next = std::nextafter(m_now, INFINITY);
        ++m_steps;
        m_now = next;
        Zarn::setCurrentTimeOverride(m_now);
    }

private:
    double m_base = cStart;
    double m_now = cStart;
    unsigned long long m_steps = 0;
};

// A line of the backing store's record, "insert name;path@domain" or "remove ...", in parts.
struct StoreCall {
    std::string operation, name, path, domain;
};

static StoreCall readStoreCall(const String& call) {
    std::string text = toUTF8(call);
    StoreCall parts;
    size_t space = text.find(' ');
    size_t semicolon = text.find(';', space);
    size_t at = text.rfind('@');
    if (space == std::string::npos || semicolon == std::string::npos || at == std::string::npos ||
        at < semicolon)
        return parts;
    parts.operation = text.substr(0, space);
    parts.name = text.substr(space + 1, semicolon - space - 1);
    parts.path = text.substr(semicolon + 1, at - semicolon - 1);
    parts.domain = text.substr(at + 1);
    return parts;
}

// Whether the call is about the cookie's own name, path and domain, the domain matched as the
// manager matches its maps' domains.
static bool sameCookie(const StoreCall& call, const Cookie& cookie) {
    return call.name == toUTF8(cookie.name()) && call.path == toUTF8(cookie.path()) &&
           fromUTF8(call.domain).lower() == cookie.domain().lower();
}

// Why the manager kept none of a cookie the parser read for the response's URL.
static std::string notStoredReason(const KURL& response, const Cookie& cookie) {
    if (!response.isValid())
        return "the response's URL is not valid";
    if (response.host().isEmpty())
        return "the response's URL has no host";
    return "host " + visibleText(toUTF8(response.host())) + " may not set cookies for domain " +
           visibleText(toUTF8(cookie.domain()));
}

static std::string evictionReason(bool domainFull) {
    if (domainFull)
        return "the least recently used of its domain's " +
               std::to_string(Tessaron::CookieManager::maxCookiesPerDomain) +
               ", the most a domain keeps";
    return "the least recently used of the store's " +
           std::to_string(Tessaron::CookieManager::maxCookieCount) + ", the most it keeps";
}

// Hands one cookie's text to the manager and tells what became of it: the cookie as the
// parser read it, why it was not stored, or what was evicted to make room for it.
static void setOneCookie(const KURL& response, const String& text, CookieReport& report) {
    Tessaron::CookieManager& manager = Tessaron::cookieManager();
    Tessaron::CookieBackingStore& store = Tessaron::cookieBackingStore();
    double now = Zarn::currentTime();
    std::unique_ptr<Cookie> cookie(
        CookieParser(response).parseOneCookie(text, 0, text.length(), now));
    if (!cookie) {
        report.text += "    refused by the parser\n";
        return;
    }
    // The manager evicts for a full domain first, for a full store otherwise.
    Tessaron::CookieMap* map = manager.cookieMap(cookie->domain());
    bool domainFull = map && map->count() >= Tessaron::CookieManager::maxCookiesPerDomain;
    store.clearCalls();
    manager.setCookies(response, text);
    bool inserted = false;
    std::string evictions;
    for (const String& call : store.calls()) {
        StoreCall parts = readStoreCall(call);
        if (parts.operation == "insert") {
            inserted = true;
            ++report.stored;
        } else if (parts.operation == "remove" && !sameCookie(parts, *cookie)) {
            // Not the stored cookie of the same name and path, which this one replaces.
            ++report.evicted;
            evictions += "    evicted " + visibleText(parts.name) + " (domain " +
                         visibleText(parts.domain) + ", path " + visibleText(parts.path) +
                         "): " + evictionReason(domainFull) + "\n";
        }
    }
    store.clearCalls();
    report.text += "    " + describe(*cookie, now);
    if (!inserted && !cookie->hasExpired())
        report.text += "  (not stored: " + notStoredReason(response, *cookie) + ")";
    report.text += "\n" + evictions;
}

std::string CookieReport::summary() const {
    std::string counts = std::to_string(stored) + " stored, ";
    if (evicted)
        counts += std::to_string(evicted) + " evicted, ";
    return counts + std::to_string(requests) + (requests == 1 ? " request" : " requests");
}

CookieReport runCookieTranscript(const DemoFile& file) {
    CookieReport report;
    Tessaron::CookieManager& manager = Tessaron::cookieManager();
    manager.removeAllCookies();
    Tessaron::cookieBackingStore().clearCalls();
    TranscriptClock clock;

    KURL response;
    std::string content(file.bytes.begin(), file.bytes.end());
    size_t lineNumber = 0;
    auto stop = [&](const std::string& problem) {
        report.problem = "line " + std::to_string(lineNumber) + ": " + problem;
    };
    for (size_t position = 0; position <= content.size() && report.problem.empty();) {
        size_t end = content.find('\n', position);
        if (end == std::string::npos)
            end = content.size();
        std::string line = trimmed(content.substr(position, end - position));
        position = end + 1;
        ++lineNumber;
        if (line.find('\0') != std::string::npos) {
            stop("holds a NUL byte");
            break;
        }
        if (line.empty() || line[0] == '#')
            continue;
        std::string argument;
        switch (directiveOf(line, argument)) {
        case Directive::Response:
            if (argument.empty()) {
                stop("a response line without a URL");
                break;
            }
            response = KURL(fromUTF8(argument));
            report.text += "\nresponse from " + visibleText(toUTF8(response.string())) +
                           (response.isValid() ? "\n" : "  (not a valid URL)\n");
            break;
        case Directive::SetCookie: {
            if (response.isNull()) {
                stop("Set-Cookie before a response");
                break;
            }
            clock.advance();
            String header = fromUTF8(argument);
            report.text += "  Set-Cookie: " + visibleText(toUTF8(header)) + "\n";
            // The manager reads a header as lines cut at every CR and LF, one cookie each.
            for (int start = 0;;) {
                int cut = header.find('\r', start);
                int lineEnd = cut < 0 ? static_cast<int>(header.length()) : cut;
                setOneCookie(response, header.substring(start, lineEnd - start), report);
                if (cut < 0)
                    break;
                start = cut + 1;
            }
            break;
        }
        case Directive::At: {
            double seconds = 0;
            if (!readClock(argument, seconds)) {
                stop("\"at\" needs a number of seconds (at most " +
                     std::to_string(static_cast<long long>(cLatestClock)) + " either way)");
                break;
            }
            clock.set(seconds);
            report.text += "\nat " + secondsText(seconds) + " s after the transcript's start\n";
            break;
        }
        case Directive::Request: {
            if (argument.empty()) {
                stop("a request line without a URL");
                break;
            }
            clock.advance();
            KURL url(fromUTF8(argument));
            std::string header = toUTF8(manager.getCookies(url));
            ++report.requests;
            report.text += "request to " + visibleText(toUTF8(url.string())) +
                           (url.isValid() ? "" : "  (not a valid URL)") +
                           "\n  Cookie: " + (header.empty() ? "(none)" : visibleText(header)) +
                           "\n";
            break;
        }
        case Directive::Unknown:
            stop("unknown directive");
            break;
        }
    }
    manager.removeAllCookies();
    Tessaron::cookieBackingStore().clearCalls();
    return report;
}

} // namespace Demo
