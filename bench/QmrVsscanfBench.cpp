// QMR_vsscanf beside glibc's sscanf over the same lines: integers in three bases, words, sets
// and floating point, as a curses program reads them back from its windows.
#include "curses/qmrutil.h"
#include "tests/support/QmrScan.h"

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>

namespace {

struct Line {
    const char* input;
    const char* format;
};

const Line kLines[] = {
    {"  1234 apples 0x1f", "%d %s %i"},
    {"score: 98765 level 12", "score: %d level %d"},
    {"ff 777 -42", "%x %o %d"},
    {"3.14159 2.5e3 -0.001", "%lf %lf %lf"},
    {"name=velmora;size=4096", "name=%[a-z];size=%u"},
    {"abcdefghijklmnop 12 34 56 78", "%16s %hd %ld %d %d"},
};

template <typename Scan> void scanLines(benchmark::State& state, Scan scan) {
    alignas(16) char slots[5][64];
    int items = 0;
    for (auto _ : state) {
        for (const Line& line : kLines)
            items +=
                scan(line.input, line.format, slots[0], slots[1], slots[2], slots[3], slots[4]);
        benchmark::DoNotOptimize(slots);
    }
    benchmark::DoNotOptimize(items);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(std::size(kLines)));
}

void BM_QmrVsscanf(benchmark::State& state) {
    scanLines(state, qmrScan);
}

void BM_GlibcSscanf(benchmark::State& state) {
    scanLines(state, [](const char* input, const char* format, auto... slots) {
        return std::sscanf(input, format, slots...);
    });
}

} // namespace

BENCHMARK(BM_QmrVsscanf);
BENCHMARK(BM_GlibcSscanf);
