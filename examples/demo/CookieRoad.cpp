#include "demo/CookieRoad.h"

#include "core/loader/network/CookieManager.h"
#include "core/platform/KURL.h"
#include "loader/network/Cookie.h"
#include "loader/network/CookieParser.h"
#include "platform/text/CString.h"
#include "zarn/CurrentTime.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace Demo {

using Tessaron::Cookie;
using Tessaron::CookieParser;
using Tessaron::KURL;
using Tessaron::String;

static std::string utf8(const String& text) {
    if (text.isEmpty())
        return {};
    Tessaron::CString bytes = text.utf8();
    return std::string(bytes.data(), bytes.length());
}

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
        return "expires in " + std::to_string(static_cast<long long>(seconds)) + " s";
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

// How the parser reads one Set-Cookie line for the URL: the cookie and its attributes, or why
// it gives none.
static std::string describe(const KURL& url, const String& header) {
    double now = Zarn::currentTime();
    std::unique_ptr<Cookie> cookie(
        CookieParser(url).parseOneCookie(header, 0, header.length(), now));
    if (!cookie)
        return "refused by the parser";
    std::string text = utf8(cookie->name()) + "=" + utf8(cookie->value()) + "  domain " +
                       utf8(cookie->domain()) + ", path " + utf8(cookie->path()) + ", " +
                       expiryText(*cookie, now);
    if (cookie->isSecure())
        text += ", secure";
    if (cookie->isHttpOnly())
        text += ", http only";
    return text;
}

static std::string trimmed(const std::string& line) {
    size_t first = line.find_first_not_of(" \t\r");
    size_t last = line.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

static bool startsWith(const std::string& text, const char* prefix, size_t& rest) {
    size_t length = std::char_traits<char>::length(prefix);
    if (text.compare(0, length, prefix))
        return false;
    rest = length;
    return true;
}

// The clock may move this far from the transcript's start either way: far enough for any
// cookie's life, near enough that every second is still a whole number in a double.
constexpr double cLatestClock = 1e15;

// "at" takes a plain decimal number of seconds; "nan", "inf" and overflowing numbers are no
// clock reading.
static bool readClock(const std::string& text, double& seconds) {
    std::string number = trimmed(text);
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

CookieReport runCookieTranscript(const DemoFile& file) {
    CookieReport report;
    Tessaron::CookieManager& manager = Tessaron::cookieManager();
    Tessaron::CookieBackingStore& store = Tessaron::cookieBackingStore();
    manager.removeAllCookies();
    store.clearCalls();
    // The transcript keeps its own clock, so its Max-Age and Expires lines read the same on
    // every run.
    const double start = 1700000000;
    Zarn::setCurrentTimeOverride(start);

    KURL response;
    std::string content(file.bytes.begin(), file.bytes.end());
    size_t lineNumber = 0;
    for (size_t position = 0; position <= content.size() && report.problem.empty();) {
        size_t end = content.find('\n', position);
        if (end == std::string::npos)
            end = content.size();
        std::string line = trimmed(content.substr(position, end - position));
        position = end + 1;
        ++lineNumber;
        size_t rest = 0;
        if (line.find('\0') != std::string::npos) {
            report.problem = "line " + std::to_string(lineNumber) + ": holds a NUL byte";
            break;
        }
        if (line.empty() || line[0] == '#')
            continue;
        if (startsWith(line, "response ", rest)) {
            response = KURL(fromUTF8(trimmed(line.substr(rest))));
            report.text += "\nresponse from " + utf8(response.string()) + "\n";
        } else if (startsWith(line, "Set-Cookie:", rest)) {
            if (response.isNull()) {
                report.problem =
                    "line " + std::to_string(lineNumber) + ": Set-Cookie before a response";
                break;
            }
            String header = fromUTF8(trimmed(line.substr(rest)));
            size_t callsBefore = store.calls().size();
            std::string reading = describe(response, header);
            manager.setCookies(response, header);
            bool inserted = false;
            for (size_t i = callsBefore; i < store.calls().size(); ++i)
                inserted |= store.calls()[i].startsWith("insert");
            report.stored += inserted;
            report.text += "  Set-Cookie: " + utf8(header) + "\n    " + reading;
            if (reading != "refused by the parser" && !inserted &&
                reading.find("expired") == std::string::npos)
                report.text += "  (not stored: the host may not set this domain)";
            report.text += "\n";
        } else if (startsWith(line, "at ", rest)) {
            double seconds = 0;
            if (!readClock(line.substr(rest), seconds)) {
                report.problem = "line " + std::to_string(lineNumber) +
                                 ": \"at\" needs a number of seconds (at most " +
                                 std::to_string(static_cast<long long>(cLatestClock)) +
                                 " either way)";
                break;
            }
            Zarn::setCurrentTimeOverride(start + seconds);
            report.text += "\n" + secondsText(seconds) + " seconds later\n";
        } else if (startsWith(line, "request ", rest)) {
            KURL url(fromUTF8(trimmed(line.substr(rest))));
            std::string header = utf8(manager.getCookies(url));
            ++report.requests;
            report.text += "request to " + utf8(url.string()) +
                           "\n  Cookie: " + (header.empty() ? "(none)" : header) + "\n";
        } else {
            report.problem = "line " + std::to_string(lineNumber) + ": unknown directive";
        }
    }
    manager.removeAllCookies();
    store.clearCalls();
    Zarn::clearCurrentTimeOverride();
    return report;
}

} // namespace Demo
