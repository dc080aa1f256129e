// A page group's visited-link question over 100,000 link hashes beside std::unordered_set and
// absl::flat_hash_set holding the same hashes, and the target-name lookup of a frame in the
// last page searched of a group of pages of 50 frames, whose cost should grow linearly with
// the number of pages.
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "loader/frames/FrameTree.h"
#include "loader/frames/PageGroup.h"
#include "platform/VisitedLink.h"

#include <absl/container/flat_hash_set.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

using namespace Tessaron;

namespace {

constexpr size_t linkCount = 100000;

// The hashes of 100,000 visited links, and questions in random order of which half were
// visited.
struct LinkHashes {
    LinkHashes() {
        for (size_t i = 0; i < 2 * linkCount; ++i) {
            String url = String::format("http://site%zu.example/page/%zu.html", i % 997, i);
            uint64_t hash = visitedLinkHash(url.characters(), url.length());
            (i < linkCount ? visited : questions).push_back(hash);
        }
        questions.resize(linkCount / 2);
        questions.insert(questions.end(), visited.begin(), visited.begin() + linkCount / 2);
        std::shuffle(questions.begin(), questions.end(), std::mt19937(7));
    }
    std::vector<uint64_t> visited;
    std::vector<uint64_t> questions;
};

const LinkHashes& linkHashes() {
    static LinkHashes hashes;
    return hashes;
}

// Asks every question once per iteration.
template <typename IsVisited> void askAll(benchmark::State& state, IsVisited isVisited) {
    const std::vector<uint64_t>& questions = linkHashes().questions;
    for (auto _ : state) {
        size_t found = 0;
        for (uint64_t hash : questions)
            found += isVisited(hash);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * questions.size());
}

void isLinkVisitedGroup(benchmark::State& state) {
    PageGroup::setShouldTrackVisitedLinks(true);
    PageGroup group(String("bench"));
    for (size_t i = 0; i < linkCount; ++i) {
        String url = String::format("http://site%zu.example/page/%zu.html", i % 997, i);
        group.addVisitedLink(url.characters(), url.length());
    }
    askAll(state, [&](uint64_t hash) { return group.isLinkVisited(hash); });
    PageGroup::setShouldTrackVisitedLinks(false);
}
BENCHMARK(isLinkVisitedGroup);

template <typename Set> void isLinkVisitedPeer(benchmark::State& state) {
    const LinkHashes& hashes = linkHashes();
    Set set(hashes.visited.begin(), hashes.visited.end());
    askAll(state, [&](uint64_t hash) { return set.contains(hash); });
}
BENCHMARK_TEMPLATE(isLinkVisitedPeer, std::unordered_set<uint64_t>)->Name("isLinkVisitedStd");
BENCHMARK_TEMPLATE(isLinkVisitedPeer, absl::flat_hash_set<uint64_t>)->Name("isLinkVisitedAbsl");

// Pages of 50 frames each (a main frame, 7 children with 6 children each) in one named group.
void frameTreeFind(benchmark::State& state) {
    std::vector<std::unique_ptr<Page>> pages;
    for (int64_t p = 0; p < state.range(0); ++p) {
        auto page = std::make_unique<Page>();
        page->setGroupName("find-bench");
        RefPtr<Frame> main = Frame::create(page.get());
        page->setMainFrame(main);
        for (int c = 0; c < 7; ++c) {
            RefPtr<Frame> child = Frame::create(page.get());
            child->tree()->setName(main->tree()->uniqueChildName(AtomicString()));
            main->tree()->appendChild(child);
            for (int g = 0; g < 6; ++g) {
                RefPtr<Frame> grandchild = Frame::create(page.get());
                grandchild->tree()->setName(child->tree()->uniqueChildName(AtomicString()));
                child->tree()->appendChild(grandchild);
            }
        }
        pages.push_back(std::move(page));
    }
    // The target is the last frame of the page that the group searches last.
    Page* from = pages.front().get();
    Page* last = from;
    for (Page* page : from->group().pages()) {
        if (page != from)
            last = page;
    }
    AtomicString target("target");
    last->mainFrame()->tree()->deepLastChild()->tree()->setName(target);
    Frame* start = from->mainFrame()->tree()->firstChild();
    for (auto _ : state)
        benchmark::DoNotOptimize(start->tree()->find(target));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(frameTreeFind)->Arg(2)->Arg(5)->Arg(10)->Complexity(benchmark::oN);

} // namespace
