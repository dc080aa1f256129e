// The text console, checked against the 80 x 25 cell image rebuilt from what it drew through
// the C library's filled rectangles and text.
#include "console/console.h"

#include "targetos/Recorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using TargetOS::Call;
using TargetOS::recorder;

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kNavy = 0x000080;     // index 1: standard background
constexpr uint32_t kMaroon = 0x800000;   // indices 2 and 4: standard cursor
constexpr uint32_t kDarkGrey = 0x404040; // index 6
constexpr uint32_t kGrey = 0x808080;     // index 7: standard text

struct DrawnCell {
    bool drawn = false;
    uint32_t back = 0;
    uint32_t text = 0;
    char c = 0;
};

// The window as the console drew it: each cell is a 5 x 8 box at (10 + 5x, 25 + 8y), filled,
// then its character written on top.
struct CellImage {
    // Indexed column first, then row. A later call for the same cell replaces the earlier one, so
    // the image ends up as what the window shows last.
    DrawnCell cells[LCON_COLUMNS][LCON_ROWS];
    // Counts calls, not distinct cells: a cell filled twice adds two.
    size_t bars = 0;
    size_t texts = 0;

    const DrawnCell& at(int x, int y) const { return cells[x][y]; }

    // Replays the calls from index from onwards, so a caller can look at the drawing of one step
    // alone; cells not drawn in that range keep their zero defaults.
    explicit CellImage(const std::vector<Call>& calls, size_t from = 0) {
        for (size_t i = from; i < calls.size(); ++i) {
            const Call& call = calls[i];
            bool bar = call.name == "__drovan__bar";
            if (!bar && call.name != "__drovan__write_text")
                continue;
            // Takes off the window origin. A call at (15, 33) gives left 5 and top 8, which is
            // column 1, row 1; a remainder would mean drawing off the cell grid.
            int64_t left = call.arguments[0] - 10;
            int64_t top = call.arguments[1] - 25;
            EXPECT_TRUE(left >= 0 && left % 5 == 0 && left / 5 < LCON_COLUMNS) << left;
            EXPECT_TRUE(top >= 0 && top % 8 == 0 && top / 8 < LCON_ROWS) << top;
            DrawnCell& cell = cells[left / 5][top / 8];
            if (bar) {
                EXPECT_EQ(call.arguments[2], 5);
                EXPECT_EQ(call.arguments[3], 8);
                cell.back = uint32_t(call.arguments[4]);
                cell.drawn = true;
                ++bars;
            } else {
                EXPECT_EQ(call.arguments[4], 1);
                EXPECT_EQ(call.text.size(), 1u);
                cell.text = uint32_t(call.arguments[2]);
                cell.c = call.text.empty() ? 0 : call.text[0];
                ++texts;
            }
        }
    }
};

void print(lcon_console* console, const std::string& text) {
    for (char c : text)
        lcon_putch(console, c);
}

class Console : public ::testing::Test {
protected:
    // The recorder is emptied before the consoles are set up, so each test starts with exactly the
    // calls of the initial full drawing. Resetting afterwards would lose the picture that the
    // images are rebuilt from.
    void SetUp() override {
        recorder().reset();
        init_consoles();
    }
};

struct ExpectedCell {
    int x;
    int y;
    char c;
    uint32_t text; // as drawn
    uint32_t back;
};

// One case of the escape sequence table. The cursor is compared after both strings, the cells
// against everything drawn since initialisation, and the draw count against the input alone.
struct Row {
    const char* what;
    std::string prefix; // printed first
    std::string input;  // then this, whose drawing is counted
    int cursorX;
    int cursorY;
    // A printed character usually costs 2: its own cell and the cell the cursor block moves to.
    // 2000 is a redraw of the whole screen.
    size_t cellsDrawn;
    std::vector<ExpectedCell> cells;
};

} // namespace

TEST_F(Console, StartsWithFourStandardConsolesAndDrawsTheFirst) {
    for (int i = 0; i < LCON_STANDARD_CONSOLES; ++i) {
        ASSERT_NE(consoles[i], nullptr);
        EXPECT_EQ(consoles[i]->number, i + 1);
        EXPECT_EQ(consoles[i]->text_color, 7);
        EXPECT_EQ(consoles[i]->back_color, 1);
        EXPECT_EQ(consoles[i]->cursor_shown, 1);
        EXPECT_EQ(consoles[i]->cursor_color, 4);
        EXPECT_EQ(consoles[i]->lock.marker, LCON_LOCK_MARKER);
        EXPECT_EQ(consoles[i]->lock.reserved, 0u);
        EXPECT_EQ(consoles[i]->lock.count, 0u);
    }
    EXPECT_EQ(visible_console, consoles[0]);

    std::vector<Call> calls = recorder().calls();
    CellImage image(calls);
    // 80 x 25 = 2000 cells, each drawn once as a bar and once as a text.
    EXPECT_EQ(image.bars, 2000u);
    EXPECT_EQ(image.texts, 2000u);
    // Row by row, left to right.
    EXPECT_EQ(calls[0].arguments, (std::vector<int64_t>{10, 25, 5, 8, kMaroon}));
    // Bars and texts alternate, so calls[2] is the bar of the second cell, at 10 + 5 = 15. A row
    // takes 80 * 2 = 160 calls, so calls[160] is the first bar of row 1, at 25 + 8 = 33.
    EXPECT_EQ(calls[2].arguments[0], 15);
    EXPECT_EQ(calls[160].arguments[1], 33);
    for (int x = 0; x < LCON_COLUMNS; ++x) {
        for (int y = 0; y < LCON_ROWS; ++y) {
            const DrawnCell& cell = image.at(x, y);
            // The cursor starts at (0, 0). Its block is filled with the cursor colour, and the
            // character on it takes the cell's background colour.
            bool cursor = !x && !y;
            EXPECT_EQ(cell.c, ' ');
            EXPECT_EQ(cell.back, cursor ? kMaroon : kNavy);
            EXPECT_EQ(cell.text, cursor ? kNavy : kGrey);
        }
    }
}

TEST_F(Console, EscapeSequencesControlCharactersAndScrolling) {
    // Fills a row exactly, with '0' in column 0 and '9' in column 79, so both ends can be
    // recognised after the scroll.
    const std::string digits80 = [] {
        std::string text;
        for (int i = 0; i < 8; ++i)
            text += "0123456789";
        return text;
    }();
    // Some numbers behind the rows: colour code 286 wraps to 286 - 256 = 30, black text. Wrapping
    // past column 79 redraws all 2000 cells even when nothing scrolls. In the row 24 case the
    // first 79 digits draw 2 cells each and the last one wraps and scrolls, which gives 79 * 2 +
    // 2000; the digits then stand in row 23, and "mid" has moved from row 1 to row 0.
    const Row rows[] = {
        {"ESC [2J clears in the current colours and homes the cursor",
         "hello\x1b[43m\x1b[3;7H",
         "\x1b[2J",
         0,
         0,
         2000,
         // The clear drew the cursor block where the cursor stood then.
         {{0, 0, ' ', kGrey, kDarkGrey},
          {4, 0, ' ', kGrey, kDarkGrey},
          {7, 3, ' ', kDarkGrey, kMaroon}}},
        {"ESC [5;10H is row 5, column 10, zero-based", "", "\x1b[5;10H", 10, 5, 0, {}},
        {"a column out of range keeps the column", "\x1b[3;7H", "\x1b[5;99H", 7, 5, 0, {}},
        {"a row out of range keeps the row", "\x1b[3;7H", "\x1b[30;10H", 10, 3, 0, {}},
        {"ESC [31;44m: text index 4 on background index 1",
         "",
         "\x1b[31;44mx",
         1,
         0,
         2,
         {{0, 0, 'x', kMaroon, kNavy}, {1, 0, ' ', kNavy, kMaroon}}},
        {"ESC [0m and ESC [48m change nothing",
         "",
         "\x1b[33m\x1b[0m\x1b[48mx",
         1,
         0,
         2,
         {{0, 0, 'x', kDarkGrey, kNavy}}},
        {"a colour code acts as one byte", "", "\x1b[286mx", 1, 0, 2, {{0, 0, 'x', kBlack, kNavy}}},
        {"ESC then 'x' writes 'x'",
         "",
         "\x1b"
         "x",
         1,
         0,
         2,
         {{0, 0, 'x', kGrey, kNavy}}},
        {"a second ESC starts the sequence anew",
         "abc",
         "\x1b\x1b[2J",
         0,
         0,
         2000,
         {{1, 0, ' ', kGrey, kNavy}}},
        {"sequences that do not act are swallowed",
         "",
         "\x1b[5A\x1b[3J\x1b[1;2;3H\x1b[;m\x1b[2;3;4q",
         0,
         0,
         0,
         {{0, 0, ' ', kNavy, kMaroon}}},
        {"a fourth parameter ends the sequence, the rest is text",
         "",
         "\x1b[1;2;3;4m",
         2,
         0,
         4,
         {{0, 0, '4', kGrey, kNavy}, {1, 0, 'm', kGrey, kNavy}}},
        {"parameters saturate instead of overflowing",
         "",
         "\x1b[99999999999999999999;5H",
         5,
         0,
         0,
         {}},
        {"a tab at column 75 wraps at once", "\x1b[2;75H", "\t", 0, 3, 2000, {}},
        {"a tab goes to the next multiple of 8", "abc", "\t", 8, 0, 2, {}},
        {"the 80th character of a row wraps at once",
         "\x1b[0;79H",
         "q",
         0,
         1,
         2000,
         {{79, 0, 'q', kGrey, kNavy}, {0, 1, ' ', kNavy, kMaroon}}},
        {"80 characters from the start of row 24 scroll after the last",
         "\x1b[1;0Hmid\x1b[24;0H",
         digits80,
         0,
         24,
         79 * 2 + 2000,
         {{0, 0, 'm', kGrey, kNavy},
          {0, 23, '0', kGrey, kNavy},
          {79, 23, '9', kGrey, kNavy},
          {5, 24, ' ', kGrey, kNavy},
          {0, 24, ' ', kNavy, kMaroon}}},
        {"a line feed on row 24 scrolls",
         "\x1b[24;5Habc",
         "\n",
         0,
         24,
         2000,
         {{5, 23, 'a', kGrey, kNavy}, {7, 23, 'c', kGrey, kNavy}, {5, 24, ' ', kGrey, kNavy}}},
        {"a line feed elsewhere moves down", "ab", "\n", 0, 1, 2, {}},
        {"carriage return", "abc", "\r", 0, 0, 2, {}},
        {"backspace at (0, 0) stays", "", "\b", 0, 0, 2, {}},
        {"backspace at column 0 goes up a row to column 0", "\x1b[3;0H", "\b", 0, 2, 2, {}},
        {"backspace moves left without erasing",
         "ab",
         "\b",
         1,
         0,
         2,
         {{1, 0, 'b', kNavy, kMaroon}}},
        {"other control bytes are characters",
         "",
         std::string("\a\0", 2),
         2,
         0,
         4,
         {{0, 0, '\a', kGrey, kNavy}, {1, 0, '\0', kGrey, kNavy}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The console records outlive each case, so both resets are needed to keep colours, text
        // and cursor of one case out of the next.
        recorder().reset();
        init_consoles();
        lcon_console* console = consoles[0];
        print(console, row.prefix);
        // Calls before this index belong to the initial drawing and the prefix; those after it
        // come from the input under test.
        size_t mark = recorder().calls().size();
        print(console, row.input);

        EXPECT_EQ(console->cursor_x, row.cursorX);
        EXPECT_EQ(console->cursor_y, row.cursorY);
        // Each case has to leave the parser outside a sequence, or the next character would be
        // taken as part of it.
        EXPECT_EQ(console->esc_state, 0);
        std::vector<Call> calls = recorder().calls();
        CellImage drawnNow(calls, mark);
        EXPECT_EQ(drawnNow.bars, row.cellsDrawn);
        EXPECT_EQ(drawnNow.texts, row.cellsDrawn);
        // Built from all calls, including the initial full drawing, so cells the input did not
        // touch can be checked too.
        CellImage image(calls);
        for (const ExpectedCell& expected : row.cells) {
            SCOPED_TRACE("cell " + std::to_string(expected.x) + "," + std::to_string(expected.y));
            const DrawnCell& cell = image.at(expected.x, expected.y);
            EXPECT_EQ(cell.c, expected.c);
            EXPECT_EQ(cell.text, expected.text);
            EXPECT_EQ(cell.back, expected.back);
            // Compares the stored cell as well, so the buffer and the picture cannot drift apart
            // unnoticed.
            EXPECT_EQ(lcon_getcxy(console, expected.x, expected.y), expected.c);
        }
    }
}

TEST_F(Console, ClearKeepsTheCursorAndScrollRedrawsOnRequest) {
    lcon_console* console = consoles[0];
    // Moves to row 4, column 6; the two characters then leave the cursor at column 8, where the
    // clear has to keep it.
    print(console, "\x1b[4;6Hxy");
    recorder().clearCalls();
    lcon_clrscr(console);
    EXPECT_EQ(console->cursor_x, 8);
    EXPECT_EQ(console->cursor_y, 4);
    EXPECT_EQ(lcon_getcxy(console, 6, 4), ' ');
    EXPECT_EQ(recorder().count("__drovan__bar"), 2000u);

    // Storing does not draw, so the two scrolls below account for all the bars counted. The first
    // moves 'k' from row 1 to row 0 without drawing; the second pushes it off the top and redraws.
    lcon_putcxy(console, 3, 1, 'k');
    recorder().clearCalls();
    lcon_scroll(console, 0);
    EXPECT_EQ(recorder().count("__drovan__bar"), 0u);
    EXPECT_EQ(lcon_getcxy(console, 3, 0), 'k');
    lcon_scroll(console, 1);
    EXPECT_EQ(recorder().count("__drovan__bar"), 2000u);
    EXPECT_EQ(lcon_getcxy(console, 3, 0), ' ');
    EXPECT_EQ(lcon_getcxy(console, 3, 24), ' ');
}

TEST_F(Console, PositionsOutsideTheScreen) {
    lcon_console* console = consoles[0];
    lcon_putcxy(console, 79, 24, 'z');
    EXPECT_EQ(lcon_getcxy(console, 79, 24), 'z');
    recorder().clearCalls();
    // putcxy stores without drawing; out-of-range positions are ignored.
    for (auto [x, y] : {std::pair{80, 0}, {0, 25}, {-1, 0}, {0, -1}}) {
        // Each pair lies one step beyond one edge. Reading there gives 0, which differs from the '
        // ' of a blank cell, and a rejected move leaves the cursor where it was.
        lcon_putcxy(console, x, y, 'q');
        EXPECT_EQ(lcon_getcxy(console, x, y), 0);
        lcon_gotoxy(console, x, y);
        EXPECT_EQ(console->cursor_x, 0);
        EXPECT_EQ(console->cursor_y, 0);
        lcon_flushxy(console, x, y);
    }
    lcon_gotoxy(console, 79, 24);
    EXPECT_EQ(console->cursor_x, 79);
    EXPECT_EQ(console->cursor_y, 24);
    // Covers the whole sequence since the calls were cleared: neither the rejected flushes nor the
    // valid move to the last cell may draw.
    EXPECT_EQ(recorder().calls().size(), 0u);
}

TEST_F(Console, ColourSettersStoreTheValueAndDrawingMasksIt) {
    lcon_console* console = consoles[0];
    lcon_set_text_color(console, 0x1c); // draws as index 12
    lcon_set_back_color(console, 0xf9); // draws as index 9
    EXPECT_EQ(console->text_color, 0x1c);
    EXPECT_EQ(console->back_color, 0xf9);
    print(console, "w");
    CellImage image(recorder().calls());
    // The low four bits choose the colour: 0x1c & 0x0f is 12, drawn as 0xFF0000, and 0xf9 & 0x0f
    // is 9, drawn as 0x0000FF.
    EXPECT_EQ(image.at(0, 0).text, 0xFF0000u);
    EXPECT_EQ(image.at(0, 0).back, 0x0000FFu);
    // The cursor block's character takes the cell's background, masked too.
    lcon_putcxy(console, 1, 0, 'v');
    // Printing "w" left the cursor at (1, 0), so this flush draws the cell as the cursor block.
    lcon_flushxy(console, 1, 0);
    CellImage after(recorder().calls());
    EXPECT_EQ(after.at(1, 0).back, kMaroon);
    EXPECT_EQ(after.at(1, 0).text, 0x0000FFu);
}

TEST_F(Console, OnlyTheVisibleConsoleIsDrawnAndSwitchingRedrawsIt) {
    recorder().clearCalls();
    // A console that is not visible still stores its text, which is what lets a later switch show
    // it.
    print(consoles[2], "hidden");
    EXPECT_EQ(recorder().calls().size(), 0u);
    EXPECT_EQ(lcon_getcxy(consoles[2], 0, 0), 'h');

    // The argument is a zero-based index, unlike the number field, which starts at 1. So 4 is
    // already one past the last console, and the visible one has to stay.
    for (int ignored : {4, -1, 100}) {
        lcon_switch_to_console(ignored);
        EXPECT_EQ(visible_console, consoles[0]);
    }
    EXPECT_EQ(recorder().calls().size(), 0u);

    lcon_switch_to_console(2);
    EXPECT_EQ(visible_console, consoles[2]);
    CellImage image(recorder().calls());
    EXPECT_EQ(image.bars, 2000u);
    EXPECT_EQ(image.at(0, 0).c, 'h');
    EXPECT_EQ(image.at(5, 0).c, 'n');
    EXPECT_EQ(image.at(6, 0).back, kMaroon); // the cursor after "hidden"
}

TEST_F(Console, InitialisingAgainReusesTheRecords) {
    lcon_console* first = consoles[1];
    print(first, "abc");
    init_consoles();
    // The same address has to come back, so pointers kept from before the second call still refer
    // to the console; only its contents start afresh.
    EXPECT_EQ(consoles[1], first);
    EXPECT_EQ(lcon_getcxy(first, 0, 0), ' ');
    EXPECT_EQ(first->cursor_x, 0);
}

TEST_F(Console, PrivateConsoles) {
    lcon_console* console = create_private_console();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->number, LCON_PRIVATE_NUMBER);
    EXPECT_EQ(console->text_color, 3);
    EXPECT_EQ(console->back_color, 1);
    EXPECT_EQ(console->cursor_shown, 0);
    EXPECT_EQ(console->cursor_color, 3);
    EXPECT_EQ(console->lock.marker, LCON_LOCK_MARKER);
    EXPECT_EQ(lcon_getcxy(console, 40, 12), ' ');
    // Cells are stored column by column with three entries each, the text colour last: (40 * 25 +
    // 12) * 3 + 2 = 3038.
    EXPECT_EQ(console->cells[(40 * LCON_ROWS + 12) * 3 + 2], 3); // text colour of a cell

    recorder().clearCalls();
    // The line feed and the clear would both draw on a visible console, so this covers more than
    // plain characters.
    print(console, "private\n\x1b[2J");
    EXPECT_EQ(recorder().calls().size(), 0u); // never visible, never drawn
    free_private_console(console);
    free_private_console(nullptr);

    // Standard consoles are not freed.
    free_private_console(consoles[3]);
    print(consoles[3], "still here");
    EXPECT_EQ(lcon_getcxy(consoles[3], 0, 0), 's');
}

TEST_F(Console, FreeingWaitsForTheOutputThatHoldsTheLock) {
    lcon_console* console = create_private_console();
    ASSERT_NE(console, nullptr);
    // Set by hand in place of a printing thread: while the count is not zero, the free has to keep
    // waiting.
    console->lock.count = 1; // an output in progress
    recorder().clearCalls();
    std::atomic<bool> freed{false};
    std::thread freeing([&] {
        free_private_console(console);
        freed = true;
    });
    // Waiting for three delays shows that the free checks the lock again and again instead of
    // sleeping once and going ahead.
    while (recorder().count("__drovan__delay100") < 3)
        std::this_thread::yield();
    EXPECT_FALSE(freed);
    for (const Call& call : recorder().calls("__drovan__delay100"))
        EXPECT_EQ(call.arguments, std::vector<int64_t>{1});
    // The other thread is reading the count at this moment, so the store has to be atomic. From
    // here on the console may be freed at any time and must not be touched.
    std::atomic_ref<uint32_t>(console->lock.count).store(0);
    // The thread holds references to locals of this test, so it has to end before they go out of
    // scope.
    freeing.join();
    EXPECT_TRUE(freed);
}

TEST_F(Console, SeveralThreadsPrintingAtOnce) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 400; // 1600 characters: no scrolling
    lcon_console* privateConsole = create_private_console();
    ASSERT_NE(privateConsole, nullptr);
    // The visible console draws while it prints and the private one does not, so both paths run
    // under contention.
    for (lcon_console* console : {consoles[0], privateConsole}) {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // t is copied because the loop changes it while the threads are running.
            threads.emplace_back([console, t] {
                for (int i = 0; i < kPerThread; ++i)
                    lcon_putch(console, char('A' + t));
            });
        }
        for (std::thread& thread : threads)
            thread.join();

        int counts[kThreads] = {};
        for (int y = 0; y < LCON_ROWS; ++y) {
            for (int x = 0; x < LCON_COLUMNS; ++x) {
                char c = lcon_getcxy(console, x, y);
                // Text fills the screen row by row, so whatever the thread order, the first 1600
                // cells, rows 0 to 19, are the written ones.
                bool written = y * LCON_COLUMNS + x < kThreads * kPerThread;
                if (!written) {
                    EXPECT_EQ(c, ' ');
                    continue;
                }
                // Has to be an ASSERT: a character outside the range would index past counts.
                ASSERT_TRUE(c >= 'A' && c < 'A' + kThreads) << x << "," << y;
                ++counts[c - 'A'];
            }
        }
        // Which thread wrote which cell is open, but a lost or doubled character would change one
        // of these totals.
        for (int count : counts)
            EXPECT_EQ(count, kPerThread);
        EXPECT_EQ(console->cursor_x, 0);
        EXPECT_EQ(console->cursor_y, kThreads * kPerThread / LCON_COLUMNS);
        EXPECT_EQ(console->lock.count, 0u);
    }
    // What was drawn of the visible console matches its cells.
    CellImage image(recorder().calls());
    // Only the 1600 / 80 = 20 written rows are compared. The image keeps the last drawing of each
    // cell, so a stale drawing that arrived late would show up here.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < LCON_COLUMNS; ++x)
            EXPECT_EQ(image.at(x, y).c, lcon_getcxy(consoles[0], x, y)) << x << "," << y;
    }
    free_private_console(privateConsole);
}
