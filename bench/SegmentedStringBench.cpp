// Reading 4 MB of text one unit at a time: through a SegmentedString holding it in pieces of
// 64 to 4096 units, beside a plain loop over one std::u16string. Both sum the units so the
// reads cannot be dropped; compare the bytes per second.
#include "platform/text/SegmentedString.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace Tessaron;

namespace {

constexpr size_t totalUnits = 2 * 1024 * 1024;

std::u16string makeText() {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> unit(0x20, 0x7E);
    std::u16string text(totalUnits, u' ');
    for (char16_t& c : text)
        c = random() % 40 ? static_cast<char16_t>(unit(random)) : u'\n';
    return text;
}

void segmentedString(benchmark::State& state) {
    const size_t pieceUnits = static_cast<size_t>(state.range(0));
    std::u16string text = makeText();
    SegmentedString pieces;
    for (size_t i = 0; i < text.size(); i += pieceUnits) {
        size_t n = std::min(pieceUnits, text.size() - i);
        pieces.append(SegmentedSubstring(
            String(reinterpret_cast<const UChar*>(text.data() + i), static_cast<unsigned>(n))));
    }
    for (auto _ : state) {
        SegmentedString reader(pieces); // shares the pieces: no text is copied
        uint32_t sum = 0;
        int lines = 0;
        while (!reader.isEmpty()) {
            sum += *reader;
            reader.advance(lines);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalUnits * sizeof(UChar)));
}
BENCHMARK(segmentedString)->Arg(64)->Arg(4096);

void plainU16String(benchmark::State& state) {
    std::u16string text = makeText();
    for (auto _ : state) {
        uint32_t sum = 0;
        int lines = 0;
        for (char16_t c : text) {
            sum += c;
            lines += c == u'\n';
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalUnits * sizeof(char16_t)));
}
BENCHMARK(plainU16String);

// The same loop kept to one unit a step, as a lexer reads: the compiler turns the loop above
// into vector code, which no reader that looks at each unit before the next can be.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-vectorize")))
#endif
void plainU16StringOneUnitAStep(benchmark::State& state) {
    std::u16string text = makeText();
    for (auto _ : state) {
        uint32_t sum = 0;
        int lines = 0;
#if defined(__clang__)
#pragma clang loop vectorize(disable) interleave(disable)
#endif
        for (char16_t c : text) {
            sum += c;
            lines += c == u'\n';
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalUnits * sizeof(char16_t)));
}
BENCHMARK(plainU16StringOneUnitAStep);

} // namespace
