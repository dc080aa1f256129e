// Cookies: Set-Cookie lines parsed into cookies beside libcurl's cookie engine taking the same
// lines, and a request's walk over one domain's cookie map beside the same walk over a
// std::unordered_map.
#include "core/platform/KURL.h"
#include "network/Cookie.h"
#include "network/CookieMap.h"
#include "network/CookieParser.h"
#include "zarn/CurrentTime.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>
#include <unordered_map>
#include <vector>

using namespace Tessaron;

namespace {

// What a shop's responses set: sessions, preferences with dates, tracking with Max-Age. Each
// names its domain, since libcurl's engine, given lines without a response, drops cookies
// without one.
const char* const setCookieLines[] = {
    "sid=31d4d96e407aad42; Domain=shop.example; Path=/; Secure; HttpOnly",
    "lang=en-US; Domain=shop.example; Path=/; Expires=Wed, 09 Jun 2100 10:18:14 GMT",
    "cart=item-1042%2Citem-77; Domain=shop.example; Path=/cart; Max-Age=86400",
    "theme=dark; Path=/; Domain=.shop.example; Expires=Thu, 01 Jan 2099 00:00:00 GMT; Secure",
    "_track=GA1.2.1234567890.1700000000; Domain=shop.example; Path=/; Max-Age=63072000",
    "consent=yes; Domain=shop.example; Path=/",
    "recent=a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6e7f8a9b0; Domain=shop.example; Path=/app; HttpOnly",
    "flash=; Domain=shop.example; Path=/; Max-Age=0",
};
const char* const pageURL = "https://www.shop.example/app/page";

// libcurl's engine takes at most 50 cookies per handle and request, so both sides work in
// batches of six rounds over the lines (48 cookies), and libcurl gets a fresh handle, made
// outside the timing, for each batch.
constexpr int roundsPerBatch = 6;

void SetCookieLinesEngine(benchmark::State& state) {
    KURL url{String(pageURL)};
    CookieParser parser(url);
    std::vector<String> lines;
    for (const char* line : setCookieLines)
        lines.emplace_back(line);
    for (auto _ : state) {
        for (int round = 0; round < roundsPerBatch; ++round) {
            for (const String& line : lines) {
                for (Cookie* cookie : parser.parse(line)) {
                    benchmark::DoNotOptimize(cookie);
                    delete cookie;
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * roundsPerBatch * lines.size());
}
BENCHMARK(SetCookieLinesEngine);

// libcurl parses each line into its jar, replacing the cookie of the same name, path and
// domain: a parse, allocations and a store per cookie, where ours parses and allocates; the
// jar is emptied inside the timing, as ours deletes its cookies.
void SetCookieLinesLibcurl(benchmark::State& state) {
    std::vector<std::string> lines;
    for (const char* line : setCookieLines)
        lines.push_back(std::string("Set-Cookie: ") + line);
    for (auto _ : state) {
        state.PauseTiming();
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
        state.ResumeTiming();
        for (int round = 0; round < roundsPerBatch; ++round) {
            for (const std::string& line : lines)
                curl_easy_setopt(curl, CURLOPT_COOKIELIST, line.c_str());
        }
        curl_easy_setopt(curl, CURLOPT_COOKIELIST, "ALL");
        state.PauseTiming();
        curl_easy_cleanup(curl);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * roundsPerBatch * lines.size());
}
BENCHMARK(SetCookieLinesLibcurl);

String cookieName(int64_t i) {
    return String::format("c%lld", static_cast<long long>(i));
}

// One domain's map of n live persistent cookies, as a request to that domain walks it.
void CookieMapGetCookies(benchmark::State& state) {
    double now = currentTime();
    CookieMap map;
    for (int64_t i = 0; i < state.range(0); ++i)
        map.add(new Cookie(cookieName(i), "value", ".shop.example", "/", now + 1e6, now - i, false,
                           false));
    for (auto _ : state) {
        Zarn::Vector<Cookie*> cookies = map.getCookies();
        benchmark::DoNotOptimize(cookies.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CookieMapGetCookies)->Arg(50)->Arg(1000)->Arg(10000);

// The same walk over a std::unordered_map keyed by name and path: the expiry test against one
// clock reading, the time stamp, and the live cookies gathered into a new vector.
struct PeerCookie {
    std::u16string name, value, domain, path;
    double expiry;
    double lastAccessed;
    bool session;
};

void UnorderedMapWalk(benchmark::State& state) {
    double now = currentTime();
    std::unordered_map<std::u16string, PeerCookie*> map;
    for (int64_t i = 0; i < state.range(0); ++i) {
        std::string digits = std::to_string(i);
        std::u16string key = u"c";
        key.append(digits.begin(), digits.end());
        map.emplace(key + u";/", new PeerCookie{key, u"value", u".shop.example", u"/", now + 1e6,
                                                now - static_cast<double>(i), false});
    }
    for (auto _ : state) {
        double time = currentTime();
        std::vector<PeerCookie*> live;
        live.reserve(map.size());
        for (auto& entry : map) {
            PeerCookie* cookie = entry.second;
            if (!cookie->session && time > cookie->expiry)
                continue;
            cookie->lastAccessed = time;
            live.push_back(cookie);
        }
        benchmark::DoNotOptimize(live.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (auto& entry : map)
        delete entry.second;
}
BENCHMARK(UnorderedMapWalk)->Arg(50)->Arg(1000)->Arg(10000);

} // namespace
