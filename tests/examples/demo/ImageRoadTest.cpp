// The image road's memory and time as a user meets them: the demo runs as a child process on
// images made here (with libpng and libjpeg, or byte by byte), its peak resident size read from
// the kernel's account of the child, its summary from what it printed.

#include "bdf/bdf.h"
#include "demo/ContactSheet.h"
#include "examples/demo/DemoTestSupport.h"

#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

namespace {

using namespace Demo;
using namespace DemoTesting;

// The demo's fixture: a scratch folder, the demo run as a child and measured.
class ImageRoadTest : public DemoTest {
protected:
    void write(const std::string& name, const std::string& bytes) {
        writeBytes(m_folder + "/" + name, bytes);
    }
};

// A GIF89a of width x height whose frames each fill the screen with one colour of a four-entry
// map and show `hundredths` each. The pixels are stored as literal 9-bit codes with a clear code
// every 250, which keeps the code size at 9 bits: no compression to get right.
std::string flatFramesGif(int width, int height, int frames, int hundredths) {
    std::string gif = "GIF89a";
    gif += {static_cast<char>(width),
            static_cast<char>(width >> 8),
            static_cast<char>(height),
            static_cast<char>(height >> 8),
            static_cast<char>(0x81),
            0,
            0};
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF", 12);
    gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int frame = 0; frame < frames; ++frame) {
        gif += {
            '\x21', '\xF9', 4, 0, static_cast<char>(hundredths), static_cast<char>(hundredths >> 8),
            0,      0};
        gif += {'\x2C',
                0,
                0,
                0,
                0,
                static_cast<char>(width),
                static_cast<char>(width >> 8),
                static_cast<char>(height),
                static_cast<char>(height >> 8),
                0};
        // Minimum code size 8 (the map is padded out in codes: clear 256, end 257).
        gif += '\x08';
        std::string codes;
        uint32_t bits = 0;
        int count = 0;
        auto put = [&](unsigned code) {
            bits |= code << count;
            count += 9;
            while (count >= 8) {
                codes += static_cast<char>(bits & 0xFF);
                bits >>= 8;
                count -= 8;
            }
        };
        long pixels = static_cast<long>(width) * height;
        for (long pixel = 0; pixel < pixels; ++pixel) {
            if (pixel % 250 == 0)
                put(256);
            put(static_cast<unsigned>(frame % 4));
        }
        put(257);
        if (count)
            codes += static_cast<char>(bits & 0xFF);
        for (size_t at = 0; at < codes.size(); at += 255) {
            size_t length = std::min<size_t>(255, codes.size() - at);
            gif += static_cast<char>(length);
            gif += codes.substr(at, length);
        }
        gif += '\0';
    }
    return gif + "\x3B";
}

// An animation's frames are shown as its timer advances them, on a clock the demo moves: three
// GIFs of six frames that ask for 1.9 s each (34 s in all) take no such time, and each strip
// shows the frames in their order.
TEST_F(ImageRoadTest, AnimationsInABatchRunDoNotWaitOutTheirDelays) {
    write("slow.gif", flatFramesGif(1, 1, 6, 190));
    DemoRun slow = runMeasured({"slow.gif", "slow.gif", "slow.gif"});
    ASSERT_EQ(slow.status, 0) << slow.out;
    EXPECT_LT(slow.seconds, 10) << "the delays add up to 34 s";
    EXPECT_EQ(slow.out.find("the animation stopped"), std::string::npos) << slow.out;

    std::string error;
    BDF_Font* font = loadFont(labelFontPath(), error);
    ASSERT_TRUE(font) << error;
    SheetLayout layout =
        layoutContactSheet(std::vector<SheetEntry>(3, {1, 1, 6}), labelHeight(font));
    BDF_CloseFont(font);
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    std::string sheetPath = m_folder + "/demo-out/contact-sheet.png";
    ASSERT_TRUE(png_image_begin_read_from_file(&image, sheetPath.c_str())) << image.message;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    ASSERT_EQ(image.width, static_cast<png_uint_32>(layout.width));
    // The frames' colours in turn: black, white, red, blue, black, white.
    static const uint8_t colours[4][3] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 255}};
    for (const SheetRow& row : layout.rows) {
        ASSERT_EQ(row.frames.size(), 6U);
        for (size_t frame = 0; frame < row.frames.size(); ++frame) {
            const uint8_t* pixel = &rgb[(static_cast<size_t>(row.frames[frame].y) * image.width +
                                         row.frames[frame].x) *
                                        3];
            EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 3),
                      std::vector<uint8_t>(colours[frame % 4], colours[frame % 4] + 3))
                << "frame " << frame;
        }
    }
}

} // namespace
