// The text console: cells, cursor, escape sequences, scrolling and drawing through the C
// library's filled rectangles and text.
#include "console/console.h"

#include "targetos/clib.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

extern "C" {

// Keeps each console as an array of character and colour cells and paints the one that
// `visible_console` points at. `lcon_putch` takes the console's lock and passes the byte to
// `__lcon_putch_help`, which consumes escape sequences and hands text to `__lcon_putch_raw`, where
// cells are written and the cursor moves. Painting reads the cells back, so a hidden console
// collects output silently and appears in full when switched to. `init_consoles` has to run before
// anything can be shown.
lcon_console* consoles[LCON_STANDARD_CONSOLES];
lcon_console* visible_console;

const uint32_t color_conv_tbl[16] = {
    0x000000, 0x000080, 0x800000, 0x008080, 0x800000, 0x808000, 0x404040, 0x808080,
    0x606060, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFFFF00, 0x00FFFF, 0xFFFFFF,
};

// Swaps bits 0 and 2 of the colour number. ESC [31m gives 31 - 30 = 1, which becomes index 4, and
// `color_conv_tbl[4]` is 0x800000, a red.
const uint8_t ansi_to_vga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

} // extern "C"

namespace {

constexpr int kCellWidth = 5;
constexpr int kCellHeight = 8;
constexpr int kOriginX = 10;
constexpr int kOriginY = 25;
constexpr int kLastColumn = LCON_COLUMNS - 1;
constexpr int kLastRow = LCON_ROWS - 1;

struct Defaults {
    int number;
    uint8_t textColor;
    uint8_t backColor;
    int cursorShown;
    uint8_t cursorColor;
};

constexpr Defaults kStandard{0, 7, 1, 1, 4}; // number is the index + 1
constexpr Defaults kPrivate{LCON_PRIVATE_NUMBER, 3, 1, 0, 3};

bool onScreen(int x, int y) {
    return x >= 0 && x <= kLastColumn && y >= 0 && y <= kLastRow;
}

// No bounds check here, so callers pass coordinates already on the screen. Column 2, row 3 is cell
// 2 * 25 + 3 = 53, at byte 159.
uint8_t* cell(lcon_console* console, int x, int y) {
    return &console->cells[(x * LCON_ROWS + y) * LCON_CELL_BYTES];
}

void fillCell(lcon_console* console, int x, int y, char c) {
    uint8_t* at = cell(console, x, y);
    at[0] = static_cast<uint8_t>(c);
    at[1] = console->back_color;
    at[2] = console->text_color;
}

// Only 16 colours exist: an index from a caller is cut to 4 bits before it reaches the table.
uint32_t colour(uint8_t index) {
    return color_conv_tbl[index & 15];
}

// Leaves the cells alone, so a new record also needs `lcon_clrscr`, which must come afterwards
// because it fills with the colours set here.
void setDefaults(lcon_console* console, const Defaults& defaults) {
    console->number = defaults.number;
    console->text_color = defaults.textColor;
    console->back_color = defaults.backColor;
    console->cursor_x = 0;
    console->cursor_y = 0;
    console->cursor_shown = defaults.cursorShown;
    console->cursor_color = defaults.cursorColor;
    console->esc_state = 0;
    console->esc_param1 = 0;
    console->esc_param2 = 0;
    console->esc_param3 = 0;
    // Setting the count to 0 also gives up the hold that `init_consoles` took on a reused record,
    // which is why that function has no `releaseLock` call.
    console->lock = lcon_lock{LCON_LOCK_MARKER, 0, 0};
}

// The hold count is shared by every thread that prints to the console.
std::atomic_ref<uint32_t> holdCount(lcon_console* console) {
    return std::atomic_ref<uint32_t>(console->lock.count);
}

// Not recursive: a thread that already holds the lock would wait here for itself. Code running
// under the lock therefore calls `__lcon_putch_help` or `__lcon_putch_raw`, not `lcon_putch`. A
// record without the marker is used unlocked.
void takeLock(lcon_console* console) {
    if (console->lock.marker != LCON_LOCK_MARKER)
        return;
    uint32_t unheld = 0;
    while (!holdCount(console).compare_exchange_strong(unheld, 1, std::memory_order_acquire)) {
        // A failed exchange stores the count it found in `unheld`. Without this reset the next try
        // would expect 1 and succeed while another thread still holds the lock.
        unheld = 0;
        __drovan__delay100(1);
    }
}

void releaseLock(lcon_console* console) {
    if (console->lock.marker != LCON_LOCK_MARKER)
        return;
    std::atomic_ref<uint32_t> count = holdCount(console);
    uint32_t held = count.load(std::memory_order_relaxed);
    // A failed exchange reloads `held`, so the loop retries with the current count and stops at 0
    // instead of wrapping below it.
    while (held && !count.compare_exchange_weak(held, held - 1, std::memory_order_release)) {
    }
}

// Brings the cursor back onto the screen; a row past the bottom scrolls without redrawing.
// Reports whether anything changed.
bool keepCursorOnScreen(lcon_console* console) {
    bool changed = false;
    if (console->cursor_x < 0) {
        console->cursor_x = 0;
        changed = true;
    }
    if (console->cursor_y < 0) {
        console->cursor_y = 0;
        changed = true;
    }
    // Must come before the row check: wrapping from the end of the last row makes the row 25,
    // which the next test turns into a scroll.
    if (console->cursor_x > kLastColumn) {
        console->cursor_x = 0;
        ++console->cursor_y;
        changed = true;
    }
    if (console->cursor_y > kLastRow) {
        console->cursor_y = kLastRow;
        // Moves the text by one row however far down the cursor was, and leaves painting to the
        // caller, which learns of the change from the result.
        lcon_scroll(console, 0);
        changed = true;
    }
    return changed;
}

void applyColourCode(lcon_console* console, int parameter) {
    // Each code acts as one byte.
    uint8_t code = static_cast<uint8_t>(parameter);
    // Codes outside 30-37 and 40-47, 0 included, change nothing. As only the low byte counts, 286
    // acts as 30, while a saturated parameter becomes 255 and is ignored.
    if (code >= 30 && code <= 37)
        console->text_color = ansi_to_vga[code - 30];
    else if (code >= 40 && code <= 47)
        console->back_color = ansi_to_vga[code - 40];
}

// Parameters saturate instead of overflowing; any value that large is out of range anyway.
void addDigit(int& parameter, char digit) {
    int value = digit - '0';
    // The test is made before multiplying, so the sum cannot overflow. With 214748364 so far, a 7
    // still fits and gives exactly INT_MAX, while an 8 saturates.
    parameter = parameter > (INT_MAX - value) / 10 ? INT_MAX : parameter * 10 + value;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The byte that ends a sequence with `count` parameters; sequences that do not act are
// swallowed.
void endSequence(lcon_console* console, int count, char c) {
    // `count` tells which parameters this sequence supplied; later ones may hold values from an
    // earlier sequence and must not be read.
    if (c == 'm') {
        applyColourCode(console, console->esc_param1);
        if (count > 1)
            applyColourCode(console, console->esc_param2);
        if (count > 2)
            applyColourCode(console, console->esc_param3);
    } else if (c == 'J' && count == 1 && console->esc_param1 == 2) {
        lcon_clrscr(console);
        console->cursor_x = 0;
        console->cursor_y = 0;
    } else if (c == 'H' && count == 2) {
        // Zero-based; a coordinate out of range keeps the cursor's own.
        if (console->esc_param2 <= kLastColumn)
            console->cursor_x = console->esc_param2;
        // Parameters are built from digits alone and cannot be negative, so the upper bound is
        // enough. ESC [30;10H moves to column 10 and keeps the row.
        if (console->esc_param1 <= kLastRow)
            console->cursor_y = console->esc_param1;
    }
}

// The memory is uninitialised: run `setDefaults` and then `lcon_clrscr` before any other use,
// since even the lock marker is garbage until then.
lcon_console* allocateConsole() {
    return static_cast<lcon_console*>(std::malloc(sizeof(lcon_console)));
}

bool isStandardConsole(const lcon_console* console) {
    for (lcon_console* standard : consoles) {
        if (standard == console)
            return true;
    }
    return false;
}

} // namespace

extern "C" {

void init_consoles(void) {
    // With no visible console, the clearing below paints nothing; the switch at the end paints the
    // first console once.
    visible_console = nullptr;
    for (int i = 0; i < LCON_STANDARD_CONSOLES; ++i) {
        lcon_console* console = consoles[i];
        if (console) {
            // Initialised again: reuse the record once no output holds it, so that pointers
            // callers kept stay valid and nothing leaks.
            takeLock(console);
        } else {
            console = allocateConsole();
            // A failed allocation leaves this slot null and the remaining consoles are still
            // tried; `lcon_switch_to_console` ignores null slots.
            if (!console)
                continue;
        }
        Defaults defaults = kStandard;
        defaults.number = i + 1;
        setDefaults(console, defaults);
        lcon_clrscr(console);
        consoles[i] = console;
    }
    lcon_switch_to_console(0);
}

lcon_console* create_private_console(void) {
    lcon_console* console = allocateConsole();
    if (!console)
        return nullptr;
    setDefaults(console, kPrivate);
    lcon_clrscr(console);
    return console;
}

void free_private_console(lcon_console* console) {
    // A standard console lives as long as the process; freeing it would leave `consoles` and
    // perhaps `visible_console` pointing at freed memory.
    if (!console || isStandardConsole(console) || console == visible_console)
        return;
    // Taking the lock waits for a thread that is in the middle of printing, which would otherwise
    // go on writing to freed memory.
    takeLock(console);
    releaseLock(console);
    std::free(console);
}

void lcon_switch_to_console(int index) {
    if (index < 0 || index >= LCON_STANDARD_CONSOLES || !consoles[index])
        return;
    visible_console = consoles[index];
    lcon_flush_console(visible_console);
}

void lcon_putch(lcon_console* console, char c) {
    if (!console)
        return;
    takeLock(console);
    __lcon_putch_help(console, c);
    releaseLock(console);
}

void __lcon_putch_help(lcon_console* console, char c) {
    if (!console)
        return;
    // For ESC [3;10H the state goes 1 at ESC, 2 at '[', 3 at ';' and back to 0 at 'H', with 3 and
    // 10 collected on the way. The state lives in the console, so a sequence may arrive over
    // several calls.
    switch (console->esc_state) {
    case 1:
        if (c == '[') {
            console->esc_state = 2;
            console->esc_param1 = 0;
            return;
        }
        // Not a sequence: the ESC is dropped and the byte is text.
        console->esc_state = 0;
        // Leaves the switch instead of returning, so the byte still meets the ESC test below and a
        // second ESC starts a new sequence.
        break;
    case 2:
    case 3:
    case 4: {
        // In parameter 1, 2 or 3.
        int* parameters[] = {&console->esc_param1, &console->esc_param2, &console->esc_param3};
        int index = console->esc_state - 2;
        if (isDigit(c)) {
            addDigit(*parameters[index], c);
            return;
        }
        // A ';' after the third parameter fails this test and ends the sequence without effect;
        // the bytes after it are then plain text.
        if (c == ';' && index < 2) {
            ++console->esc_state;
            *parameters[index + 1] = 0;
            return;
        }
        endSequence(console, index + 1, c);
        console->esc_state = 0;
        return;
    }
    default:
        break;
    }

    if (c == 27) {
        console->esc_state = 1;
        return;
    }
    __lcon_putch_raw(console, c);
}

void __lcon_putch_raw(lcon_console* console, char c) {
    if (!console)
        return;
    // The cursor fields can be set from outside, and `fillCell` does not check its coordinates, so
    // the cursor is corrected before it is used.
    keepCursorOnScreen(console);
    int oldX = console->cursor_x;
    int oldY = console->cursor_y;
    switch (c) {
    case '\r':
        console->cursor_x = 0;
        break;
    case '\n':
        console->cursor_x = 0;
        ++console->cursor_y;
        break;
    case '\t':
        // Moves to the next multiple of 8, even from a tab stop: 7 goes to 8 and 8 to 16. Columns
        // 72 to 79 give 80, which wraps to the next row.
        console->cursor_x = (console->cursor_x + 8) / 8 * 8;
        break;
    case '\b':
        // Erases nothing. From column 0 it goes up a row but stays in column 0, and at the top
        // left it does not move.
        if (--console->cursor_x < 0) {
            console->cursor_x = 0;
            if (console->cursor_y > 0)
                --console->cursor_y;
        }
        break;
    default:
        fillCell(console, console->cursor_x, console->cursor_y, c);
        ++console->cursor_x;
        break;
    }
    // A wrap or scroll can change more than two cells, so everything is repainted. Otherwise
    // painting the old position shows the new character or removes the cursor block, and the
    // second call draws the block at its new place.
    if (keepCursorOnScreen(console)) {
        lcon_flush_console(console);
        return;
    }
    lcon_flushxy(console, oldX, oldY);
    if (console->cursor_shown)
        lcon_flushxy(console, console->cursor_x, console->cursor_y);
}

void lcon_gotoxy(lcon_console* console, int x, int y) {
    if (!console || !onScreen(x, y))
        return;
    console->cursor_x = x;
    console->cursor_y = y;
}

char lcon_getcxy(lcon_console* console, int x, int y) {
    if (!console || !onScreen(x, y))
        return 0;
    return static_cast<char>(cell(console, x, y)[0]);
}

void lcon_putcxy(lcon_console* console, int x, int y, char c) {
    if (!console || !onScreen(x, y))
        return;
    // Changes the cell only; it shows once `lcon_flushxy` or `lcon_flush_console` paints it.
    fillCell(console, x, y, c);
}

void lcon_clrscr(lcon_console* console) {
    if (!console)
        return;
    for (int x = 0; x < LCON_COLUMNS; ++x) {
        for (int y = 0; y < LCON_ROWS; ++y)
            fillCell(console, x, y, ' ');
    }
    lcon_flush_console(console);
}

void lcon_scroll(lcon_console* console, int redraw) {
    if (!console)
        return;
    // Column-major cells: each column moves up within its own 25 cells.
    for (int x = 0; x < LCON_COLUMNS; ++x) {
        // Source and destination overlap by 23 rows, which `memmove` allows and `memcpy` does not.
        std::memmove(cell(console, x, 0), cell(console, x, 1), kLastRow * LCON_CELL_BYTES);
        fillCell(console, x, kLastRow, ' ');
    }
    if (redraw)
        lcon_flush_console(console);
}

void lcon_flushxy(lcon_console* console, int x, int y) {
    if (!console || console != visible_console || !onScreen(x, y))
        return;
    // The character is the cell's first byte and no terminator follows it, so the text call below
    // is given a length of 1.
    const uint8_t* at = cell(console, x, y);
    int left = kOriginX + kCellWidth * x;
    int top = kOriginY + kCellHeight * y;
    bool cursorHere = console->cursor_shown && x == console->cursor_x && y == console->cursor_y;
    // The cursor is a block in its own colour with the character in the cell's background.
    __drovan__bar(left, top, kCellWidth, kCellHeight,
                  colour(cursorHere ? console->cursor_color : at[1]));
    __drovan__write_text(left, top, colour(cursorHere ? at[1] : at[2]),
                         reinterpret_cast<const char*>(at), 1);
}

void lcon_flush_console(lcon_console* console) {
    if (!console || console != visible_console)
        return;
    for (int y = 0; y < LCON_ROWS; ++y) {
        for (int x = 0; x < LCON_COLUMNS; ++x)
            lcon_flushxy(console, x, y);
    }
}

void lcon_set_text_color(lcon_console* console, uint8_t color) {
    // Affects cells written from now on; existing cells keep the colours stored in them.
    if (console)
        console->text_color = color;
}

void lcon_set_back_color(lcon_console* console, uint8_t color) {
    if (console)
        console->back_color = color;
}

} // extern "C"
