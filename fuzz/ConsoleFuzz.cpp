// Writes the input, byte by byte, to a text console and checks every step against a plain model
// of the console written from its rules (cells, colours, cursor, escape state), and the
// window against the cells: every character the console holds is the one last drawn in its
// box. Byte 0 picks the console: the visible one, a hidden standard one that is switched to at
// the end, or a private one (never drawn); the rest is the text.
#include "FuzzBytes.h"

#include "console/console.h"

#include "targetos/Recorder.h"
#include "targetos/clib.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kColumns = LCON_COLUMNS;
constexpr int kRows = LCON_ROWS;
// A full redraw logs 4000 calls: longer texts add little but time, and the log is read (and
// the window compared) only every so many bytes.
constexpr size_t kMaxText = 512;
constexpr size_t kBytesPerLogRead = 32;

struct Cell {
    uint8_t c = ' ';
    uint8_t back = 0;
    uint8_t text = 0;
};

// The console as its rules describe it, one field per rule.
struct Model {
    Cell cells[kColumns][kRows];
    uint8_t textColour = 0;
    uint8_t backColour = 0;
    int x = 0;
    int y = 0;
    int state = 0;
    int64_t parameters[3] = {};

    void clear() {
        for (auto& column : cells) {
            for (Cell& cell : column)
                cell = Cell{' ', backColour, textColour};
        }
    }

    void scroll() {
        for (auto& column : cells) {
            std::copy(column + 1, column + kRows, column);
            column[kRows - 1] = Cell{' ', backColour, textColour};
        }
    }

    void keepCursorOnScreen() {
        x = std::max(x, 0);
        y = std::max(y, 0);
        if (x >= kColumns) {
            x = 0;
            ++y;
        }
        if (y >= kRows) {
            y = kRows - 1;
            scroll();
        }
    }

    void raw(uint8_t c) {
        keepCursorOnScreen();
        switch (c) {
        case '\r':
            x = 0;
            break;
        case '\n':
            x = 0;
            ++y;
            break;
        case '\t':
            x = (x + 8) / 8 * 8;
            break;
        case '\b':
            if (--x < 0) {
                x = 0;
                y = std::max(y - 1, 0);
            }
            break;
        default:
            cells[x][y] = Cell{c, backColour, textColour};
            ++x;
        }
        keepCursorOnScreen();
    }

    // A colour code acts as its low byte; parameters stop growing at the largest int.
    void colour(int64_t parameter) {
        static const uint8_t ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        uint8_t code = static_cast<uint8_t>(parameter);
        if (code >= 30 && code <= 37)
            textColour = ansi[code - 30];
        else if (code >= 40 && code <= 47)
            backColour = ansi[code - 40];
    }

    void put(uint8_t c) {
        if (state == 1) {
            state = 0;
            if (c == '[') {
                state = 2;
                parameters[0] = 0;
                return;
            }
        } else if (state >= 2) {
            int index = state - 2;
            state = 0;
            if (c >= '0' && c <= '9') {
                parameters[index] = std::min<int64_t>(parameters[index] * 10 + (c - '0'), INT_MAX);
                state = index + 2;
            } else if (c == ';' && index < 2) {
                parameters[index + 1] = 0;
                state = index + 3;
            } else if (c == 'm') {
                for (int i = 0; i <= index; ++i)
                    colour(parameters[i]);
            } else if (c == 'J' && index == 0 && parameters[0] == 2) {
                clear();
                x = y = 0;
            } else if (c == 'H' && index == 1) {
                if (parameters[1] < kColumns)
                    x = int(parameters[1]);
                if (parameters[0] < kRows)
                    y = int(parameters[0]);
            }
            return;
        }
        if (c == 27)
            state = 1;
        else
            raw(c);
    }
};

void checkSame(const lcon_console& console, const Model& model) {
    check(console.cursor_x == model.x && console.cursor_y == model.y);
    check(console.text_color == model.textColour && console.back_color == model.backColour);
    check(console.esc_state == model.state);
    check(console.lock.marker == LCON_LOCK_MARKER && !console.lock.count);
    for (int x = 0; x < kColumns; ++x) {
        for (int y = 0; y < kRows; ++y) {
            const uint8_t* cell = &console.cells[(x * kRows + y) * LCON_CELL_BYTES];
            const Cell& expected = model.cells[x][y];
            check(cell[0] == expected.c && cell[1] == expected.back && cell[2] == expected.text);
        }
    }
}

// Empties the log of drawing. A pixel at the far corner makes the stand-in's window image as
// large as the console at once: grown a box at a time it costs far more than the console.
void clearLog() {
    TargetOS::recorder().reset();
    __drovan__bar(10 + 5 * kColumns - 1, 25 + 8 * kRows - 1, 1, 1, 0);
}

// The characters as last drawn into each box of the window, -1 where none was drawn.
struct Window {
    int16_t drawn[kColumns][kRows];
    size_t seen = 0; // characters of the log taken in so far

    Window() { std::fill(&drawn[0][0], &drawn[0][0] + kColumns * kRows, -1); }

    // Takes in what the console drew since the last call; returns how many characters. The log
    // is emptied only now and then, as emptying it drops the window image too.
    size_t collect() {
        std::vector<TargetOS::DrawnText> texts = TargetOS::recorder().texts();
        for (size_t i = seen; i < texts.size(); ++i) {
            const TargetOS::DrawnText& text = texts[i];
            int left = text.x - 10;
            int top = text.y - 25;
            check(left >= 0 && left % 5 == 0 && left / 5 < kColumns);
            check(top >= 0 && top % 8 == 0 && top / 8 < kRows);
            check(text.text.size() == 1);
            drawn[left / 5][top / 8] = static_cast<uint8_t>(text.text[0]);
        }
        size_t count = texts.size() - seen;
        seen = texts.size();
        if (seen > 5 * kColumns * kRows) {
            clearLog();
            seen = 0;
        } else {
            TargetOS::recorder().clearCalls();
        }
        return count;
    }

    void checkShows(const Model& model) const {
        for (int x = 0; x < kColumns; ++x) {
            for (int y = 0; y < kRows; ++y)
                check(drawn[x][y] == model.cells[x][y].c);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!size)
        return 0;
    int kind = data[0] % 3;
    size = std::min(size - 1, kMaxText);
    ++data;

    clearLog();
    init_consoles();
    lcon_console* console = kind == 2 ? create_private_console() : consoles[kind];
    check(console);

    Model model;
    model.textColour = console->text_color;
    model.backColour = console->back_color;
    model.clear();
    checkSame(*console, model);
    // Console 0 was drawn as it was shown; the others must stay undrawn while hidden.
    Window window;
    window.collect();
    if (kind) {
        clearLog();
        window = Window();
    } else {
        window.checkShows(model);
    }

    size_t draws = 0;
    for (size_t i = 0; i < size; ++i) {
        lcon_putch(console, static_cast<char>(data[i]));
        model.put(data[i]);
        checkSame(*console, model);
        if ((i + 1) % kBytesPerLogRead == 0 || i + 1 == size) {
            draws += window.collect();
            if (!kind)
                window.checkShows(model);
        }
    }
    if (kind)
        check(!draws);

    if (kind == 1) {
        lcon_switch_to_console(1);
        window.collect();
    }
    if (kind == 2)
        free_private_console(console);
    else
        window.checkShows(model);
    return 0;
}
