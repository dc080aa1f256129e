/*
 * Computes where each picture and label of a sheet goes, draws labels and checkerboards onto
 * 32-bit SDL surfaces, and streams surface rows into a PNG. The layout is pure arithmetic in two
 * passes, sizes first and positions after. A label passes from UTF-8 to font bytes, is cut to its
 * width and is then drawn pixel by pixel. The writer needs open, then writeRows for each band from
 * the top, then finish; a libpng error jumps back into whichever of these is running, and a
 * failure bars further writing.
 */
#include "demo/ContactSheet.h"

#include "bdf/bdf.h"
#include "demo/VisibleText.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <unistd.h>
#include <utility>

namespace Demo {

namespace {

constexpr int cMargin = 12;
constexpr int cLabelGap = 4;
// The colours are raw 0x00RRGGBB pixel values, handed to SDL without mapping; they rely on the
// masks in createSheetSurface.
constexpr uint32_t cBackground = 0xFFFFFF;
constexpr uint32_t cLabelColour = 0x202020;
constexpr uint32_t cCheckLight = 0xFFFFFF;
constexpr uint32_t cCheckDark = 0xC8C8C8;
constexpr int cCheckSize = 8;
// The bundled label font is 6 pixels wide; room for column titles is reckoned in it.
constexpr int cLabelCharWidth = 6;

} // namespace

// The longer side decides: 64 x 64 doubles to 128 x 128, while 65 x 64 is halved.
double scaleFactorFor(int width, int height) {
    return std::max(width, height) <= 64 ? 2 : 0.5;
}

const char* sheetColumnTitle(SheetColumn column) {
    switch (column) {
    case ActualSizeColumn:
        return "1:1";
    case ScaledColumn:
        return "scaled";
    case HalfOpacityColumn:
        return "opacity 0.5";
    case FramesColumn:
        return "frames, as the animation timer shows them";
    }
    return "";
}

// Each side is limited on its own, so a picture is cut rather than shrunk: 1000 x 100 gives a cell
// of 320 x 100. The position stays 0, 0 until the layout places the cell.
static Rect cellOfSize(int width, int height) {
    return {0, 0, std::min(width, cMaxCellWidth), std::min(height, cMaxCellHeight)};
}

SheetLayout layoutContactSheet(const std::vector<SheetEntry>& entries, int labelHeight) {
    SheetLayout layout;
    size_t rows = std::min(entries.size(), cMaxSheetRows);

    // Cells first, so that each column is as wide as its widest cell.
    int columnWidth[4] = {};
    for (size_t index = 0; index < rows; ++index) {
        const SheetEntry& entry = entries[index];
        SheetRow row;
        row.actualSize = cellOfSize(entry.width, entry.height);
        // The full size is scaled before the limit applies: 1000 x 600 becomes 500 x 300, then 320
        // x 240. Fractions are dropped, so a 100 x 1 image gets a scaled cell of height 0.
        double scale = scaleFactorFor(entry.width, entry.height);
        row.scaled = cellOfSize(static_cast<int>(entry.width * scale),
                                static_cast<int>(entry.height * scale));
        row.halfOpacity = row.actualSize;
        // A still image gets no strip; an animation of 10 frames gets 6 cells.
        if (entry.frameCount > 1)
            row.frames.assign(std::min(entry.frameCount, cMaxStripFrames), row.actualSize);
        columnWidth[ActualSizeColumn] =
            std::max(columnWidth[ActualSizeColumn], row.actualSize.width);
        columnWidth[ScaledColumn] = std::max(columnWidth[ScaledColumn], row.scaled.width);
        columnWidth[HalfOpacityColumn] =
            std::max(columnWidth[HalfOpacityColumn], row.halfOpacity.width);
        for (const Rect& frame : row.frames)
            columnWidth[FramesColumn] = std::max(columnWidth[FramesColumn], frame.width);
        layout.rows.push_back(row);
    }
    int x = cMargin;
    // The enum values index both arrays, so they must stay consecutive from 0, with the strip
    // last.
    for (int column = ActualSizeColumn; column <= FramesColumn; ++column) {
        layout.columnX[column] = x;
        int titleWidth = 0;
        // Room for the title of every column but the strip, whose title may run over it.
        if (column != FramesColumn)
            titleWidth =
                static_cast<int>(strlen(sheetColumnTitle(SheetColumn(column)))) * cLabelCharWidth;
        // With pictures 16 wide, the "1:1" title needs 3 * 6 = 18 pixels and wins, so the next
        // column starts at 12 + 18 + 12 = 42.
        x += std::max(columnWidth[column], titleWidth) + cMargin;
    }

    // With a label height of 13, the header's baseline is at 25 and the first row starts at 37.
    int y = cMargin;
    layout.headerBaseline = y + labelHeight;
    y += labelHeight + cMargin;
    // The strip's title did not widen its column, so the sheet's width starts from that title's
    // end, 41 * 6 = 246 pixels past the column's left edge.
    int width = layout.columnX[FramesColumn] +
                static_cast<int>(strlen(sheetColumnTitle(FramesColumn))) * cLabelCharWidth;
    for (SheetRow& row : layout.rows) {
        row.labelX = cMargin;
        row.labelBaseline = y + labelHeight;
        y += labelHeight + cLabelGap;
        auto place = [&](Rect& cell, int cellX) {
            cell.x = cellX;
            cell.y = y;
            width = std::max(width, cell.x + cell.width);
        };
        place(row.actualSize, layout.columnX[ActualSizeColumn]);
        place(row.scaled, layout.columnX[ScaledColumn]);
        place(row.halfOpacity, layout.columnX[HalfOpacityColumn]);
        int frameX = layout.columnX[FramesColumn];
        for (Rect& frame : row.frames) {
            place(frame, frameX);
            // The step uses the widest frame of all rows, so the strips line up from row to row.
            frameX += columnWidth[FramesColumn] + cLabelGap;
        }
        // The half-opacity and strip cells are as high as the 1:1 cell, so two heights are enough.
        // A full sheet with 13-pixel labels takes 37 + 64 * (13 + 4 + 240 + 12) = 17253 pixels,
        // which still fits the signed 16-bit coordinates of SDL_Rect.
        y += std::max(row.actualSize.height, row.scaled.height) + cMargin;
    }
    layout.width = width + cMargin;
    layout.height = y;
    // Needs a loop of its own, because the sheet's width is final only once every row is placed.
    for (SheetRow& row : layout.rows)
        row.labelWidth = layout.width - cMargin - row.labelX;
    return layout;
}

SDL_Surface* createSheetSurface(const SheetLayout& layout) {
    // No alpha mask. writeRows takes the channels apart by these same positions, so the two must
    // change together. The caller owns the surface.
    SDL_Surface* sheet = SDL_CreateRGBSurface(SDL_SWSURFACE, layout.width, layout.height, 32,
                                              0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    if (sheet)
        SDL_FillRect(sheet, nullptr, cBackground);
    return sheet;
}

void fillCheckerboard(SDL_Surface* sheet, const Rect& rect) {
    // Squares at the right and bottom edges are trimmed to the rectangle: a width of 20 gives 8, 8
    // and 4.
    for (int y = 0; y < rect.height; y += cCheckSize) {
        for (int x = 0; x < rect.width; x += cCheckSize) {
            SDL_Rect square = {static_cast<Sint16>(rect.x + x), static_cast<Sint16>(rect.y + y),
                               static_cast<Uint16>(std::min(cCheckSize, rect.width - x)),
                               static_cast<Uint16>(std::min(cCheckSize, rect.height - y))};
            // Both offsets are multiples of 8, so this adds the square's column and row numbers:
            // (8, 0) gives 1, dark, and (8, 8) gives 2, light. The pattern starts light at the
            // rectangle's own corner.
            bool dark = ((x + y) / cCheckSize) % 2;
            SDL_FillRect(sheet, &square, dark ? cCheckDark : cCheckLight);
        }
    }
}

// The font library calls this for the pixels of a label, with the sheet as its user pointer. It
// writes straight to memory, past SDL's clipping, so it checks the bounds itself; drawLabel holds
// the lock meanwhile.
static void putLabelPixel(void* user, int x, int y, unsigned colour) {
    SDL_Surface* sheet = static_cast<SDL_Surface*>(user);
    if (x < 0 || y < 0 || x >= sheet->w || y >= sheet->h)
        return;
    // The pitch counts bytes and may exceed four times the width, so the row is found in bytes
    // before the cast.
    auto* row = static_cast<uint8_t*>(sheet->pixels) + static_cast<size_t>(y) * sheet->pitch;
    reinterpret_cast<uint32_t*>(row)[x] = colour;
}

std::string labelBytes(const BDF_Font* font, const std::string& utf8) {
    std::string bytes;
    for (size_t at = 0; at < utf8.size();) {
        char32_t code = 0;
        // The loop has no other step, so it relies on this call moving the position on for bad
        // bytes too.
        bool valid = nextCodePoint(utf8, at, code);
        // Control characters would draw nothing, and a NUL would end the label.
        bool drawable = valid && code < 256 && code >= 0x20 && (code < 0x7F || code >= 0xA0) &&
                        font && font->code[code];
        // Code points below 256 equal their Latin-1 bytes: U+00E9, two bytes in UTF-8, becomes the
        // single byte E9, while U+20AC becomes "?". Without a font everything does.
        bytes += drawable ? static_cast<char>(code) : '?';
    }
    return bytes;
}

std::string fittedLabel(const BDF_Font* font, const std::string& bytes, int maxWidth) {
    auto widthOf = [&](const std::string& text) {
        int width = 0;
        BDF_SizeH(font, text.c_str(), nullptr, nullptr, &width, nullptr);
        return width;
    };
    if (!font || maxWidth <= 0 || widthOf(bytes) <= maxWidth)
        return bytes;
    static const char cCutMark[] = "...";
    std::string cut = bytes;
    // One byte is one character here, so no character is split. In a font 6 pixels wide, 60 pixels
    // hold seven characters and the mark. If even the mark is too wide, it is returned alone.
    while (!cut.empty() && widthOf(cut + cCutMark) > maxWidth)
        cut.pop_back();
    return cut + cCutMark;
}

void drawLabel(SDL_Surface* sheet, const BDF_Font* font, const std::string& utf8, int x, int y,
               int maxWidth) {
    // SDL_LockSurface answers nonzero on failure. The font is tested first, so leaving here never
    // leaves the surface locked.
    if (!font || SDL_LockSurface(sheet))
        return;
    std::string bytes = fittedLabel(font, labelBytes(font, utf8), maxWidth);
    BDF_DrawH(sheet, putLabelPixel, font, bytes.c_str(), x, y, cLabelColour);
    SDL_UnlockSurface(sheet);
}

namespace {

// libpng requires that an error function not return. The text is stored first, since the jump
// carries only a number; the method that called setjmp then reads it from the writer's state.
void pngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    // A failed write leaves the system's reason (a full disk, say) where libpng says only that
    // it failed; errno is cleared before each call into libpng.
    *error = errno ? strerror(errno) : message;
    png_longjmp(png, 1);
}

// Replaces libpng's default, which prints warnings to stderr.
void pngWarning(png_structp, png_const_charp) {}

} // namespace

// Lives on the heap, so its members keep their values across a longjmp, which locals changed after
// setjmp need not do.
struct SheetPNGWriter::State {
    std::string path;
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string message; // libpng's, through its error function
    std::vector<png_byte> row;
    bool failed = false;
    ~State() {
        // Does nothing when the PNG struct was never made, so a writer that was not opened or
        // failed early can be destroyed as well.
        png_destroy_write_struct(&png, &info);
        if (file)
            fclose(file);
    }
};

SheetPNGWriter::SheetPNGWriter() : m_state(std::make_unique<State>()) {}

// Defined here because the unique_ptr needs the complete State to delete it.
SheetPNGWriter::~SheetPNGWriter() = default;

bool SheetPNGWriter::open(int fd, const std::string& path, int width, int height,
                          std::string& error) {
    State& state = *m_state;
    state.path = path;
    // On success the stream owns the descriptor and fclose closes it. On failure it is still open
    // and must be closed here, after the message is built, because close may change errno.
    state.file = fdopen(fd, "wb");
    if (!state.file) {
        error = path + ": " + strerror(errno);
        close(fd);
        state.failed = true;
        return false;
    }
    state.png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &state.message, pngError, pngWarning);
    if (!state.png || !(state.info = png_create_info_struct(state.png))) {
        error = "out of memory";
        state.failed = true;
        return false;
    }
    state.row.resize(static_cast<size_t>(width) * 3);
    // Errors in the libpng calls below come back here with a nonzero result. The jump target dies
    // when this method returns, so writeRows and finish each set their own before calling libpng.
    if (setjmp(png_jmpbuf(state.png))) {
        error = path + ": " + state.message;
        state.failed = true;
        return false;
    }
    errno = 0;
    png_init_io(state.png, state.file);
    // zlib's fastest level and the one "up" filter instead of level 6 and a choice among all
    // five for every row: a sheet of 64 photo-like animations (2840 x 17253) is written in
    // 1.8 s instead of 7.2 s and comes out a little smaller (57 MB instead of 60 MB), one of
    // photos 22% larger, one of flat colours 0.8 MB instead of 0.25 MB.
    png_set_compression_level(state.png, 1);
    png_set_filter(state.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(state.png, state.info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(state.png, state.info);
    return true;
}

bool SheetPNGWriter::writeRows(SDL_Surface* band, std::string& error) {
    State& state = *m_state;
    // After a failure libpng is not called again, and the width check keeps the loop below inside
    // the row buffer.
    if (state.failed || static_cast<size_t>(band->w) * 3 != state.row.size())
        return false;
    if (SDL_LockSurface(band))
        return false;
    // Set after the lock is taken, so that the error path always has a lock to release.
    if (setjmp(png_jmpbuf(state.png))) {
        SDL_UnlockSurface(band);
        error = state.path + ": " + state.message;
        state.failed = true;
        return false;
    }
    errno = 0;
    for (int y = 0; y < band->h; ++y) {
        const auto* pixels = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(band->pixels) + static_cast<size_t>(y) * band->pitch);
        for (int x = 0; x < band->w; ++x) {
            // PNG wants the bytes in the order red, green, blue: 0x123456 becomes 12 34 56.
            // Shifting the value gives this on either byte order.
            state.row[x * 3] = pixels[x] >> 16 & 0xFF;
            state.row[x * 3 + 1] = pixels[x] >> 8 & 0xFF;
            state.row[x * 3 + 2] = pixels[x] & 0xFF;
        }
        png_write_row(state.png, state.row.data());
    }
    SDL_UnlockSurface(band);
    return true;
}

bool SheetPNGWriter::finish(std::string& error) {
    State& state = *m_state;
    if (state.failed)
        return false;
    if (setjmp(png_jmpbuf(state.png))) {
        error = state.path + ": " + state.message;
        state.failed = true;
        return false;
    }
    errno = 0;
    png_write_end(state.png, nullptr);
    // Flushing brings out write errors that buffering has hidden so far, such as a full disk.
    bool written = !fflush(state.file) && !ferror(state.file);
    // The pointer is cleared before the close, so the destructor never closes the stream twice,
    // even when fclose reports a failure.
    if (fclose(std::exchange(state.file, nullptr)))
        written = false;
    if (!written) {
        error = state.path + ": " + strerror(errno);
        state.failed = true;
    }
    return written;
}

std::string labelFontPath() {
    return std::string(VELMORA_DEMO_SAMPLES_DIR) + "/font/6x13-ISO8859-1.bdf";
}

int labelHeight(const BDF_Font* font) {
    int height = 13;
    if (font)
        BDF_SizeH(font, "Ag", nullptr, nullptr, nullptr, &height);
    return height;
}

// fgetc gives bytes as 0 to 255 and the end as a negative value, so a 0xFF byte is not taken for
// the end.
static int readFontByte(void* context) {
    return fgetc(static_cast<FILE*>(context));
}

BDF_Font* loadFont(const std::string& path, std::string& error) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        error = path + ": " + strerror(errno);
        return nullptr;
    }
    int code = BDF_ERROR_NONE;
    BDF_Font* font = BDF_OpenFont(readFontByte, file, &code);
    // Closed before the result is tested, so that both outcomes release the file; a loaded font no
    // longer needs it.
    fclose(file);
    if (!font)
        error = path + ": not a usable BDF font (error " + std::to_string(code) + ")";
    return font;
}

} // namespace Demo
