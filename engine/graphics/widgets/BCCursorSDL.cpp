// The engine's mouse cursors over SDL cursors: four drawn from built-in images, the rest the
// cursor SDL shows when they are first asked for, or the pointer under another name.
#include "graphics/widgets/Cursor.h"

#include <SDL_mouse.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Tessaron {

namespace {

// SDL needs a cursor width that is a multiple of 8, and readXPM relies on it too when it divides
// the width into whole bytes per row.
constexpr int cursorWidth = 16;
constexpr int cursorHeight = 24;
// The size line and three colour lines come before the pixel rows. readXPM skips them, so editing
// them changes neither the size nor the colours of a cursor.
constexpr size_t firstRowString = 4;
// Index 28, right after the 24 rows, which makes 29 strings in a complete array.
constexpr size_t hotSpotString = firstRowString + cursorHeight;
constexpr size_t xpmStringCount = hotSpotString + 1;

// Built-in images: "X" black, "." white, " " transparent; the hot spot is the top-left pixel.
constexpr const char* m_pointerCursor[xpmStringCount] = {
    "16 24 3 1",
    ". c #ffffff",
    "X c #000000",
    "  c None",
    "X               ",
    "XX              ",
    "X.X             ",
    "X..X            ",
    "X...X           ",
    "X....X          ",
    "X.....X         ",
    "X......X        ",
    "X.......X       ",
    "X........X      ",
    "X.........X     ",
    "X......XXXXX    ",
    "X...X..X        ",
    "X..XX..X        ",
    "X.X  X..X       ",
    "XX   X..X       ",
    "X     X..X      ",
    "      XXX       ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "0,0",
};

// The black stroke in column 3 has white on both sides, so it stays visible on dark and light
// backgrounds alike.
constexpr const char* m_iBeamCursor[xpmStringCount] = {
    "16 24 3 1",
    ". c #ffffff",
    "X c #000000",
    "  c None",
    "XXX.XXX         ",
    "...X...         ",
    "  .X.           ",
    "  .X.           ",
    "  .X.           ",
    "  .X.           ",
    "  .X.           ",
    "  .X.           ",
    "  .X.           ",
    "  .X.           ",
    "  .X.           ",
    "  .X.           ",
    "  .X.           ",
    "  .X.           ",
    "  .X.           ",
    "...X...         ",
    "XXX.XXX         ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "0,0",
};

constexpr const char* m_handCursor[xpmStringCount] = {
    "16 24 3 1",
    ". c #ffffff",
    "X c #000000",
    "  c None",
    "                ",
    "      XX        ",
    "     X..X       ",
    "     X..X       ",
    "     X..X       ",
    "     X..XXX     ",
    "     X..X..XX   ",
    "  XX X..X..X.XX ",
    " X..XX........X ",
    " X...X........X ",
    "  X...........X ",
    "   X..........X ",
    "   X.........X  ",
    "    X........X  ",
    "    X.......X   ",
    "     XXXXXXX    ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "0,0",
};

// A closed hand.
constexpr const char* m_moveCursor[xpmStringCount] = {
    "16 24 3 1",
    ". c #ffffff",
    "X c #000000",
    "  c None",
    "                ",
    "    XX XX XX    ",
    "   X..X..X..X   ",
    "   X........XX  ",
    " XXX.........X  ",
    "X..X.........X  ",
    "X............X  ",
    " X...........X  ",
    "  X..........X  ",
    "   X........X   ",
    "    X.......X   ",
    "    XXXXXXXXX   ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "0,0",
};

// Bit planes (most significant bit first) and hot spot of an XPM array; false when the array is
// too short for them or the hot spot lies outside the image. The hot spot line reads as
// "%d,%d" would, without its undefined overflow.
bool readXPM(const char* const* xpm, size_t count, uint8_t* data, uint8_t* mask, int& hotX,
             int& hotY) {
    // This count check covers every index used below, up to the hot spot string.
    if (!xpm || count < xpmStringCount)
        return false;
    constexpr size_t rowBytes = cursorWidth / 8;
    for (int row = 0; row < cursorHeight; ++row) {
        const char* pixels = xpm[firstRowString + row];
        // strnlen looks at no more than 16 characters. A shorter row fails, while a longer one
        // passes and its extra characters are ignored.
        if (!pixels || strnlen(pixels, cursorWidth) < cursorWidth)
            return false;
        for (int column = 0; column < cursorWidth; ++column) {
            // Row 2, column 10 lands in byte 2 * 2 + 1 = 5 with bit 0x80 >> 2 = 0x20.
            size_t byte = row * rowBytes + column / 8;
            uint8_t bit = 0x80 >> (column % 8);
            // In SDL's planes, data and mask both set give black, mask alone gives white, and
            // neither gives transparent. A row starting "X.X" followed by spaces thus has 0xA0 as
            // its first data byte and 0xE0 as its first mask byte. Characters other than X and the
            // dot count as transparent.
            if (pixels[column] == 'X') {
                // Bits are only ever set, so the caller must pass both planes zeroed.
                data[byte] |= bit;
                mask[byte] |= bit;
            } else if (pixels[column] == '.') {
                mask[byte] |= bit;
            }
        }
    }
    const char* hotSpot = xpm[hotSpotString];
    if (!hotSpot)
        return false;
    char* end;
    // strtol clamps a number that is too large to the limits of long, and the range test below
    // then turns it down.
    long x = std::strtol(hotSpot, &end, 10);
    // An end still at the start means no number was read. The comma must follow the first number
    // directly.
    if (end == hotSpot || *end != ',')
        return false;
    const char* second = end + 1;
    long y = std::strtol(second, &end, 10);
    // Accepts x from 0 to 15 and y from 0 to 23. Text after the second number is not looked at.
    if (end == second || x < 0 || x >= cursorWidth || y < 0 || y >= cursorHeight)
        return false;
    // The outputs are written only once everything has passed, so a failed call leaves hotX and
    // hotY alone, though the planes may be partly filled. The range test also means the casts lose
    // nothing.
    hotX = static_cast<int>(x);
    hotY = static_cast<int>(y);
    return true;
}

} // namespace

// Wrapping an SDL cursor also shows it at once; the object does not take ownership.
Cursor::Cursor(SDL_Cursor* cursor) : m_impl(cursor) {
    SDL_SetCursor(m_impl);
}

// Copying is how a cursor gets shown: constructing a copy makes it SDL's current cursor. The
// comparison spares a call when it is already current.
Cursor::Cursor(const Cursor& other) : m_impl(other.m_impl) {
    // SDL keeps the shown cursor when given null.
    if (!m_impl)
        SDL_SetCursor(nullptr);
    else if (SDL_GetCursor() != m_impl)
        SDL_SetCursor(m_impl);
}

// Unlike copy construction, assignment takes over the pointer without showing anything. The
// previous SDL cursor is not freed, since other copies may still hold it.
Cursor& Cursor::operator=(const Cursor& other) {
    m_impl = other.m_impl;
    return *this;
}

// The image and hot spot are not used. The result holds null, so copying it leaves the shown
// cursor as it is.
Cursor::Cursor(Image*, const IntPoint&) : m_impl(nullptr) {}

// Builds the cursor without showing it; it appears when a copy is constructed. If the array is
// rejected or SDL cannot create the cursor, m_impl is null and copies change nothing on screen.
Cursor::Cursor(const char* const* xpm, size_t count) : m_impl(nullptr) {
    // 2 bytes for each of 24 rows, 48 in all, zeroed because readXPM only sets bits.
    uint8_t data[cursorWidth / 8 * cursorHeight] = {};
    uint8_t mask[cursorWidth / 8 * cursorHeight] = {};
    int hotX = 0;
    int hotY = 0;
    if (readXPM(xpm, count, data, mask, hotX, hotY))
        m_impl = SDL_CreateCursor(data, mask, cursorWidth, cursorHeight, hotX, hotY);
}

// SDL cursors are shared by every copy and never freed.
Cursor::~Cursor() = default;

// A cursor that keeps whatever SDL shows at its first use.
#define SHOWN_CURSOR(name)                                                                         \
    const Cursor& name() {                                                                         \
        static const Cursor c(SDL_GetCursor());                                                    \
        return c;                                                                                  \
    }

// The static is built on the first call and reused from then on. If SDL cannot create the cursor
// at that moment, the null result stays for the rest of the run, so SDL's video side has to be up
// before the first call. The other cursors drawn from built-in images work the same way.
const Cursor& pointerCursor() {
    static const Cursor c(m_pointerCursor);
    return c;
}

const Cursor& iBeamCursor() {
    static const Cursor c(m_iBeamCursor);
    return c;
}

const Cursor& handCursor() {
    static const Cursor c(m_handCursor);
    return c;
}

const Cursor& moveCursor() {
    static const Cursor c(m_moveCursor);
    return c;
}

// Each name expands to its own static, so two of them can hold different SDL cursors. If the hand
// is showing when waitCursor is first called, waitCursor remains the hand from then on.
SHOWN_CURSOR(rowResizeCursor)
SHOWN_CURSOR(columnResizeCursor)
SHOWN_CURSOR(northWestSouthEastResizeCursor)
SHOWN_CURSOR(northEastSouthWestResizeCursor)
SHOWN_CURSOR(eastWestResizeCursor)
SHOWN_CURSOR(northSouthResizeCursor)
SHOWN_CURSOR(westResizeCursor)
SHOWN_CURSOR(southWestResizeCursor)
SHOWN_CURSOR(southEastResizeCursor)
SHOWN_CURSOR(southResizeCursor)
SHOWN_CURSOR(northWestResizeCursor)
SHOWN_CURSOR(northEastResizeCursor)
SHOWN_CURSOR(northResizeCursor)
SHOWN_CURSOR(eastResizeCursor)
SHOWN_CURSOR(helpCursor)
SHOWN_CURSOR(waitCursor)
SHOWN_CURSOR(crossCursor)

#undef SHOWN_CURSOR

// Cursors without an image of their own are the pointer.
const Cursor& grabbingCursor() {
    // Returns the very object pointerCursor holds, not a copy, so nothing is shown by the call
    // itself. Whichever of these functions runs first also creates the pointer.
    return pointerCursor();
}
const Cursor& grabCursor() {
    return pointerCursor();
}
const Cursor& zoomOutCursor() {
    return pointerCursor();
}
const Cursor& zoomInCursor() {
    return pointerCursor();
}
const Cursor& notAllowedCursor() {
    return pointerCursor();
}
const Cursor& noneCursor() {
    return pointerCursor();
}
const Cursor& aliasCursor() {
    return pointerCursor();
}
const Cursor& progressCursor() {
    return pointerCursor();
}
const Cursor& copyCursor() {
    return pointerCursor();
}
const Cursor& noDropCursor() {
    return pointerCursor();
}
const Cursor& contextMenuCursor() {
    return pointerCursor();
}
const Cursor& cellCursor() {
    return pointerCursor();
}
const Cursor& verticalTextCursor() {
    return pointerCursor();
}
// The panning cursors from here down all return the same reference, so the direction cannot be
// told from the result.
const Cursor& westPanningCursor() {
    return pointerCursor();
}
const Cursor& southWestPanningCursor() {
    return pointerCursor();
}
const Cursor& southEastPanningCursor() {
    return pointerCursor();
}
const Cursor& southPanningCursor() {
    return pointerCursor();
}
const Cursor& northWestPanningCursor() {
    return pointerCursor();
}
const Cursor& northEastPanningCursor() {
    return pointerCursor();
}
const Cursor& northPanningCursor() {
    return pointerCursor();
}
const Cursor& eastPanningCursor() {
    return pointerCursor();
}
const Cursor& middlePanningCursor() {
    return pointerCursor();
}

} // namespace Tessaron
