// The labels of the contact sheet: drawn with the glyphs the label font has, and cut with a mark
// where the sheet ends.

#include "demo/ContactSheet.h"

#include "bdf/bdf.h"

#include <SDL/SDL.h>
#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>

namespace ContactSheetTests {

class SheetLabel : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        m_font = Demo::loadFont(Demo::labelFontPath(), error);
        ASSERT_TRUE(m_font) << error;
    }
    void TearDown() override { BDF_CloseFont(m_font); }
    int widthOf(const std::string& bytes) const {
        int width = 0;
        BDF_SizeH(m_font, bytes.c_str(), nullptr, nullptr, &width, nullptr);
        return width;
    }
    BDF_Font* m_font = nullptr;
};

// Non-ASCII names were drawn as "??" though the font has Latin-1 glyphs.
TEST_F(SheetLabel, CharactersTheFontHasAreDrawnAndOnlyTheRestAreQuestionMarks) {
    static const struct {
        std::string utf8;
        std::string bytes;
    } cases[] = {
        {"photo.png", "photo.png"},
        {"caf\xC3\xA9 \xC3\x85ngstr\xC3\xB6m \xC3\xBF.png", "caf\xE9 \xC5ngstr\xF6m \xFF.png"},
        {"\xE6\x97\xA5\xE6\x9C\xAC.gif", "??.gif"},      // two characters past Latin-1
        {"\xF0\x9F\x98\x80.png", "?.png"},               // one past the BMP
        {"bad\xFF\xC3.png", "bad??.png"},                // bytes that are not UTF-8
        {"tab\there\x7F\xC2\x85.png", "tab?here??.png"}, // controls draw nothing
        {"\xC2\xA0nbsp", "\xA0nbsp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Demo::labelBytes(m_font, c.utf8), c.bytes) << c.utf8;
}

// Long labels ran off the sheet's edge with no sign that they were cut.
TEST_F(SheetLabel, LongLabelsAreCutWithAMarkToTheRoomThereIs) {
    std::string label(200, 'x');
    const int room = 300;
    std::string cut = Demo::fittedLabel(m_font, label, room);
    ASSERT_LT(cut.size(), label.size());
    EXPECT_TRUE(cut.ends_with("...")) << cut;
    EXPECT_LE(widthOf(cut), room);
    EXPECT_GT(widthOf(cut + "x"), room);
    EXPECT_EQ(Demo::fittedLabel(m_font, "short", room), "short");
    EXPECT_EQ(Demo::fittedLabel(m_font, label, 0), label);
    EXPECT_EQ(Demo::fittedLabel(m_font, label, 2), "...");
}

// A sheet that could not be written (a full disk) said only "Write Error".
TEST(SheetWriter, AFailedWriteGivesTheSystemsReason) {
    Demo::SheetLayout layout;
    layout.width = 300;
    layout.height = 300;
    SDL_Surface* band = Demo::createSheetSurface(layout);
    ASSERT_TRUE(band);
    // Noise, which compresses too little to wait in a buffer until the end.
    ASSERT_EQ(SDL_LockSurface(band), 0);
    uint32_t noise = 1;
    for (int y = 0; y < band->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(band->pixels) +
                                                static_cast<size_t>(y) * band->pitch);
        for (int x = 0; x < band->w; ++x)
            row[x] = (noise = noise * 1103515245 + 12345) >> 8;
    }
    SDL_UnlockSurface(band);
    int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    Demo::SheetPNGWriter writer;
    std::string error;
    bool written = writer.open(full, "demo-out/contact-sheet.png", 300, 300, error) &&
                   writer.writeRows(band, error) && writer.finish(error);
    SDL_FreeSurface(band);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "demo-out/contact-sheet.png: No space left on device");
}

} // namespace ContactSheetTests
