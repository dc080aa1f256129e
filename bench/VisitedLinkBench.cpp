// Hashing a page's links for the visited-link table: visitedLinkHash (fast textual
// resolution, then the string hash) beside a bare join and std::hash, the cost of hashing with
// no resolution at all. Reports links per second.
#include "platform/VisitedLink.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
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

// The floor a caller could reach without a resolver: the base's directory and the link joined
// into one reused string, then std::hash. It resolves no "../", "//host" or absolute link, so
// it is cheaper than any correct resolution; the ratio says what the resolution costs.
void joinAndStdHashPerLink(benchmark::State& state) {
    const std::u16string base = u"http://www.example.com/news/2024/world/";
    std::vector<std::u16string> texts;
    for (const char* link : links)
        texts.emplace_back(link, link + std::strlen(link));
    std::u16string joined;
    std::hash<std::u16string_view> hash;
    size_t i = 0;
    for (auto _ : state) {
        joined.assign(base);
        joined.append(texts[i++ % texts.size()]);
        benchmark::DoNotOptimize(hash(joined));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(joinAndStdHashPerLink);

} // namespace
