// The largest BDF font of the corpus (see scripts/corpora.d/bdf-fonts.sh), loaded, drawn and
// measured by this library and by FreeType's BDF driver from the same bytes in memory. Both
// draw through the same pixel function into the same 1-bit canvas.
#include "bdf/bdf.h"

#include "tests/support/WholeFile.h"

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The static is filled by the first call and kept for the life of the process, so the search and
// the file read happen once. The later calls hand out the same bytes, which both libraries then
// parse.
const std::string& largestFont() {
    static const std::string bytes = [] {
        fs::path largest;
        std::error_code error;
        // With the error argument, a missing corpus directory gives an empty range instead of an
        // exception, and largest stays empty.
        for (const auto& entry :
             fs::recursive_directory_iterator(fs::path(VELMORA_CORPORA_DIR) / "bdf", error)) {
            // The extension is matched exactly, so a name ending in .BDF is passed over.
            // largest.empty() must be tested first, since file_size on an empty path would throw.
            // Of equally large files the first one found stays.
            if (entry.path().extension() == ".bdf" &&
                (largest.empty() || entry.file_size() > fs::file_size(largest)))
                largest = entry.path();
        }
        return readWholeFile(largest);
    }();
    return bytes;
}

// Callers must return when this is false, before opening anything; the skip message has then
// already been recorded.
bool haveFont(benchmark::State& state) {
    if (largestFont().empty())
        state.SkipWithError("no BDF corpus: run scripts/fetch-corpora <build>/corpora first");
    return !largestFont().empty();
}

const char* const sample = "The quick brown fox jumps over the lazy dog; 0123456789 "
                           "PACK MY BOX WITH FIVE DOZEN LIQUOR JUGS! (&%$#@) ~`^_{|}";

// One bit per pixel, 128 bytes per row, 8192 bytes in all.
struct Canvas {
    static constexpr int width = 1024, height = 64;
    std::vector<unsigned char> bits = std::vector<unsigned char>(width * height / 8);
};

// Coordinates wrap around the canvas, so a long line of text cannot write outside it. The cast to
// unsigned makes this hold for negative values too: x = -1 becomes 1023, because 1024 divides
// 2^32. Pixel (3, 2) is bit 2051, that is byte 256 with mask 0x10. Bits are set and never cleared,
// so later iterations repeat the same writes.
void putPixel(void* user, int x, int y, unsigned) {
    auto* canvas = static_cast<Canvas*>(user);
    unsigned px = unsigned(x) % Canvas::width, py = unsigned(y) % Canvas::height;
    canvas->bits[(py * Canvas::width + px) >> 3] |= 0x80 >> (px & 7);
}

struct Memory {
    const std::string* bytes;
    size_t position;
};

// The cast to unsigned char keeps a 0xFF byte at 255, distinct from the -1 that marks the end.
int readMemory(void* context) {
    auto* memory = static_cast<Memory*>(context);
    return memory->position < memory->bytes->size()
               ? static_cast<unsigned char>((*memory->bytes)[memory->position++])
               : -1;
}

// The reader state is gone once this returns, so BDF_OpenFont must have read what it needs by
// then. The caller closes the font.
BDF_Font* openOurs() {
    Memory memory{&largestFont(), 0};
    return BDF_OpenFont(readMemory, &memory, nullptr);
}

// Owns the library for its whole life and at most one face at a time. The library is set up in the
// constructor, outside the timed loop, so the load row measures opening and closing a face alone.
struct FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FreeType() { FT_Init_FreeType(&library); }
    ~FreeType() {
        close();
        FT_Done_FreeType(library);
    }
    // FreeType does not copy the memory it is given; the bytes must outlive the face, which the
    // static in largestFont() ensures. Call close() before opening again, or the earlier face
    // handle is overwritten.
    bool open() {
        // Straight to the BDF driver, as this library needs no format probing either.
        FT_Open_Args args{};
        args.flags = FT_OPEN_MEMORY | FT_OPEN_DRIVER;
        args.memory_base = reinterpret_cast<const FT_Byte*>(largestFont().data());
        args.memory_size = static_cast<FT_Long>(largestFont().size());
        args.driver = FT_Get_Module(library, "bdf");
        return !FT_Open_Face(library, &args, 0, &face);
    }
    // Resetting the pointer lets the destructor call this again after an explicit close.
    void close() {
        if (face)
            FT_Done_Face(face);
        face = nullptr;
    }
};

void BM_Load_Bdf(benchmark::State& state) {
    if (!haveFont(state))
        return;
    for (auto _ : state) {
        BDF_Font* font = openOurs();
        benchmark::DoNotOptimize(font);
        BDF_CloseFont(font);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(largestFont().size()));
}
BENCHMARK(BM_Load_Bdf)->Unit(benchmark::kMillisecond);

void BM_Load_FreeType(benchmark::State& state) {
    if (!haveFont(state))
        return;
    FreeType ft;
    for (auto _ : state) {
        if (!ft.open()) {
            state.SkipWithError("FreeType cannot open the font");
            return;
        }
        ft.close();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(largestFont().size()));
}
BENCHMARK(BM_Load_FreeType)->Unit(benchmark::kMillisecond);

void BM_Draw_Bdf(benchmark::State& state) {
    if (!haveFont(state))
        return;
    BDF_Font* font = openOurs();
    Canvas canvas;
    // Starts at x 0 with y 40, the same origin as the FreeType loop.
    for (auto _ : state)
        benchmark::DoNotOptimize(BDF_DrawH(&canvas, putPixel, font, sample, 0, 40, 1));
    BDF_CloseFont(font);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(strlen(sample)));
}
BENCHMARK(BM_Draw_Bdf);

void BM_Draw_FreeType(benchmark::State& state) {
    if (!haveFont(state))
        return;
    FreeType ft;
    if (!ft.open())
        return state.SkipWithError("FreeType cannot open the font");
    Canvas canvas;
    for (auto _ : state) {
        int x = 0;
        for (const char* s = sample; *s; ++s) {
            FT_UInt index = FT_Get_Char_Index(ft.face, static_cast<unsigned char>(*s));
            // Index 0 means that the font lacks the character; it is skipped without moving x.
            if (!index || FT_Load_Glyph(ft.face, index, FT_LOAD_DEFAULT))
                continue;
            const FT_GlyphSlot slot = ft.face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            for (unsigned r = 0; r < bitmap.rows; ++r) {
                // Rows are pitch bytes apart, which may be more than the width needs. Within a row
                // the leftmost pixel is the high bit: column 10 is byte 1, mask 0x20.
                const unsigned char* row = bitmap.buffer + r * bitmap.pitch;
                for (unsigned c = 0; c < bitmap.width; ++c)
                    if (row[c >> 3] & (0x80 >> (c & 7)))
                        putPixel(&canvas, x + slot->bitmap_left + int(c),
                                 40 - slot->bitmap_top + int(r), 1);
            }
            // Advances are in 1/64 pixel, so 512 moves x by 8.
            x += int(slot->advance.x >> 6);
        }
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(strlen(sample)));
}
BENCHMARK(BM_Draw_FreeType);

void BM_Size_Bdf(benchmark::State& state) {
    if (!haveFont(state))
        return;
    BDF_Font* font = openOurs();
    for (auto _ : state) {
        int x0, y0, width, height;
        BDF_SizeH(font, sample, &x0, &y0, &width, &height);
        // Summing the four results keeps each of them in use.
        benchmark::DoNotOptimize(width + height + x0 + y0);
    }
    BDF_CloseFont(font);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(strlen(sample)));
}
BENCHMARK(BM_Size_Bdf);

void BM_Size_FreeType(benchmark::State& state) {
    if (!haveFont(state))
        return;
    FreeType ft;
    if (!ft.open())
        return state.SkipWithError("FreeType cannot open the font");
    for (auto _ : state) {
        // The same box rule, from the metrics alone.
        bool first = true;
        long x0 = 0, advance = 0, top = LONG_MAX, bottom = LONG_MIN, boxY = LONG_MAX;
        for (const char* s = sample; *s; ++s) {
            FT_UInt index = FT_Get_Char_Index(ft.face, static_cast<unsigned char>(*s));
            if (!index || FT_Load_Glyph(ft.face, index, FT_LOAD_BITMAP_METRICS_ONLY))
                continue;
            const FT_Glyph_Metrics& m = ft.face->glyph->metrics;
            // by is the bottom edge relative to the baseline, positive upwards. A glyph 12 high
            // with a bearing of 9 has by = -3, and in downward coordinates covers rows -9 to 2,
            // the values fed to top and bottom below.
            long h = m.height >> 6, by = (m.horiBearingY >> 6) - h;
            // The left edge comes from the first glyph found; the later ones add their advance.
            if (first)
                x0 = -(m.horiBearingX >> 6);
            first = false;
            top = std::min(top, -h - by);
            bottom = std::max(bottom, -by - 1);
            boxY = std::min(boxY, by);
            advance += m.horiAdvance >> 6;
        }
        benchmark::DoNotOptimize(x0 + advance + top + bottom + boxY);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(strlen(sample)));
}
BENCHMARK(BM_Size_FreeType);

} // namespace
