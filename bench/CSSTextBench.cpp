// URL clean-up on a 40-unit and a 4096-unit text (a url(...) wrapper, quotes, blanks around and
// a tab inside), beside a direct model of its steps on std::u16string. Shorthand lookups of the
// ids around the table's, beside a std::unordered_map holding the same rows.
#include "document/style/CSSHelper.h"
#include "document/style/CSSPropertyLonghand.h"

#include "tests/support/URLCleanupModel.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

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

namespace {

// Every id from 1001 to 1230 in turn: the 27 shorthands and the longhands around them.
constexpr int firstProperty = 1001;
constexpr int lastProperty = 1230;

void LonghandForPropertyEngine(benchmark::State& state) {
    for (auto _ : state) {
        for (int id = firstProperty; id <= lastProperty; ++id)
            benchmark::DoNotOptimize(longhandForProperty(id));
    }
}
BENCHMARK(LonghandForPropertyEngine);

void LonghandUnorderedMap(benchmark::State& state) {
    std::unordered_map<int, CSSPropertyLonghand> map;
    for (int id = firstProperty; id <= lastProperty; ++id) {
        CSSPropertyLonghand longhand = longhandForProperty(id);
        if (longhand.properties())
            map.emplace(id, longhand);
    }
    for (auto _ : state) {
        for (int id = firstProperty; id <= lastProperty; ++id) {
            auto found = map.find(id);
            benchmark::DoNotOptimize(found == map.end() ? CSSPropertyLonghand() : found->second);
        }
    }
}
BENCHMARK(LonghandUnorderedMap);

} // namespace
