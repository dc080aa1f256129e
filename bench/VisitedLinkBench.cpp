// Hashing a page's links for the visited-link table: visitedLinkHash (fast textual
// resolution, then the string hash) beside full resolution by libcurl's URL parser followed by
// the same hash. Reports links per second.
#include "platform/VisitedLink.h"

#include "zarn/StringHashFunctions.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>
#include <vector>

using namespace Tessaron;

namespace {

const char* const baseText = "http://www.example.com/news/2024/world/index.html";
const char* const links[] = {
    "story-1234.html",
    "../sport/results.html",
    "/about/contact",
    "#comments",
    "http://other.example.org/path/to/page?id=7",
    "images/../photos/./gallery/",
    "//cdn.example.net/lib.js",
    "https://secure.example.com",
};

void visitedLinkHashPerLink(benchmark::State& state) {
    KURL base{String(baseText)};
    std::vector<AtomicString> atoms;
    for (const char* link : links)
        atoms.push_back(AtomicString(String(link)));
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(visitedLinkHash(base, atoms[i++ % atoms.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(visitedLinkHashPerLink);

void curlResolveAndHashPerLink(benchmark::State& state) {
    CURLU* url = curl_url();
    size_t i = 0;
    for (auto _ : state) {
        curl_url_set(url, CURLUPART_URL, baseText, 0);
        curl_url_set(url, CURLUPART_URL, links[i++ % std::size(links)], 0);
        char* resolved = nullptr;
        if (curl_url_get(url, CURLUPART_URL, &resolved, 0) == CURLUE_OK) {
            std::string text(resolved);
            benchmark::DoNotOptimize(Zarn::StringHasher::computeHash(text.data(), text.size()));
        }
        curl_free(resolved);
    }
    curl_url_cleanup(url);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(curlResolveAndHashPerLink);

} // namespace
