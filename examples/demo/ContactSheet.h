#pragma once
// The contact sheet: one row per image, a label in a bitmap font above the pictures of it.
// The layout depends only on the images' sizes and frame counts, so a test can find each
// picture on a sheet the demo wrote.

#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct BDF_Font;

namespace Demo {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct SheetEntry {
    int width = 0; // 0 x 0 for an image that failed: its row holds only the label
    int height = 0;
    size_t frameCount = 0;
};

// The columns of the sheet, left to right, each with its title at the top.
enum SheetColumn { ActualSizeColumn, ScaledColumn, HalfOpacityColumn, FramesColumn };

struct SheetRow {
    int labelX = 0;
    int labelBaseline = 0;
    int labelWidth = 0;       // the room for the label, up to the sheet's right margin
    Rect actualSize;          // the image at 1:1
    Rect scaled;              // twice the size when small, half when not
    Rect halfOpacity;         // at 1:1 with opacity 0.5
    std::vector<Rect> frames; // an animation's frames as its timer shows them
};

struct SheetLayout {
    int width = 0;
    int height = 0;
    int headerBaseline = 0;
    int columnX[4] = {};
    std::vector<SheetRow> rows;
};

// Pictures larger than this are shown cut to it, so that a huge image cannot make a huge sheet.
inline constexpr int cMaxCellWidth = 320;
inline constexpr int cMaxCellHeight = 240;
// Rows beyond this are listed in the summary but left off the sheet.
inline constexpr size_t cMaxSheetRows = 64;
// The frames of an animation shown in its strip, at most.
inline constexpr size_t cMaxStripFrames = 6;

// How much the scaled column scales an image: up for icons, down for pictures.
double scaleFactorFor(int width, int height);

const char* sheetColumnTitle(SheetColumn);

SheetLayout layoutContactSheet(const std::vector<SheetEntry>&, int labelHeight);

// The sheet surface: 32 bits, 0x00RRGGBB, filled with the background. Null when it cannot be
// had.
SDL_Surface* createSheetSurface(const SheetLayout&);

// A checkerboard of light greys under a picture, so that transparency shows.
void fillCheckerboard(SDL_Surface*, const Rect&);

// A UTF-8 label as the bytes the font draws, one a character: the characters the font has a
// glyph for, and "?" for the rest and for bytes that are not UTF-8.
std::string labelBytes(const BDF_Font*, const std::string& utf8);
// The bytes cut to what fits the width in pixels, ending in "..." where they were cut.
std::string fittedLabel(const BDF_Font*, const std::string& bytes, int maxWidth);

// Draws a UTF-8 label with its baseline at (x, y), cut to the width when it is above 0.
void drawLabel(SDL_Surface*, const BDF_Font*, const std::string& utf8, int x, int y,
               int maxWidth = 0);

// Writes a sheet as an 8-bit RGB PNG a band of rows at a time, so that the whole sheet need
// never be in memory. Each call answers false, with the reason in `error`, once writing failed.
class SheetPNGWriter {
public:
    SheetPNGWriter();
    ~SheetPNGWriter();
    SheetPNGWriter(const SheetPNGWriter&) = delete;
    SheetPNGWriter& operator=(const SheetPNGWriter&) = delete;

    // Writes to `fd`, open for writing, which it closes; `path` names the file in messages.
    bool open(int fd, const std::string& path, int width, int height, std::string& error);
    // The band's rows follow those written before; the band is as wide as the sheet.
    bool writeRows(SDL_Surface* band, std::string& error);
    // Ends and closes the file once every row is written.
    bool finish(std::string& error);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The labels' font, the 6x13 Latin-1 font among the samples.
std::string labelFontPath();

// Loads a BDF font file; null, with the reason in `error`, when it cannot.
BDF_Font* loadFont(const std::string& path, std::string& error);

// The height of a label line in the font (13 without a font).
int labelHeight(const BDF_Font*);

} // namespace Demo
