// Cursors: the built-in images' bit planes, the XPM builder's checks, which named cursors share
// one object, and when copying a cursor asks SDL to show it.
#include "graphics/widgets/Cursor.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace Tessaron;

// Cursors are never freed, by design: every one SDL makes stays until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:SDL_CreateCursor\n";
}

namespace {

constexpr int planeBytes = 16 / 8 * 24;
using Plane = std::array<Uint8, planeBytes>;

struct Creation {
    Plane data;
    Plane mask;
    int width, height, hotX, hotY;
};

// Everything the seam saw since the process started: the named cursors are made once per
// process, so a test that runs after another's first use still finds what they were made from.
struct Seam {
    std::map<SDL_Cursor*, Creation> created;
    int createCalls = 0;
    int setCalls = 0;
    int getCalls = 0;
    std::vector<SDL_Cursor*> setArguments;
};

Seam& seam() {
    static Seam s;
    return s;
}

} // namespace

extern "C" {
SDL_Cursor* __real_SDL_CreateCursor(Uint8*, Uint8*, int, int, int, int);
void __real_SDL_SetCursor(SDL_Cursor*);
SDL_Cursor* __real_SDL_GetCursor();

SDL_Cursor* __wrap_SDL_CreateCursor(Uint8* data, Uint8* mask, int w, int h, int hotX, int hotY) {
    ++seam().createCalls;
    SDL_Cursor* cursor = __real_SDL_CreateCursor(data, mask, w, h, hotX, hotY);
    if (cursor) {
        Creation c{{}, {}, w, h, hotX, hotY};
        std::memcpy(c.data.data(), data, planeBytes);
        std::memcpy(c.mask.data(), mask, planeBytes);
        seam().created[cursor] = c;
    }
    return cursor;
}

void __wrap_SDL_SetCursor(SDL_Cursor* cursor) {
    ++seam().setCalls;
    seam().setArguments.push_back(cursor);
    __real_SDL_SetCursor(cursor);
}

SDL_Cursor* __wrap_SDL_GetCursor() {
    ++seam().getCalls;
    return __real_SDL_GetCursor();
}
}

namespace {

// One video session for the whole process: SDL frees the shown cursor when it quits, and the
// named cursors keep theirs until the process ends.
class DummyVideo : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(64, 64, 32, SDL_SWSURFACE), nullptr) << SDL_GetError();
    }
};

const auto* const dummyVideo = ::testing::AddGlobalTestEnvironment(new DummyVideo);

// A cursor made through the real SDL, neither counted nor recorded.
SDL_Cursor* makeSdlCursor() {
    Uint8 data[planeBytes] = {};
    Uint8 mask[planeBytes] = {};
    return __real_SDL_CreateCursor(data, mask, 16, 24, 0, 0);
}

// The 24 rows of an image, one string of "X" (black), "." (white) and " " per row.
std::vector<std::string> pixelsOf(const Creation& c) {
    std::vector<std::string> rows;
    for (int row = 0; row < 24; ++row) {
        std::string line;
        for (int column = 0; column < 16; ++column) {
            int byte = row * 2 + column / 8;
            int bit = 0x80 >> (column % 8);
            bool black = c.data[byte] & bit;
            bool opaque = c.mask[byte] & bit;
            line += !opaque ? (black ? '?' : ' ') : black ? 'X' : '.';
        }
        rows.push_back(line);
    }
    return rows;
}

TEST(Cursor, XpmBuilderSetsBitsMostSignificantFirst) {
    const char* xpm[29] = {"16 24 3 1", ". c #ffffff", "X c #000000", "  c None"};
    const char* blank = "                ";
    for (int row = 4; row < 28; ++row)
        xpm[row] = blank;
    xpm[4] = "X.  ...XX      X";  // row 0
    xpm[5] = "       .X.      ";  // row 1
    xpm[27] = "..............XX"; // row 23
    xpm[28] = "3,7";

    const int sets = seam().setCalls;
    Cursor cursor(xpm);
    ASSERT_NE(cursor.impl(), nullptr);
    EXPECT_EQ(seam().setCalls, sets) << "an XPM cursor is made, not shown";
    const Creation& c = seam().created.at(cursor.impl());
    EXPECT_EQ(c.width, 16);
    EXPECT_EQ(c.height, 24);
    EXPECT_EQ(c.hotX, 3);
    EXPECT_EQ(c.hotY, 7);
    // "X" sets data and mask, "." the mask only, anything else neither.
    EXPECT_EQ(c.data[0], 0x81); // X.  ...X
    EXPECT_EQ(c.mask[0], 0xCF);
    EXPECT_EQ(c.data[1], 0x81); // X      X
    EXPECT_EQ(c.mask[1], 0x81);
    EXPECT_EQ(c.data[2], 0x00); //        .
    EXPECT_EQ(c.mask[2], 0x01);
    EXPECT_EQ(c.data[3], 0x80); // X.
    EXPECT_EQ(c.mask[3], 0xC0);
    EXPECT_EQ(c.data[46], 0x00);
    EXPECT_EQ(c.mask[46], 0xFF);
    EXPECT_EQ(c.data[47], 0x03);
    EXPECT_EQ(c.mask[47], 0xFF);
    for (int byte = 4; byte < 46; ++byte)
        EXPECT_EQ(c.data[byte] | c.mask[byte], 0) << byte;
}

TEST(Cursor, MalformedXpmGivesANullCursorWithoutCallingSdl) {
    const char* blank = "                ";
    auto wellFormed = [&] {
        std::vector<const char*> xpm = {"16 24 3 1", ". c #ffffff", "X c #000000", "  c None"};
        for (int row = 0; row < 24; ++row)
            xpm.push_back(blank);
        xpm.push_back("15,23");
        return xpm;
    };
    const struct {
        const char* fault;
        size_t index;
        const char* replacement;
    } faults[] = {
        {"short row", 10, "XXXX"},
        {"missing row", 27, nullptr},
        {"missing hot spot", 28, nullptr},
        {"hot spot x past 15", 28, "16,0"},
        {"hot spot y past 23", 28, "0,24"},
        {"negative hot spot", 28, "-1,0"},
        {"one coordinate", 28, "5"},
        {"no numbers", 28, "a,b"},
        {"overflowing number", 28, "99999999999999999999,0"},
    };
    {
        std::vector<const char*> xpm = wellFormed();
        Cursor cursor(xpm.data(), xpm.size());
        ASSERT_NE(cursor.impl(), nullptr) << "the unchanged array must make a cursor";
    }
    const int callsBefore = seam().createCalls;
    for (const auto& f : faults) {
        std::vector<const char*> xpm = wellFormed();
        xpm[f.index] = f.replacement;
        EXPECT_EQ(Cursor(xpm.data(), xpm.size()).impl(), nullptr) << f.fault;
    }
    std::vector<const char*> xpm = wellFormed();
    EXPECT_EQ(Cursor(xpm.data(), 28).impl(), nullptr) << "array of 28 strings";
    EXPECT_EQ(Cursor(nullptr, 29).impl(), nullptr) << "no array";
    EXPECT_EQ(seam().createCalls, callsBefore);
}

TEST(Cursor, BuiltInImagesStayInsideTheirRows) {
    const struct {
        const char* name;
        const Cursor& (*cursor)();
        int firstRow, lastRow;
    } images[] = {
        {"pointer", pointerCursor, 0, 17},
        {"I-beam", iBeamCursor, 0, 16},
        {"hand", handCursor, 1, 15},
        {"move", moveCursor, 1, 11},
    };
    for (const auto& image : images) {
        SCOPED_TRACE(image.name);
        ASSERT_NE(image.cursor().impl(), nullptr);
        ASSERT_TRUE(seam().created.count(image.cursor().impl()));
        const Creation& c = seam().created.at(image.cursor().impl());
        EXPECT_EQ(c.width, 16);
        EXPECT_EQ(c.height, 24);
        EXPECT_EQ(c.hotX, 0);
        EXPECT_EQ(c.hotY, 0);
        std::vector<std::string> rows = pixelsOf(c);
        const std::string empty(16, ' ');
        for (int row = 0; row < 24; ++row) {
            bool inside = row >= image.firstRow && row <= image.lastRow;
            // The first and last rows of the extent hold art; no row outside it does.
            if (row == image.firstRow || row == image.lastRow || !inside) {
                EXPECT_EQ(rows[row] != empty, inside) << "row " << row << ": " << rows[row];
            }
            EXPECT_EQ(rows[row].find('?'), std::string::npos) << "black pixel outside the mask";
        }
    }
    // The arrow's tip is its hot spot; the I-beam's bar runs down one column.
    std::vector<std::string> arrow = pixelsOf(seam().created.at(pointerCursor().impl()));
    EXPECT_EQ(arrow[0], "X               ");
    EXPECT_EQ(arrow[2], "X.X             ");
    std::vector<std::string> beam = pixelsOf(seam().created.at(iBeamCursor().impl()));
    for (int row = 1; row <= 15; ++row)
        EXPECT_EQ(beam[row][3], 'X') << row;
}

TEST(Cursor, BuiltInCursorsAreMadeOnce) {
    const Cursor* first[] = {&pointerCursor(), &iBeamCursor(), &handCursor(), &moveCursor()};
    const int creates = seam().createCalls;
    const int sets = seam().setCalls;
    EXPECT_EQ(&pointerCursor(), first[0]);
    EXPECT_EQ(&iBeamCursor(), first[1]);
    EXPECT_EQ(&handCursor(), first[2]);
    EXPECT_EQ(&moveCursor(), first[3]);
    EXPECT_EQ(seam().createCalls, creates);
    EXPECT_EQ(seam().setCalls, sets);
}

TEST(Cursor, PointerAliasesAreThePointerObject) {
    const Cursor& (*aliases[])() = {
        grabbingCursor,
        grabCursor,
        zoomOutCursor,
        zoomInCursor,
        notAllowedCursor,
        noneCursor,
        aliasCursor,
        progressCursor,
        copyCursor,
        noDropCursor,
        contextMenuCursor,
        cellCursor,
        verticalTextCursor,
        westPanningCursor,
        southWestPanningCursor,
        southEastPanningCursor,
        southPanningCursor,
        northWestPanningCursor,
        northEastPanningCursor,
        northPanningCursor,
        eastPanningCursor,
        middlePanningCursor,
    };
    for (const auto& alias : aliases)
        EXPECT_EQ(&alias(), &pointerCursor());
}

TEST(Cursor, ShownCursorsKeepWhatSdlShowedAtTheirFirstUse) {
    const Cursor& (*named[])() = {
        rowResizeCursor,
        columnResizeCursor,
        northWestSouthEastResizeCursor,
        northEastSouthWestResizeCursor,
        eastWestResizeCursor,
        northSouthResizeCursor,
        westResizeCursor,
        southWestResizeCursor,
        southEastResizeCursor,
        southResizeCursor,
        northWestResizeCursor,
        northEastResizeCursor,
        northResizeCursor,
        eastResizeCursor,
        helpCursor,
        waitCursor,
        crossCursor,
    };
    for (const auto& cursor : named) {
        SDL_Cursor* shown = makeSdlCursor();
        ASSERT_NE(shown, nullptr);
        __real_SDL_SetCursor(shown);
        const int gets = seam().getCalls;
        const Cursor& first = cursor();
        EXPECT_EQ(first.impl(), shown);
        EXPECT_EQ(seam().getCalls, gets + 1);

        // Later uses give the same object, whatever SDL shows by then.
        __real_SDL_SetCursor(makeSdlCursor());
        EXPECT_EQ(&cursor(), &first);
        EXPECT_EQ(cursor().impl(), shown);
    }
    EXPECT_NE(&waitCursor(), &helpCursor());
}

TEST(Cursor, CopyingShowsTheCursorOnlyWhenAnotherIsShown) {
    __real_SDL_SetCursor(pointerCursor().impl());
    int sets = seam().setCalls;
    int gets = seam().getCalls;
    Cursor samePointer(pointerCursor());
    EXPECT_EQ(samePointer.impl(), pointerCursor().impl());
    EXPECT_EQ(seam().getCalls, gets + 1);
    EXPECT_EQ(seam().setCalls, sets);

    Cursor hand(handCursor());
    EXPECT_EQ(seam().setCalls, sets + 1);
    EXPECT_EQ(seam().setArguments.back(), handCursor().impl());
    EXPECT_EQ(__real_SDL_GetCursor(), handCursor().impl());

    // Assignment only copies.
    sets = seam().setCalls;
    Cursor assigned(nullptr, IntPoint());
    assigned = iBeamCursor();
    EXPECT_EQ(assigned.impl(), iBeamCursor().impl());
    EXPECT_EQ(seam().setCalls, sets);
    EXPECT_EQ(__real_SDL_GetCursor(), handCursor().impl());
}

TEST(Cursor, NullCursorsLeaveTheShownOneAlone) {
    __real_SDL_SetCursor(moveCursor().impl());
    Cursor image(nullptr, IntPoint(3, 4));
    EXPECT_EQ(image.impl(), nullptr);

    const int sets = seam().setCalls;
    Cursor copy(image);
    EXPECT_EQ(copy.impl(), nullptr);
    EXPECT_EQ(seam().setCalls, sets + 1);
    EXPECT_EQ(seam().setArguments.back(), nullptr);
    EXPECT_EQ(__real_SDL_GetCursor(), moveCursor().impl());
}

TEST(Cursor, FromAnSdlCursorShowsIt) {
    SDL_Cursor* sdl = makeSdlCursor();
    const int sets = seam().setCalls;
    Cursor cursor(sdl);
    EXPECT_EQ(cursor.impl(), sdl);
    EXPECT_EQ(seam().setCalls, sets + 1);
    EXPECT_EQ(__real_SDL_GetCursor(), sdl);
}

} // namespace
