// Text measurement on the simple path beside SDL_ttf's TTF_SizeUNICODE on DejaVu Sans at the
// same pixel size: a 1,000-character ASCII run and a run mixing Latin, Greek and Cyrillic (our
// font realizes three faces for it, DejaVu Sans has them all). Both sides measure warm: the
// first pass fills our glyph pages and width maps and SDL_ttf's glyph cache. A justified run and
// the right truncation of a 10,000-character string report their cost without a peer.
#include "core/graphics/fonts/FontSelector.h"
#include "core/graphics/fonts/TextRun.h"
#include "core/platform/text/String.h"
#include "graphics/fonts/Font.h"
#include "graphics/fonts/StringTruncator.h"
#include "tests/engine/graphics/fonts/FontTestDescriptions.h"

#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Tessaron;

namespace {

constexpr int runLength = 1000;
constexpr int pixelSize = 16;
const char* const dejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The text repeated to the length.
std::u16string repeatTo(const std::u16string& text, size_t length) {
    std::u16string run;
    while (run.size() < length)
        run += text;
    run.resize(length);
    return run;
}

const std::u16string& asciiText() {
    static const std::u16string text =
        repeatTo(u"The quick brown fox jumps over the lazy dog, 0123456789 times! ", runLength);
    return text;
}

const std::u16string& mixedText() {
    static const std::u16string text =
        repeatTo(u"Hello \u03BA\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 "
                 u"\u0434\u043E\u0431\u0440\u044B\u0439 \u0434\u0435\u043D\u044C world ",
                 runLength);
    return text;
}

Font makeFont(const std::vector<const char*>& families) {
    Font font(FontTest::describe(families, pixelSize), 0, 0);
    font.update(nullptr);
    return font;
}

TextRun runOf(const std::u16string& text, int padding = 0) {
    return TextRun(reinterpret_cast<const UChar*>(text.data()), static_cast<int>(text.size()),
                   false, 0, padding);
}

void measureOurs(benchmark::State& state, const Font& font, const TextRun& run) {
    benchmark::DoNotOptimize(font.floatWidth(run));
    for (auto _ : state)
        benchmark::DoNotOptimize(font.floatWidth(run));
    state.SetItemsProcessed(int64_t(state.iterations()) * run.length());
}

void asciiOurs(benchmark::State& state) {
    measureOurs(state, makeFont({"fixed"}), runOf(asciiText()));
}

void justifiedOurs(benchmark::State& state) {
    measureOurs(state, makeFont({"fixed"}), runOf(asciiText(), 317));
}

void mixedOurs(benchmark::State& state) {
    measureOurs(state, makeFont({"fixed", "greek", "cyrillic"}), runOf(mixedText()));
}

void measureSdlTtf(benchmark::State& state, const std::u16string& text) {
    if (TTF_WasInit() == 0 && TTF_Init() < 0) {
        state.SkipWithError("TTF_Init failed");
        return;
    }
    TTF_Font* font = TTF_OpenFont(dejaVuSans, pixelSize);
    if (!font) {
        state.SkipWithError("DejaVu Sans is missing: install fonts-dejavu-core");
        return;
    }
    std::vector<Uint16> units(text.begin(), text.end());
    units.push_back(0);
    int width = 0;
    int height = 0;
    TTF_SizeUNICODE(font, units.data(), &width, &height);
    for (auto _ : state) {
        TTF_SizeUNICODE(font, units.data(), &width, &height);
        benchmark::DoNotOptimize(width);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    TTF_CloseFont(font);
}

void asciiSdlTtf(benchmark::State& state) {
    measureSdlTtf(state, asciiText());
}

void mixedSdlTtf(benchmark::State& state) {
    measureSdlTtf(state, mixedText());
}

// 10,000 characters cut to the width of 500: first to 2,047 in the centre, then searched.
void rightTruncate10000(benchmark::State& state) {
    const Font font = makeFont({"fixed"});
    const std::u16string text = repeatTo(asciiText(), 10000);
    const String string(reinterpret_cast<const UChar*>(text.data()),
                        static_cast<unsigned>(text.size()));
    const float maxWidth = 500 * StringTruncator::width(String("x"), font, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(StringTruncator::rightTruncate(string, maxWidth, font, false));
}

} // namespace

BENCHMARK(asciiOurs)->Name("AsciiRun/ours");
BENCHMARK(asciiSdlTtf)->Name("AsciiRun/SDL_ttf");
BENCHMARK(mixedOurs)->Name("MixedRun/ours");
BENCHMARK(mixedSdlTtf)->Name("MixedRun/SDL_ttf");
BENCHMARK(justifiedOurs)->Name("JustifiedRun/ours");
BENCHMARK(rightTruncate10000)->Name("RightTruncate10000/ours");
