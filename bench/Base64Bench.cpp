// Base64 beside OpenSSL's block functions on the same random bytes in the same run: encoding
// without line feeds, encoding with them (ours only; OpenSSL's block encoder has none), and
// decoding text without line feeds. Compare bytes_per_second (input bytes) of the rows that
// share a name and size.

#include "platform/text/Base64.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <random>
#include <vector>

namespace {

// Seeding with the size makes the bytes depend on nothing else, so both libraries get the same
// input at a given size.
Zarn::Vector<char> randomBytes(size_t size) {
    std::mt19937 random(static_cast<unsigned>(size));
    Zarn::Vector<char> bytes;
    for (size_t i = 0; i < size; ++i)
        bytes.append(static_cast<char>(random()));
    return bytes;
}

// The output vector is kept across iterations, and the input is made before timing starts.
void encodeOurs(benchmark::State& state, bool insertLFs) {
    Zarn::Vector<char> in = randomBytes(state.range(0));
    Zarn::Vector<char> out;
    for (auto _ : state) {
        Tessaron::base64Encode(in, out, insertLFs);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

void BM_Encode_Ours(benchmark::State& state) {
    encodeOurs(state, false);
}

void BM_EncodeLines_Ours(benchmark::State& state) {
    encodeOurs(state, true);
}

void BM_Encode_OpenSSL(benchmark::State& state) {
    Zarn::Vector<char> in = randomBytes(state.range(0));
    // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
    // appends: 64 bytes give 66 / 3 * 4 + 1 = 89.
    std::vector<unsigned char> out((in.size() + 2) / 3 * 4 + 1);
    for (auto _ : state) {
        EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(in.data()),
                        static_cast<int>(in.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

// Both decoders read this text. It has no line feeds because EVP_DecodeBlock takes one unbroken
// run of four-character groups; 64 bytes become 88 characters.
Zarn::Vector<char> encodedText(size_t size) {
    Zarn::Vector<char> text;
    Tessaron::base64Encode(randomBytes(size), text, false);
    return text;
}

void BM_Decode_Ours(benchmark::State& state) {
    Zarn::Vector<char> text = encodedText(state.range(0));
    Zarn::Vector<char> out;
    for (auto _ : state) {
        if (!Tessaron::base64Decode(text, out))
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(out.data());
    }
    // For decoding, the input is the text, so a 64-byte case counts 88 bytes per iteration.
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_Decode_OpenSSL(benchmark::State& state) {
    Zarn::Vector<char> text = encodedText(state.range(0));
    // EVP_DecodeBlock writes three bytes for each group, padding included, so 88 characters yield
    // 66 bytes rather than 64. The buffer holds 69.
    std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
    for (auto _ : state) {
        // A negative result means malformed text; the row then reports an error instead of a
        // speed.
        if (EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size())) < 0)
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

} // namespace

// Sizes are 64 bytes, 4 KB and 1 MB, the same for each row so that they pair up.
BENCHMARK(BM_Encode_Ours)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_Encode_OpenSSL)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_EncodeLines_Ours)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_Decode_Ours)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_Decode_OpenSSL)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
