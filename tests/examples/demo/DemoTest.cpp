// The demo run as a user runs it, in a fresh folder with the dummy video driver; the sheet is
// read back with libpng and the texts compared with iconv's conversion of the samples.

#include "bdf/bdf.h"
#include "demo/ContactSheet.h"
#include "demo/DemoFiles.h"
#include "demo/ImageRoad.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Demo;

const std::string cSamples = VELMORA_DEMO_SAMPLES_DIR;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct DemoRun {
    int status = -1;
    std::string out;
};

// A scratch folder per test, removed afterwards.
class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/velmora-demo-test-XXXXXX";
        ASSERT_TRUE(mkdtemp(folder));
        m_folder = folder;
    }
    void TearDown() override {
        std::string command = "rm -rf '" + m_folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    DemoRun runDemo(const std::string& arguments) {
        std::string command = "cd '" + m_folder + "' && '" VELMORA_DEMO_PROGRAM "' " + arguments +
                              " >stdout.txt 2>stderr.txt";
        int status = std::system(command.c_str());
        DemoRun run;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = readFile(m_folder + "/stdout.txt") + readFile(m_folder + "/stderr.txt");
        return run;
    }

    std::string m_folder;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// libpng's own reading, independent of the engine's decoder.
bool readPNG(const std::string& path, Picture& picture) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr);
}

double mean(const Picture& picture, const Rect& rect, int channel) {
    double sum = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            sum += picture.at(x, y)[channel];
    }
    return sum / (static_cast<double>(rect.width) * rect.height);
}

double brightness(const Picture& picture, const Rect& rect) {
    return (mean(picture, rect, 0) + mean(picture, rect, 1) + mean(picture, rect, 2)) / 3;
}

// The sheet's layout for the sample images, the way the demo makes it.
struct SampleSheet {
    SheetLayout layout;
    std::vector<std::string> names;
};

SampleSheet sampleSheetLayout() {
    SampleSheet sheet;
    std::vector<SheetEntry> entries;
    for (const std::string& path : expandPaths({cSamples + "/images"})) {
        DemoFile file;
        std::string error;
        EXPECT_TRUE(loadDemoFile(path, file, error)) << error;
        DecodedImage image(file);
        entries.push_back(sheetEntryFor(image));
        sheet.names.push_back(file.name);
    }
    std::string error;
    BDF_Font* font = loadFont(labelFontPath(), error);
    EXPECT_TRUE(font) << error;
    sheet.layout = layoutContactSheet(entries, labelHeight(font));
    BDF_CloseFont(font);
    return sheet;
}

const SheetRow& rowFor(const SampleSheet& sheet, const std::string& name) {
    for (size_t index = 0; index < sheet.names.size(); ++index) {
        if (sheet.names[index] == name)
            return sheet.layout.rows.at(index);
    }
    ADD_FAILURE() << name << " is not among the samples";
    return sheet.layout.rows.at(0);
}

TEST_F(DemoTest, SheetShowsTheSamplesAsDecoded) {
    DemoRun run = runDemo("");
    ASSERT_EQ(run.status, 0) << run.out;

    Picture sheet;
    ASSERT_TRUE(readPNG(m_folder + "/demo-out/contact-sheet.png", sheet));
    SampleSheet expected = sampleSheetLayout();
    EXPECT_EQ(sheet.width, expected.layout.width);
    EXPECT_EQ(sheet.height, expected.layout.height);

    // The opaque photo at 1:1 is its own pixels, as libpng reads them.
    Picture photo;
    ASSERT_TRUE(readPNG(cSamples + "/images/photo-opaque.png", photo));
    const Rect& actual = rowFor(expected, "photo-opaque.png").actualSize;
    ASSERT_EQ(actual.width, photo.width);
    ASSERT_EQ(actual.height, photo.height);
    int differing = 0;
    for (int y = 0; y < photo.height; ++y) {
        for (int x = 0; x < photo.width; ++x)
            differing += memcmp(photo.at(x, y), sheet.at(actual.x + x, actual.y + y), 3) != 0;
    }
    EXPECT_EQ(differing, 0);

    // Scaled down by half, the photo keeps its average colour; at opacity 0.5 over the light
    // checkerboard it comes out lighter than at 1:1.
    const SheetRow& opaque = rowFor(expected, "photo-opaque.png");
    ASSERT_EQ(opaque.scaled.width, photo.width / 2);
    Rect whole = {0, 0, photo.width, photo.height};
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(mean(sheet, opaque.scaled, channel), mean(photo, whole, channel), 6);
    EXPECT_GT(brightness(sheet, opaque.halfOpacity), brightness(sheet, opaque.actualSize) + 20);

    // The animation's strip shows its frames in turn, each unlike the one before.
    const SheetRow& animation = rowFor(expected, "animation.gif");
    ASSERT_EQ(animation.frames.size(), 4u);
    for (size_t index = 1; index < animation.frames.size(); ++index) {
        const Rect& before = animation.frames[index - 1];
        const Rect& after = animation.frames[index];
        int changed = 0;
        for (int y = 0; y < before.height; ++y) {
            for (int x = 0; x < before.width; ++x) {
                changed += memcmp(sheet.at(before.x + x, before.y + y),
                                  sheet.at(after.x + x, after.y + y), 3) != 0;
            }
        }
        EXPECT_GT(changed, before.width * before.height / 4)
            << "frames " << index - 1 << " and " << index;
    }

    // Labels are drawn: the line above each picture holds dark pixels.
    for (const SheetRow& row : expected.layout.rows) {
        int dark = 0;
        for (int x = row.labelX; x < row.labelX + 100; ++x)
            dark += sheet.at(x, row.labelBaseline - 4)[0] < 0x80;
        EXPECT_GT(dark, 0) << "no label at y " << row.labelBaseline;
    }
}

TEST_F(DemoTest, TextsComeOutAsIconvConvertsThem) {
    DemoRun run = runDemo("");
    ASSERT_EQ(run.status, 0) << run.out;
    static const struct {
        const char* name;
        const char* charset;
        const char* line; // in charsets.txt
    } texts[] = {
        {"ja-shift_jis.txt", "SHIFT_JIS", "Shift_JIS (detector)"},
        {"ko-euc-kr.xml", "EUC-KR", "EUC-KR (XML declaration)"},
        {"ru-windows-1251.html", "WINDOWS-1251", "windows-1251 (meta)"},
        {"cs-iso-8859-2.css", "ISO-8859-2", "ISO-8859-2 (@charset)"},
        {"de-utf-16.txt", "UTF-16", "UTF-16LE (byte-order mark)"},
        {"uk-utf-8.html", "UTF-8", "UTF-8 (meta)"},
    };
    std::string charsets = readFile(m_folder + "/demo-out/charsets.txt");
    for (const auto& text : texts) {
        SCOPED_TRACE(text.name);
        std::string expected = m_folder + "/" + text.name + ".iconv";
        std::string command = std::string("iconv -f ") + text.charset + " -t UTF-8 '" + cSamples +
                              "/texts/" + text.name + "' >'" + expected + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::string oracle = readFile(expected);
        ASSERT_FALSE(oracle.empty());
        EXPECT_EQ(readFile(m_folder + "/demo-out/text/" + text.name), oracle);
        EXPECT_NE(charsets.find(std::string(text.name) + ": " + text.line), std::string::npos)
            << charsets;
    }
}

// The line of the output that starts with the text, and the one after it.
std::string lineStartingWith(const std::string& out, const std::string& start) {
    size_t at = out.rfind("\n" + start);
    if (at == std::string::npos)
        return {};
    size_t end = out.find('\n', at + 1);
    end = end == std::string::npos ? out.size() : out.find('\n', end + 1);
    return out.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

TEST_F(DemoTest, TextWidthsAreMeasuredAndCut) {
    DemoRun run = runDemo("'" + cSamples + "/texts/uk-utf-8.html'");
    ASSERT_EQ(run.status, 0) << run.out;
    // 43 characters in 8-pixel cells; 29 of them and the ellipsis fill the 240 pixels.
    const std::string latin = lineStartingWith(run.out, "latin ");
    for (const char* expected :
         {"simple", "344.00", "right:  \"The quick brown fox jumps ove\u2026\"",
          "centre: \"The quick brown\u2026r the lazy dog\""})
        EXPECT_NE(latin.find(expected), std::string::npos) << expected << "\n" << run.out;
    // A combining accent needs shaping; Greek and Cyrillic come from the fallback families.
    EXPECT_NE(lineStartingWith(run.out, "combining ").find("complex"), std::string::npos);
    EXPECT_NE(lineStartingWith(run.out, "mixed ").find("simple"), std::string::npos);
    EXPECT_NE(lineStartingWith(run.out, "uk-utf-8.html ").find("right:"), std::string::npos)
        << run.out;
}

TEST_F(DemoTest, ExitStatusBlamesOnlyWhatIsNotTheFilesFault) {
    // A PNG cut inside its header, a file of no known kind, an unreadable path.
    std::string cut = readFile(cSamples + "/images/photo-opaque.png").substr(0, 20);
    std::ofstream(m_folder + "/cut.png", std::ios::binary) << cut;
    std::ofstream(m_folder + "/notes.bin", std::ios::binary) << "\x01\x02 not a known kind";

    DemoRun damaged = runDemo("cut.png notes.bin");
    EXPECT_EQ(damaged.status, 0) << damaged.out;
    EXPECT_NE(damaged.out.find("no size"), std::string::npos) << damaged.out;
    EXPECT_NE(damaged.out.find("notes.bin  skipped"), std::string::npos) << damaged.out;
    Picture sheet;
    EXPECT_TRUE(readPNG(m_folder + "/demo-out/contact-sheet.png", sheet));

    DemoRun missing = runDemo("cut.png no-such-file.png");
    EXPECT_EQ(missing.status, 1) << missing.out;
    EXPECT_NE(missing.out.find("no-such-file.png"), std::string::npos) << missing.out;

    EXPECT_EQ(runDemo("--no-such-option").status, 2);
    DemoRun help = runDemo("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--window"), std::string::npos);
}

// The shop transcript: its requests carry the cookies their URL may see, in the manager's
// order within each domain, and a day later only the long-lived cookie is left.
TEST_F(DemoTest, CookieTranscriptShowsEachRequestsHeader) {
    DemoRun run = runDemo("'" + cSamples + "/cookies/shop.cookies'");
    ASSERT_EQ(run.status, 0) << run.out;
    auto headerAfter = [&](const std::string& from) {
        size_t at = run.out.find(from);
        if (at == std::string::npos)
            return std::string("<missing>");
        size_t start = run.out.find("Cookie: ", at) + 8;
        std::string header = run.out.substr(start, run.out.find('\n', start) - start);
        std::vector<std::string> pairs;
        for (size_t p = 0, end; (end = header.find(';', p)) != std::string::npos; p = end + 1)
            pairs.push_back(header.substr(p, end - p));
        std::sort(pairs.begin(), pairs.end());
        std::string sorted;
        for (const std::string& pair : pairs)
            sorted += pair + ";";
        return pairs.empty() ? header : sorted;
    };
    EXPECT_EQ(headerAfter("request to https://www.shop.example/app/cart/view"),
              "cart=item-1042;lang=en-US;sid=31d4d96e407aad42;theme=dark;");
    EXPECT_EQ(headerAfter("request to http://www.shop.example/app/cart/view"),
              "cart=item-1042;lang=en-US;theme=dark;");
    EXPECT_EQ(headerAfter("request to https://shop.example/"), "lang=en-US;");
    EXPECT_EQ(headerAfter("request to https://ads.example/pixel"), "(none)");
    EXPECT_EQ(headerAfter("86400 seconds later"), "lang=en-US;");
    EXPECT_NE(run.out.find("4 stored, 5 requests"), std::string::npos) << run.out;
}

} // namespace
