// Hashing speed of the engine's string hash (what every atom, identifier and string-keyed map
// pays) beside std::hash<std::u16string_view> and XXH3, on 8-unit and 4 KB texts. Each case
// reports bytes per second; run with --benchmark_counters_tabular=true to compare.
#include "core/platform/text/StringImpl.h"

#include <benchmark/benchmark.h>
#include <xxhash.h>

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace {

// Several texts per size so that one cached result cannot stand in for the work.
std::vector<std::vector<char16_t>> makeTexts(size_t units) {
    std::mt19937 random(units);
    std::uniform_int_distribution<int> letter(0x20, 0x7E);
    std::vector<std::vector<char16_t>> texts(64, std::vector<char16_t>(units));
    for (auto& text : texts) {
        for (char16_t& unit : text)
            unit = static_cast<char16_t>(letter(random));
        // Some non-ASCII units, as real text has.
        text[units / 2] = u'\u00E9';
    }
    return texts;
}

template <typename Hash> void run(benchmark::State& state, Hash hash) {
    const size_t units = static_cast<size_t>(state.range(0));
    const auto texts = makeTexts(units);
    size_t i = 0;
    for (auto _ : state) {
        const auto& text = texts[i++ & 63];
        benchmark::DoNotOptimize(hash(text.data(), units));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(units * sizeof(char16_t)));
}

void StringHash(benchmark::State& state) {
    run(state, [](const char16_t* data, size_t length) {
        return Tessaron::StringImpl::computeHash(reinterpret_cast<const Tessaron::UChar*>(data),
                                                 static_cast<unsigned>(length));
    });
}

void StdHashU16StringView(benchmark::State& state) {
    run(state, [](const char16_t* data, size_t length) {
        return std::hash<std::u16string_view>()(std::u16string_view(data, length));
    });
}

void XXH3(benchmark::State& state) {
    run(state, [](const char16_t* data, size_t length) {
        return XXH3_64bits(data, length * sizeof(char16_t));
    });
}

// 8 units and 4 KB (2048 units).
BENCHMARK(StringHash)->Arg(8)->Arg(2048);
BENCHMARK(StdHashU16StringView)->Arg(8)->Arg(2048);
BENCHMARK(XXH3)->Arg(8)->Arg(2048);

} // namespace
