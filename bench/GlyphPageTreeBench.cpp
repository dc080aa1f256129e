// Glyph pages built cold over fallback chains of 1, 4 and 16 faces: each iteration makes the
// faces, walks 64 pages down the whole chain and times only the walk (the faces' teardown
// prunes the tree again, untimed). No other library keeps such a tree, so the row beside it
// does the work the tree saves: asking each face of the chain in turn for every character of
// the same pages. Chain nodes per second should stay flat as chains deepen (linear cost).
// A warm width lookup closes the set.
#include "core/graphics/fonts/FontPlatformData.h"
#include "graphics/fonts/GlyphPageTreeNode.h"
#include "graphics/fonts/SimpleFontData.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Tessaron;

namespace {

constexpr int firstPage = 1; // page 0 is built as faces are made
constexpr int pageCount = 64;

// Face k of a chain of n has the characters of every n-th run of 16 from run k on, so every
// level adds to every page.
Zarn::RefPtr<FontCoverage> sliceCoverage(unsigned k, unsigned n) {
    Zarn::RefPtr<FontCoverage> coverage = FontCoverage::create();
    for (UChar32 run = firstPage * 16 + k; run < (firstPage + pageCount) * 16; run += n)
        coverage->addRange(run * 16, run * 16 + 15, static_cast<uint16_t>(run * 16));
    return coverage;
}

std::vector<SimpleFontData*> makeChain(const std::vector<Zarn::RefPtr<FontCoverage>>& slices) {
    std::vector<SimpleFontData*> chain;
    for (const auto& coverage : slices)
        chain.push_back(new SimpleFontData(FontPlatformData(16, true, coverage.get())));
    return chain;
}

std::vector<Zarn::RefPtr<FontCoverage>> slicesFor(unsigned depth) {
    std::vector<Zarn::RefPtr<FontCoverage>> slices;
    for (unsigned k = 0; k < depth; ++k)
        slices.push_back(sliceCoverage(k, depth));
    return slices;
}

void buildPagesCold(benchmark::State& state) {
    const auto depth = static_cast<unsigned>(state.range(0));
    const auto slices = slicesFor(depth);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<SimpleFontData*> chain = makeChain(slices);
        state.ResumeTiming();
        for (int page = firstPage; page < firstPage + pageCount; ++page) {
            GlyphPageTreeNode* node = GlyphPageTreeNode::getRoot(page);
            for (SimpleFontData* face : chain)
                node = node->getChild(face, page);
            benchmark::DoNotOptimize(node->page());
        }
        state.PauseTiming();
        for (SimpleFontData* face : chain)
            delete face;
        state.ResumeTiming();
    }
    state.counters["pages/s"] =
        benchmark::Counter(double(state.iterations()) * pageCount, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * pageCount * depth);
}
BENCHMARK(buildPagesCold)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void scanChainPerCharacter(benchmark::State& state) {
    const auto depth = static_cast<unsigned>(state.range(0));
    const auto slices = slicesFor(depth);
    std::vector<SimpleFontData*> chain = makeChain(slices);
    for (auto _ : state) {
        for (UChar32 c = firstPage * 256; c < (firstPage + pageCount) * 256; ++c) {
            for (SimpleFontData* face : chain) {
                if (uint16_t glyph = face->platformData().glyphForCharacter(c)) {
                    benchmark::DoNotOptimize(glyph);
                    break;
                }
            }
        }
    }
    for (SimpleFontData* face : chain)
        delete face;
    state.counters["pages/s"] =
        benchmark::Counter(double(state.iterations()) * pageCount, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * pageCount * depth);
}
BENCHMARK(scanChainPerCharacter)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void warmWidthLookup(benchmark::State& state) {
    SimpleFontData face(FontPlatformData(16, true));
    for (unsigned g = 0; g < 512; ++g)
        face.widthForGlyph(static_cast<Glyph>(g));
    unsigned g = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(face.widthForGlyph(static_cast<Glyph>(g)));
        g = (g + 7) & 511; // both the face's own page and a map page
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(warmWidthLookup);

} // namespace
