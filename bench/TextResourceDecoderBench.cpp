// HTML of 1 MB and 10 MB decoded in 4 KB chunks: our resource decoder (meta charset found in
// the head, then the codec chunk by chunk) beside ICU's converter told the encoding, over the
// same chunks (the fair peer), and beside ICU's charset detector followed by that converter.
// Compare bytes_per_second of rows that share a document and size. The detection rows guess
// the encoding of every 4 KB chunk of the 1 MB windows-1251 page on its own, as the decoder does
// for a page that declares nothing: ours beside ICU's detector opened once for the whole run.

#include "core/platform/text/TextEncodingDetector.h"
#include "platform/text/TextEncoding.h"
#include "platform/text/TextResourceDecoder.h"

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <string>
#include <vector>

namespace {

using namespace Tessaron;

constexpr size_t chunkSize = 4096;

std::string toEncoding(const char* encoding, const std::string& utf8) {
    iconv_t cd = iconv_open(encoding, "UTF-8");
    std::string out(utf8.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

// A page in the given encoding that declares it in its head, with paragraphs of Russian text
// and markup up to the size asked for.
const std::string& document(const char* encoding, size_t size) {
    static std::string cached[2][2];
    std::string& slot = cached[std::string(encoding) == "UTF-8"][size > (1 << 20)];
    if (!slot.empty())
        return slot;
    std::string text = std::string("<!DOCTYPE html>\n<html><head><meta charset=\"") + encoding +
                       "\"><title>Бенчмарк</title></head><body>\n";
    while (text.size() < size)
        text += "<p class=\"t\">Съешь же ещё этих мягких французских булок, да выпей чаю. "
                "<a href=\"/x?y=1\">ссылка</a> 12345.</p>\n";
    text += "</body></html>\n";
    slot = toEncoding(encoding, text);
    return slot;
}

void decodeOurs(benchmark::State& state, const char* encoding) {
    const std::string& bytes = document(encoding, state.range(0));
    size_t units = 0;
    for (auto _ : state) {
        RefPtr<TextResourceDecoder> decoder =
            TextResourceDecoder::create("text/html", TextEncoding("windows-1252"));
        units = 0;
        for (size_t at = 0; at < bytes.size(); at += chunkSize) {
            String text =
                decoder->decode(bytes.data() + at, std::min(chunkSize, bytes.size() - at));
            units += text.length();
        }
        units += decoder->flush().length();
        benchmark::DoNotOptimize(units);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Feeds the bytes to the converter in the decoder's chunk size; gives the units produced.
size_t convertInChunks(UConverter* converter, const std::string& bytes,
                       std::vector<::UChar>& target, UErrorCode& status) {
    size_t units = 0;
    for (size_t at = 0; at < bytes.size(); at += chunkSize) {
        size_t length = std::min(chunkSize, bytes.size() - at);
        const char* source = bytes.data() + at;
        ::UChar* out = target.data();
        ucnv_toUnicode(converter, &out, target.data() + target.size(), &source, source + length,
                       nullptr, at + length == bytes.size(), &status);
        units += out - target.data();
    }
    return units;
}

// ICU's converter alone, told the encoding: what the decoding itself costs there.
void convertICU(benchmark::State& state, const char* encoding) {
    const std::string& bytes = document(encoding, state.range(0));
    std::vector<::UChar> target(chunkSize * 2 + 16);
    size_t units = 0;
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* converter = ucnv_open(encoding, &status);
        units = convertInChunks(converter, bytes, target, status);
        ucnv_close(converter);
        benchmark::DoNotOptimize(units);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// ICU's charset detector over the whole page, then its converter: what a program that does
// not read the page's own declaration pays. Not the fair peer of ours, which reads the meta.
void detectAndConvertICU(benchmark::State& state, const char* encoding) {
    const std::string& bytes = document(encoding, state.range(0));
    std::vector<::UChar> target(chunkSize * 2 + 16);
    size_t units = 0;
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        UCharsetDetector* detector = ucsdet_open(&status);
        ucsdet_enableInputFilter(detector, true);
        ucsdet_setText(detector, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
        const UCharsetMatch* match = ucsdet_detect(detector, &status);
        const char* name = match ? ucsdet_getName(match, &status) : "windows-1252";
        UConverter* converter = ucnv_open(name, &status);
        ucsdet_close(detector);
        units = convertInChunks(converter, bytes, target, status);
        ucnv_close(converter);
        benchmark::DoNotOptimize(units);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_DetectChunks_Ours(benchmark::State& state) {
    const std::string& bytes = document("windows-1251", state.range(0));
    size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (size_t at = 0; at < bytes.size(); at += chunkSize) {
            TextEncoding encoding;
            found += detectTextEncoding(
                bytes.data() + at, static_cast<unsigned>(std::min(chunkSize, bytes.size() - at)),
                nullptr, &encoding);
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// One detector for the whole run, given each chunk in turn: the least a detector-per-chunk
// caller can pay.
void BM_DetectChunks_ICUDetectorKept(benchmark::State& state) {
    const std::string& bytes = document("windows-1251", state.range(0));
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector* detector = ucsdet_open(&status);
    size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (size_t at = 0; at < bytes.size(); at += chunkSize) {
            status = U_ZERO_ERROR;
            ucsdet_enableInputFilter(detector, true);
            ucsdet_setText(detector, bytes.data() + at,
                           static_cast<int32_t>(std::min(chunkSize, bytes.size() - at)), &status);
            int32_t count = 0;
            const UCharsetMatch** matches = ucsdet_detectAll(detector, &count, &status);
            found += U_SUCCESS(status) && count && ucsdet_getName(matches[0], &status);
        }
        benchmark::DoNotOptimize(found);
    }
    ucsdet_close(detector);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_HTMLWindows1251_Ours(benchmark::State& state) {
    decodeOurs(state, "windows-1251");
}
void BM_HTMLWindows1251_ICUDetectorAndConverter(benchmark::State& state) {
    detectAndConvertICU(state, "windows-1251");
}
void BM_HTMLWindows1251_ICUConverterOnly(benchmark::State& state) {
    convertICU(state, "windows-1251");
}
void BM_HTMLUTF8_Ours(benchmark::State& state) {
    decodeOurs(state, "UTF-8");
}
void BM_HTMLUTF8_ICUDetectorAndConverter(benchmark::State& state) {
    detectAndConvertICU(state, "UTF-8");
}
void BM_HTMLUTF8_ICUConverterOnly(benchmark::State& state) {
    convertICU(state, "UTF-8");
}

BENCHMARK(BM_DetectChunks_Ours)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectChunks_ICUDetectorKept)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HTMLWindows1251_Ours)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HTMLWindows1251_ICUDetectorAndConverter)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HTMLWindows1251_ICUConverterOnly)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HTMLUTF8_Ours)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HTMLUTF8_ICUDetectorAndConverter)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_HTMLUTF8_ICUConverterOnly)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

} // namespace
