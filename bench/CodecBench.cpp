// Decoding and encoding 1 MB of text with our windows-1252 and UTF-16LE codecs beside ICU's
// ucnv_toUChars/ucnv_fromUChars and glibc's iconv(3), in the same run. Two texts: pure ASCII,
// and mixed text (Latin-1: accented letters and windows-1252 punctuation among ASCII; UTF-16:
// Latin, Cyrillic, CJK and surrogate pairs). bytes_per_second counts the encoded form's bytes
// in both directions, so rows of the same text and direction compare directly.

#include "platform/text/TextEncoding.h"
#include "platform/text/TextEncodingRegistry.h"
#include "zarn/OwnPtr.h"
#include "zarn/UTF16.h"

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <unicode/ucnv.h>

#include <random>
#include <string>
#include <vector>

using namespace Tessaron;

namespace {

// Counted in bytes of the encoded form: 1048576 windows-1252 characters, or 524288 UTF-16 units.
constexpr size_t textSize = 1 << 20;

enum TextKind { ASCII, Mixed };

// 1 MB of windows-1252 bytes.
std::string latin1Bytes(TextKind kind) {
    // The fixed seed makes repeated calls return the same bytes, so the three libraries convert
    // identical text.
    std::mt19937 random(1252);
    static const unsigned char accents[] = {0xE9, 0xE8, 0xE0, 0xE7, 0xF4, 0xFC, 0xC9,
                                            0x80, 0x85, 0x92, 0x93, 0x94, 0x96, 0xAB};
    std::string bytes;
    while (bytes.size() < textSize) {
        unsigned r = random() % 100;
        // In mixed text r below 8 picks from the accents table, 8 to 19 gives a space and the rest
        // a letter. In ASCII text 0 to 19 all give a space.
        if (kind == Mixed && r < 8)
            bytes.push_back(static_cast<char>(accents[random() % sizeof accents]));
        else
            bytes.push_back(r < 20 ? ' ' : static_cast<char>('a' + random() % 26));
    }
    return bytes;
}

// 1 MB of UTF-16LE bytes.
std::string utf16Bytes(TextKind kind) {
    std::mt19937 random(16);
    std::u16string units;
    while (units.size() * 2 < textSize) {
        unsigned r = random() % 100;
        // Out of 100 draws of mixed text, about 50 are ASCII, 25 Cyrillic, 20 CJK and 5 surrogate
        // pairs. The CJK range ends at 0x9DFF, well below the surrogates, so lone ones cannot
        // arise here.
        if (kind == ASCII || r < 50) {
            units.push_back(r < 10 ? u' ' : static_cast<char16_t>(u'a' + random() % 26));
        } else if (r < 75) {
            units.push_back(static_cast<char16_t>(0x0410 + random() % 0x40));
        } else if (r < 95) {
            units.push_back(static_cast<char16_t>(0x4E00 + random() % 0x5000));
        } else {
            units.push_back(0xD83D);
            units.push_back(static_cast<char16_t>(0xDE00 + random() % 0x40));
        }
    }
    // A pair adds two units, so the loop can end one unit over the target. Cutting back may then
    // split the last pair; the lead left behind is replaced, since a converter would report it as
    // incomplete input.
    units.resize(textSize / 2);
    if (isLeadSurrogate(units.back()))
        units.back() = u'x';
    // Copies the units as they lie in memory, which is UTF-16LE on a little-endian host.
    return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
}

// Names other than UTF-16LE get the windows-1252 bytes, which is how the ISO-8859-1 rows at the
// end come by their input.
std::string bytesFor(const char* encoding, TextKind kind) {
    return std::string(encoding) == "UTF-16LE" ? utf16Bytes(kind) : latin1Bytes(kind);
}

// The text as UTF-16 units, decoded by ICU.
std::vector<Tessaron::UChar> unitsFor(const char* encoding, const std::string& bytes) {
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(encoding, &error);
    // Neither encoding gives more than one unit per byte, so this is enough, with one unit to
    // spare for the NUL that ICU adds. The resize below cuts the vector to the real length.
    std::vector<Tessaron::UChar> units(bytes.size() + 1);
    int32_t length = ucnv_toUChars(converter, reinterpret_cast<::UChar*>(units.data()),
                                   static_cast<int32_t>(units.size()), bytes.data(),
                                   static_cast<int32_t>(bytes.size()), &error);
    ucnv_close(converter);
    units.resize(length);
    return units;
}

void decodeOurs(benchmark::State& state, const char* encoding, TextKind kind) {
    std::string bytes = bytesFor(encoding, kind);
    Zarn::OwnPtr<TextCodec> codec = newTextCodec(TextEncoding(encoding));
    for (auto _ : state) {
        bool sawError = false;
        // A new String is built in each iteration and is part of the measured time, while the ICU
        // and iconv loops write into a buffer allocated once.
        String text =
            codec->decode(bytes.data(), static_cast<unsigned>(bytes.size()), true, false, sawError);
        benchmark::DoNotOptimize(text.characters());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void decodeICU(benchmark::State& state, const char* encoding, TextKind kind) {
    std::string bytes = bytesFor(encoding, kind);
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(encoding, &error);
    std::vector<::UChar> units(bytes.size() + 1);
    for (auto _ : state) {
        // ICU functions return at once when the error code passed in already holds a failure, so
        // it is cleared before each conversion.
        error = U_ZERO_ERROR;
        int32_t length = ucnv_toUChars(converter, units.data(), static_cast<int32_t>(units.size()),
                                       bytes.data(), static_cast<int32_t>(bytes.size()), &error);
        if (U_FAILURE(error))
            state.SkipWithError("ICU failed");
        benchmark::DoNotOptimize(length);
    }
    ucnv_close(converter);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// processed is separate from the input size because the two differ when encoding: the input is
// then UTF-16, but the rate counts the encoded bytes.
void convertIconv(benchmark::State& state, const char* from, const char* to,
                  const std::string& input, size_t processed) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        state.SkipWithError("iconv_open failed");
        return;
    }
    // Four output bytes per input byte is more than these conversions need; windows-1252 to
    // UTF-16LE takes two. One iconv call can therefore finish the whole text without running out
    // of room.
    std::vector<char> out(input.size() * 4 + 16);
    for (auto _ : state) {
        // iconv moves both pointers and lowers both counts as it goes, so they are set afresh for
        // each iteration. The const_cast is there for its char** parameter; the input is not
        // written to.
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char* outPtr = out.data();
        size_t outLeft = out.size();
        // With null buffers iconv just returns the descriptor to its initial state, so no
        // iteration depends on the one before.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // -1 covers invalid input, incomplete input and a full output buffer. Other results are
        // not errors.
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            state.SkipWithError("iconv failed");
        benchmark::DoNotOptimize(out.data());
    }
    iconv_close(cd);
    state.SetBytesProcessed(state.iterations() * processed);
}

// The explicit LE name also matters for the output: glibc puts a byte order mark in front when the
// target is plain UTF-16.
const char* iconvName(const char* encoding) {
    return std::string(encoding) == "UTF-16LE" ? "UTF-16LE" : "CP1252";
}

void decodeIconv(benchmark::State& state, const char* encoding, TextKind kind) {
    std::string bytes = bytesFor(encoding, kind);
    convertIconv(state, iconvName(encoding), "UTF-16LE", bytes, bytes.size());
}

void encodeOurs(benchmark::State& state, const char* encoding, TextKind kind) {
    std::string bytes = bytesFor(encoding, kind);
    // ICU prepares the units for the three encoders, so they start from the same text. As it was
    // decoded from this encoding, encoding it again should give back the original number of bytes.
    std::vector<Tessaron::UChar> units = unitsFor(encoding, bytes);
    Zarn::OwnPtr<TextCodec> codec = newTextCodec(TextEncoding(encoding));
    for (auto _ : state) {
        CString encoded = codec->encode(units.data(), static_cast<unsigned>(units.size()),
                                        QuestionMarksForUnencodables);
        benchmark::DoNotOptimize(encoded.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void encodeICU(benchmark::State& state, const char* encoding, TextKind kind) {
    std::string bytes = bytesFor(encoding, kind);
    std::vector<Tessaron::UChar> units = unitsFor(encoding, bytes);
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(encoding, &error);
    // The spare bytes leave room for the terminator that ICU writes after the text.
    std::vector<char> out(bytes.size() + 16);
    for (auto _ : state) {
        error = U_ZERO_ERROR;
        int32_t length = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                         reinterpret_cast<const ::UChar*>(units.data()),
                                         static_cast<int32_t>(units.size()), &error);
        if (U_FAILURE(error))
            state.SkipWithError("ICU failed");
        benchmark::DoNotOptimize(length);
    }
    ucnv_close(converter);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void encodeIconv(benchmark::State& state, const char* encoding, TextKind kind) {
    std::string bytes = bytesFor(encoding, kind);
    std::vector<Tessaron::UChar> units = unitsFor(encoding, bytes);
    // iconv takes bytes, so the units are copied as such before timing. For windows-1252 this
    // makes 2 MB of input, while bytes.size() keeps the reported rate based on 1 MB.
    std::string input(reinterpret_cast<const char*>(units.data()), units.size() * 2);
    convertIconv(state, "UTF-16LE", iconvName(encoding), input, bytes.size());
}

// Pastes the direction onto the function names and the text kind onto the label, so decode with
// Latin1 registers decodeOurs/Latin1_ASCII and five more rows. The last line has no semicolon; the
// use supplies it.
#define CODEC_BENCHMARKS(direction, encoding, label)                                               \
    BENCHMARK_CAPTURE(direction##Ours, label##_ASCII, encoding, ASCII);                            \
    BENCHMARK_CAPTURE(direction##ICU, label##_ASCII, encoding, ASCII);                             \
    BENCHMARK_CAPTURE(direction##Iconv, label##_ASCII, encoding, ASCII);                           \
    BENCHMARK_CAPTURE(direction##Ours, label##_Mixed, encoding, Mixed);                            \
    BENCHMARK_CAPTURE(direction##ICU, label##_Mixed, encoding, Mixed);                             \
    BENCHMARK_CAPTURE(direction##Iconv, label##_Mixed, encoding, Mixed)

CODEC_BENCHMARKS(decode, "windows-1252", Latin1);
CODEC_BENCHMARKS(encode, "windows-1252", Latin1);
CODEC_BENCHMARKS(decode, "UTF-16LE", UTF16LE);
CODEC_BENCHMARKS(encode, "UTF-16LE", UTF16LE);

// ICU's ISO-8859-1 converter only widens bytes, with no table: the fastest peer for the
// windows-1252 codec's pure ASCII path.
BENCHMARK_CAPTURE(decodeICU, ISO88591_ASCII, "ISO-8859-1", ASCII);
// Runs on the same bytes as the mixed windows-1252 rows, so the difference between the two shows
// what the table lookup costs ICU.
BENCHMARK_CAPTURE(decodeICU, ISO88591_Mixed, "ISO-8859-1", Mixed);

} // namespace
