// Urlencoded escaping of 1 MiB of mixed form text (words, digits, punctuation, UTF-8 letters,
// line breaks) beside libcurl's curl_easy_escape on the same bytes. Both make a new output
// each time. The rules differ in detail (curl writes %20 for a space and escapes CR and LF
// one by one), not in the work.
#include "loader/forms/FormDataBuilder.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>

using namespace Tessaron;

namespace {

const std::string& mixedText() {
    static const std::string text = [] {
        const char* const pieces[] = {
            "Dear team, ",
            "order #10427 ",
            "caf\xC3\xA9 cr\xC3\xA8me ",
            "x=1&y=2 ",
            "100% sure! ",
            "line\r\n",
            "e-mail: a.b@c.example ",
            "\xE2\x82\xAC 42,50\n",
            "(quoted \"text\") ",
            "path/to/file.txt ",
            "\xE6\x97\xA5\xE6\x9C\xAC ",
            "snake_case-and.dots* ",
        };
        std::string out;
        for (size_t i = 0; out.size() < (1u << 20); ++i)
            out += pieces[(i * 7) % (sizeof pieces / sizeof pieces[0])];
        out.resize(1u << 20);
        return out;
    }();
    return text;
}

void EncodeFormDataOurs(benchmark::State& state) {
    const std::string& text = mixedText();
    const CString bytes(text.data(), static_cast<unsigned>(text.size()));
    for (auto _ : state) {
        Zarn::Vector<char> buffer;
        FormDataBuilder::encodeStringAsFormData(buffer, bytes);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(EncodeFormDataOurs);

void EncodeFormDataLibcurl(benchmark::State& state) {
    const std::string& text = mixedText();
    CURL* curl = curl_easy_init();
    for (auto _ : state) {
        char* escaped = curl_easy_escape(curl, text.data(), static_cast<int>(text.size()));
        benchmark::DoNotOptimize(escaped);
        curl_free(escaped);
    }
    curl_easy_cleanup(curl);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(EncodeFormDataLibcurl);

} // namespace

BENCHMARK_MAIN();
