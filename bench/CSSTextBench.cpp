// URL clean-up on a 40-unit and a 4096-unit text (a url(...) wrapper, quotes, blanks around and
// a tab inside), beside a direct model of its steps on std::u16string.
#include "document/CSSHelper.h"

#include "support/URLCleanupModel.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Tessaron;

namespace {

std::u16string urlText(size_t length) {
    std::u16string text = u"  url( '";
    std::u16string body = u"http://example.org/images/a\tb/";
    while (text.size() + 5 < length)
        text.push_back(body[text.size() % body.size()]);
    text += u"' ) ";
    return text;
}

void URLCleanupEngine(benchmark::State& state) {
    std::u16string text = urlText(static_cast<size_t>(state.range(0)));
    String input(reinterpret_cast<const UChar*>(text.data()), static_cast<unsigned>(text.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(deprecatedParseURL(input));
}
BENCHMARK(URLCleanupEngine)->Arg(40)->Arg(4096);

void URLCleanupModelU16(benchmark::State& state) {
    std::u16string text = urlText(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(URLCleanupModel::clean(text));
}
BENCHMARK(URLCleanupModelU16)->Arg(40)->Arg(4096);

} // namespace
