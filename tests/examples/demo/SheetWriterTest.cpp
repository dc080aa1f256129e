// The contact sheet put together from decoded images: the window draws the whole sheet at once,
// the file is written a band at a time, and both must show the same pixels.

#include "demo/SheetWriter.h"

#include "bdf/bdf.h"
#include "demo/DemoFiles.h"
#include "demo/ImageRoad.h"

#include <SDL/SDL.h>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace SheetWriterTests {

using namespace Demo;

// Every kind of row: stills, an animation strip, and an image without a frame (its label only).
TEST(SheetComposition, TheWindowShowsTheSheetTheFileHolds) {
    std::string error;
    BDF_Font* font = loadFont(labelFontPath(), error);
    ASSERT_TRUE(font) << error;
    SheetWriter sheet(font, labelHeight(font));
    for (const DemoPath& path : expandPaths({std::string(VELMORA_DEMO_SAMPLES_DIR) + "/images"})) {
        DemoFile file;
        ASSERT_TRUE(loadDemoFile(path.path, pixelBudgetBytes(cDefaultPixelBudget), file, error))
            << error;
        DecodedImage image(file);
        sheet.addRow(image);
    }
    DemoFile cut; // a PNG that ends inside its header
    cut.name = "cut.png";
    cut.road = Road::Image;
    cut.format = Tessaron::ImageFormat::PNG;
    cut.bytes = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n', 0, 0, 0, 13, 'I', 'H'};
    cut.size = cut.bytes.size();
    DecodedImage frameless(cut);
    ASSERT_EQ(frameless.frameCount(), 0u);
    sheet.addRow(frameless);

    SheetLayout layout = sheet.layout();
    ASSERT_EQ(layout.rows.size(), 8u);
    char path[] = "/tmp/velmora-sheet-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(sheet.writePNG(layout, fd, path, error)) << error;
    png_image written = {};
    written.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&written, path));
    written.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(written));
    ASSERT_TRUE(png_image_finish_read(&written, nullptr, rgb.data(), 0, nullptr));
    unlink(path);

    SDL_Surface* whole = sheet.drawWhole(layout);
    ASSERT_TRUE(whole);
    ASSERT_EQ(static_cast<int>(written.width), whole->w);
    ASSERT_EQ(static_cast<int>(written.height), whole->h);
    ASSERT_EQ(SDL_LockSurface(whole), 0);
    size_t differing = 0;
    std::string first;
    for (int y = 0; y < whole->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(whole->pixels) + static_cast<size_t>(y) * whole->pitch);
        for (int x = 0; x < whole->w; ++x) {
            const uint8_t* pixel = &rgb[(static_cast<size_t>(y) * whole->w + x) * 3];
            uint32_t fromFile = uint32_t{pixel[0]} << 16 | uint32_t{pixel[1]} << 8 | pixel[2];
            if (fromFile != (row[x] & 0xFFFFFF) && !differing++)
                first = std::to_string(x) + "," + std::to_string(y);
        }
    }
    SDL_UnlockSurface(whole);
    SDL_FreeSurface(whole);
    BDF_CloseFont(font);
    EXPECT_EQ(differing, 0u) << "the first at " << first;
}

} // namespace SheetWriterTests
