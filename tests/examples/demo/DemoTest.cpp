// The demo run as a user runs it, in a fresh folder with the dummy video driver; the sheet is
// read back with libpng and the texts compared with iconv's conversion of the samples. Hostile
// inputs (extreme cookie values, named pipes, huge and odd images) are made by the tests with
// libpng and libjpeg.

#include "bdf/bdf.h"
#include "demo/ContactSheet.h"
#include "demo/DemoFiles.h"
#include "demo/ImageRoad.h"
#include "tests/examples/demo/DemoTestSupport.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace Demo;
using namespace DemoTesting;

const std::string cSamples = VELMORA_DEMO_SAMPLES_DIR;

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
    for (const DemoPath& path : expandPaths({cSamples + "/images"})) {
        EXPECT_EQ(path.skipReason, "") << path.path;
        DemoFile file;
        std::string error;
        EXPECT_TRUE(loadDemoFile(path.path, pixelBudgetBytes(cDefaultPixelBudget), file, error))
            << error;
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

// The README shows examples/demo/contact-sheet.png as what the demo draws: it must be this
// demo's sheet. The animation strip may skip a frame on a busy machine, so it is left out.
TEST_F(DemoTest, ReadmePictureIsTheSheetTheDemoDraws) {
    DemoRun run = runDemo("");
    ASSERT_EQ(run.status, 0) << run.out;
    Picture drawn;
    Picture committed;
    ASSERT_TRUE(readPNG(m_folder + "/demo-out/contact-sheet.png", drawn));
    ASSERT_TRUE(readPNG(VELMORA_SOURCE_DIR "/examples/demo/contact-sheet.png", committed));
    const char* remake = "the README's picture is out of date: run scripts/demo-screenshot";
    ASSERT_EQ(committed.width, drawn.width) << remake;
    ASSERT_EQ(committed.height, drawn.height) << remake;
    SampleSheet expected = sampleSheetLayout();
    auto inStrip = [&](int x, int y) {
        for (const SheetRow& row : expected.layout.rows) {
            for (const Rect& cell : row.frames) {
                if (x >= cell.x && x < cell.x + cell.width && y >= cell.y &&
                    y < cell.y + cell.height)
                    return true;
            }
        }
        return false;
    };
    int differing = 0;
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x)
            differing += !inStrip(x, y) && memcmp(drawn.at(x, y), committed.at(x, y), 3);
    }
    EXPECT_EQ(differing, 0) << remake;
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
    std::string charsets = readWhole(m_folder + "/demo-out/charsets.txt");
    for (const auto& text : texts) {
        SCOPED_TRACE(text.name);
        std::string expected = m_folder + "/" + text.name + ".iconv";
        std::string command = std::string("iconv -f ") + text.charset + " -t UTF-8 '" + cSamples +
                              "/texts/" + text.name + "' >'" + expected + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::string oracle = readWhole(expected);
        ASSERT_FALSE(oracle.empty());
        EXPECT_EQ(readWhole(m_folder + "/demo-out/text/" + text.name), oracle);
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
    writeBytes(m_folder + "/tabbed.txt", "\t name\tvalue \t\r\nsecond line\n");
    DemoRun run = runDemo("'" + cSamples + "/texts/uk-utf-8.html' tabbed.txt");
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
    // A tab inside the first line shows escaped, as control characters do, and is measured as
    // the engine measures it, a cell wide; the blanks at the line's ends go.
    const std::string tabbed = lineStartingWith(run.out, "tabbed.txt ");
    for (const char* expected : {"simple      80.00         0  \"name\\tvalue\"\n",
                                 "right:  \"name\\tvalue\"  centre: \"name\\tvalue\""})
        EXPECT_NE(tabbed.find(expected), std::string::npos) << expected << "\n" << run.out;
    EXPECT_EQ(tabbed.find("  simple "), latin.find("  simple ")) << run.out;
}

TEST_F(DemoTest, ExitStatusBlamesOnlyWhatIsNotTheFilesFault) {
    // A PNG cut inside its header, a file of no known kind, an unreadable path.
    std::string cut = readWhole(cSamples + "/images/photo-opaque.png").substr(0, 20);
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
    EXPECT_EQ(headerAfter("at 86400 s after the transcript's start"), "lang=en-US;");
    EXPECT_NE(run.out.find("4 stored, 5 requests"), std::string::npos) << run.out;
}

// Extreme Max-Age values once made the expiry's date a null from gmtime_r; clock lines that are
// no number are refused with their line, and a NUL byte neither ends the report silently nor
// swallows the next transcript's.
TEST_F(DemoTest, CookieTranscriptsTakeExtremeValuesAndRefuseBadLines) {
    writeBytes(m_folder + "/far.cookies",
               "response https://far.example/\n"
               "Set-Cookie: huge=1; Max-Age=99999999999999999999\n"
               "Set-Cookie: top=2; Max-Age=9223372036854775807\n"
               "Set-Cookie: edge=3; Max-Age=1e308\n"
               "Set-Cookie: word=4; Max-Age=soon\n"
               "Set-Cookie: year=5; Expires=Fri, 31 Dec 9999 23:59:59 GMT\n"
               "Set-Cookie: hour=6; Max-Age=3600\n"
               "at 1800\n"
               "Set-Cookie: later=7; Max-Age=60\n"
               "request https://far.example/\n");
    struct BadLine {
        const char* name;
        std::string bytes;
        const char* problem;
    } bad[] = {
        {"a-nan.cookies", "response https://a.example/\n\nat nan\nrequest https://a.example/\n",
         "line 3: \"at\" needs a number of seconds"},
        {"b-huge.cookies", "# clock\nat 1e400\n", "line 2: \"at\" needs a number of seconds"},
        {"c-nul.cookies",
         "response https://c.example/\nSet-Cookie: a=1" + std::string(1, '\0') + "b\n",
         "line 2: holds a NUL byte"},
    };
    std::string arguments = "far.cookies";
    for (const BadLine& line : bad) {
        writeBytes(m_folder + "/" + line.name, line.bytes);
        arguments += std::string(" ") + line.name;
    }
    writeBytes(m_folder + "/d-after.cookies",
               "response https://d.example/\nSet-Cookie: after=1\nrequest https://d.example/\n");
    DemoRun run = runDemo(arguments + " d-after.cookies");
    ASSERT_EQ(run.status, 0) << run.out;

    for (const char* cookie : {"huge=1", "top=2", "edge=3"}) {
        EXPECT_NE(run.out.find(std::string(cookie) +
                               "  domain .far.example, path /, expires after 9999-12-31"),
                  std::string::npos)
            << cookie << "\n"
            << run.out;
    }
    EXPECT_NE(run.out.find("word=4  domain .far.example, path /, session"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("year=5  domain .far.example, path /, expires 9999-12-31"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("hour=6  domain .far.example, path /, expires in 3600 s"),
              std::string::npos);
    // Counted from the transcript's clock, not from its start.
    EXPECT_NE(run.out.find("at 1800 s after the transcript's start"), std::string::npos);
    EXPECT_NE(run.out.find("later=7  domain .far.example, path /, expires in 60 s"),
              std::string::npos)
        << run.out;
    std::string header = lineStartingWith(run.out, "request to https://far.example/");
    for (const char* cookie :
         {"huge=1;", "top=2;", "edge=3;", "word=4;", "year=5;", "hour=6;", "later=7;"})
        EXPECT_NE(header.find(cookie), std::string::npos) << cookie << "\n" << header;

    for (const BadLine& line : bad) {
        std::string summary = tableLine(run.out, line.name);
        EXPECT_NE(summary.find(line.problem), std::string::npos) << summary;
        EXPECT_EQ(summary.find("after the transcript's start"), std::string::npos);
    }
    EXPECT_EQ(run.out.find("-9223372036854775808"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Cookies of c-nul.cookies:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("stopped at line 2: holds a NUL byte"), std::string::npos);
    EXPECT_NE(run.out.find("Cookies of d-after.cookies:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Cookie: after=1"), std::string::npos) << run.out;
    // What comes after the transcripts is printed too.
    EXPECT_NE(run.out.find("\nFrames"), std::string::npos) << run.out;
}

// SDL turns these signals into a quit event that a batch run never reads; they must stop the
// demo at once, the way they stop any program.
TEST_F(DemoTest, InterruptAndTerminateStopTheRunAtOnce) {
    // Sixty-four photos keep the demo busy for some seconds.
    writeBytes(m_folder + "/busy.jpg", jpegBytes(2000, 2000));
    std::vector<std::string> busy(64, "busy.jpg");
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        std::system(("rm -rf '" + m_folder + "/demo-out'").c_str());
        pid_t demo = startDemo(busy);
        // The output folder comes after SDL has started, so its handlers are in place by then.
        struct stat info;
        for (int wait = 0; wait < 1000 && stat((m_folder + "/demo-out").c_str(), &info); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        auto sent = std::chrono::steady_clock::now();
        kill(demo, signal);
        int status = waitFor(demo, std::chrono::seconds(30));
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        ASSERT_TRUE(status != -1 && WIFSIGNALED(status)) << "status " << status << "\n"
                                                         << readWhole(m_folder + "/stdout.txt");
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_LT(seconds, 3);
    }
}

// A sheet write stopped by SIGTERM once left a truncated contact-sheet.png, listed in the
// manifest as the demo's. It is written under a temporary name, which the next run removes.
TEST_F(DemoTest, AnInterruptedSheetLeavesNoPartOfItUnderItsName) {
    std::string why;
    ASSERT_TRUE(interruptWhileTheSheetIsWritten(why)) << why;
    const std::string draft = m_folder + "/demo-out/.demo-part-1";
    struct stat info;
    EXPECT_NE(stat((m_folder + "/demo-out/contact-sheet.png").c_str(), &info), 0);
    std::string manifest = readWhole(m_folder + "/demo-out/.manifest");
    EXPECT_EQ(manifest.find("contact-sheet"), std::string::npos);
    EXPECT_NE(manifest.find(".demo-part-1"), std::string::npos);

    DemoRun next = runDemo("'" + cSamples + "/images/photo-opaque.png'");
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_NE(stat(draft.c_str(), &info), 0) << "the draft was left";
    Picture sheet;
    EXPECT_TRUE(readPNG(m_folder + "/demo-out/contact-sheet.png", sheet));
}

// A file the user wrote at an interrupted run's temporary name, the temporary removed first,
// went with the next run in silence when the file system gave it the temporary's inode again
// (ext4 did, three times in three): a temporary was listed by its device and inode alone. Its
// birth time now tells them apart. Where the inode is not given again, the list is made to say
// it was, as it would then.
TEST_F(DemoTest, AUsersFileAtAnInterruptedRunsTemporaryNameStays) {
    std::string why;
    ASSERT_TRUE(interruptWhileTheSheetIsWritten(why)) << why;
    const std::string draft = m_folder + "/demo-out/.demo-part-1";
    struct stat was;
    ASSERT_EQ(stat(draft.c_str(), &was), 0);
    struct stat mine = {};
    for (int attempt = 0; attempt < 20 && mine.st_ino != was.st_ino; ++attempt) {
        ASSERT_EQ(unlink(draft.c_str()), 0);
        writeBytes(draft, "mine");
        ASSERT_EQ(stat(draft.c_str(), &mine), 0);
    }
    if (mine.st_ino != was.st_ino || mine.st_dev != was.st_dev) {
        const std::string manifestPath = m_folder + "/demo-out/.manifest";
        std::string manifest = readWhole(manifestPath);
        std::string listed = std::to_string(was.st_dev) + " " + std::to_string(was.st_ino) + " ";
        size_t at = manifest.find(listed);
        ASSERT_NE(at, std::string::npos) << "the temporary is not listed";
        manifest.replace(at, listed.size(),
                         std::to_string(mine.st_dev) + " " + std::to_string(mine.st_ino) + " ");
        writeBytes(manifestPath, manifest);
    }

    DemoRun next = runDemo("'" + cSamples + "/images/photo-opaque.png'");
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_EQ(readWhole(draft), "mine");
    EXPECT_NE(next.out.find("demo-out/.demo-part-1: not the file an earlier run wrote there (put "
                            "there or changed since), so it stays as yours"),
              std::string::npos)
        << next.out;
    Picture sheet;
    EXPECT_TRUE(readPNG(m_folder + "/demo-out/contact-sheet.png", sheet));
}

// Where the file system keeps no birth time (ramfs, here in a mount namespace of the runs' own),
// an interrupted run's temporary cannot be told from a file made at its name since: it stays,
// named once as perhaps the user's, and is listed no more.
TEST_F(DemoTest, AnInterruptedRunsTemporaryWithoutABirthTimeStaysAndIsNamed) {
    writeBytes(m_folder + "/busy.jpg", jpegBytes(2000, 2000));
    ASSERT_EQ(mkdir((m_folder + "/demo-out").c_str(), 0755), 0);
    std::vector<std::string> arguments(65, "busy.jpg");
    arguments[0] = cSamples + "/images/photo-opaque.png";
    // The first run, on 64 photos, is stopped once the sheet's temporary grows.
    ASSERT_TRUE(
        runWithOutputMounted("-t ramfs ramfs",
                             "small=$1; shift; "
                             "\"$0\" \"$@\" >first.out 2>first.err & demo=$!; "
                             "tries=0; "
                             "while [ ! -s demo-out/.demo-part-1 ]; do "
                             "tries=$((tries + 1)); [ $tries -le 12000 ] || exit 101; sleep 0.01; "
                             "done; "
                             "kill -TERM $demo; wait $demo; "
                             "\"$0\" \"$small\" >second.out 2>second.err; echo $? >second.status; "
                             "ls -A demo-out >second.ls; "
                             "\"$0\" \"$small\" >third.out 2>third.err; echo $? >third.status; "
                             "ls -A demo-out >third.ls",
                             arguments))
        << "no ramfs in a mount namespace of its own (the test needs root's mount rights), or the "
           "sheet was not seen being written: "
        << readWhole(m_folder + "/first.err");
    const std::string second = readWhole(m_folder + "/second.err");
    EXPECT_EQ(readWhole(m_folder + "/second.status"), "0\n") << second;
    EXPECT_NE(second.find("demo-out/.demo-part-1: left by an interrupted run, or put there since: "
                          "without the birth time the file system does not keep, the two cannot "
                          "be told apart, so it stays as yours (remove it if it is not)"),
              std::string::npos)
        << second;
    for (const char* listing : {"/second.ls", "/third.ls"}) {
        std::string names = readWhole(m_folder + listing);
        EXPECT_NE(names.find(".demo-part-1\n"), std::string::npos) << listing << ": " << names;
        EXPECT_NE(names.find("contact-sheet.png\n"), std::string::npos) << listing << ": " << names;
    }
    EXPECT_EQ(readWhole(m_folder + "/third.status"), "0\n");
    EXPECT_EQ(readWhole(m_folder + "/third.err"), "");
}

// Only regular files and folders are read: a named pipe once blocked the demo in open forever.
// Everything else, and what a folder holds besides files, is listed with the reason.
TEST_F(DemoTest, OnlyRegularFilesAndFoldersAreRead) {
    ASSERT_EQ(mkfifo((m_folder + "/pipe.png").c_str(), 0644), 0);
    std::string folder = m_folder + "/box";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((folder + "/inner").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((m_folder + "/empty").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((folder + "/queue.txt").c_str(), 0644), 0);
    ASSERT_EQ(symlink("nowhere.png", (folder + "/gone.png").c_str()), 0);
    writeBytes(folder + "/.hidden.txt", "hidden");
    writeBytes(folder + "/note.txt", "a note");
    writeBytes(folder + "/blank.txt", "");
    writeBytes(folder + "/data.bin", "\x01\x02");

    DemoRun run = runDemo("pipe.png box empty");
    ASSERT_EQ(run.status, 0) << run.out;
    static const struct {
        const char* file;
        const char* reason;
    } skipped[] = {
        {"pipe.png", "skipped  a named pipe: only regular files and folders are read"},
        {"queue.txt", "skipped  a named pipe: only regular files and folders are read"},
        {".hidden.txt", "skipped  a dotfile: hidden files in a folder are left out"},
        {"inner", "skipped  a folder inside a folder"},
        {"gone.png", "skipped  a link to nothing: its target does not exist"},
        {"empty", "skipped  an empty folder"},
        {"data.bin", "skipped  neither an image format the engine decodes (PNG, GIF, JPEG, BMP, "
                     "ICO, XBM) nor a text kind (.txt, .text, .html, .htm, .xhtml, .xml, .svg, "
                     ".css) nor a cookie transcript (.cookies)"},
    };
    for (const auto& entry : skipped) {
        std::string line = tableLine(run.out, entry.file);
        EXPECT_NE(line.find(entry.reason), std::string::npos) << line << "\n" << run.out;
    }
    EXPECT_NE(tableLine(run.out, "note.txt").find("text "), std::string::npos) << run.out;
    EXPECT_NE(tableLine(run.out, "blank.txt").find("skipped  an empty file"), std::string::npos)
        << run.out;

    // --help names the same text kinds the demo takes.
    DemoRun help = runDemo("--help");
    EXPECT_NE(help.out.find(".txt, .text, .html, .htm, .xhtml, .xml, .svg, .css"),
              std::string::npos)
        << help.out;
    for (const char* promise : {"dotfiles", "links to nothing", "named pipes", "empty"})
        EXPECT_NE(help.out.find(promise), std::string::npos) << promise;

    // A link to nothing given by name is a file that cannot be read.
    DemoRun dangling = runDemo("box/gone.png");
    EXPECT_EQ(dangling.status, 1) << dangling.out;
    EXPECT_NE(dangling.out.find("a link to nothing"), std::string::npos) << dangling.out;
}

// Without a display --window once waited forever: on the dummy driver for an event, and with
// no DISPLAY on a text-art driver for a key from a terminal nobody reads.
TEST_F(DemoTest, WindowWithoutADisplaySaysSoAndWritesTheSheet) {
    for (const char* environment :
         {"SDL_VIDEODRIVER=dummy", "env -u DISPLAY -u SDL_VIDEODRIVER", "DISPLAY=:99999"}) {
        SCOPED_TRACE(environment);
        DemoRun run = runDemo("--window", environment);
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find("--window: no display"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Contact sheet: demo-out/contact-sheet.png"), std::string::npos);
        EXPECT_EQ(run.out.find("\033["), std::string::npos) << "escapes in the output";
        Picture sheet;
        EXPECT_TRUE(readPNG(m_folder + "/demo-out/contact-sheet.png", sheet));
    }
}

// libpng's writer.
bool writePNG(const std::string& path, int width, int height) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i / 3 % 251);
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
}

// A PNG signature and a well-formed header chunk saying width x height, and nothing more.
std::string pngHeaderDeclaring(uint32_t width, uint32_t height) {
    std::string chunk =
        "IHDR" + bigEndian32(width) + bigEndian32(height) + std::string("\x08\x02\x00\x00\x00", 5);
    return "\x89PNG\r\n\x1A\n" + bigEndian32(13) + chunk + bigEndian32(crc32Of(chunk));
}

// Images the demo cannot show say why, in words a user can act on.
TEST_F(DemoTest, RefusedImagesSayWhy) {
    writeBytes(m_folder + "/huge-header.png", pngHeaderDeclaring(60000, 60000));
    writeBytes(m_folder + "/cmyk.jpg", jpegBytes(16, 16, true));
    ASSERT_TRUE(writePNG(m_folder + "/wide.png", 20000, 1));
    writeBytes(m_folder + "/big-header.jpg", jpegDeclaring(16000, 16000));
    writeBytes(m_folder + "/cut.png", pngHeaderDeclaring(64, 64).substr(0, 20));
    // The X bitmap decoder refuses these sizes before it gives one.
    writeBytes(m_folder + "/huge.xbm", "/* large */\n#define huge_width 30000\n"
                                       "#define huge_height 0x7530\nstatic char huge_bits[] = {");
    writeBytes(m_folder + "/tall.xbm",
               "#define tall_width 1\n#define tall_height 70000\nstatic char tall_bits[] = {");

    DemoRun run =
        runDemo("huge-header.png cmyk.jpg wide.png big-header.jpg cut.png huge.xbm tall.xbm");
    EXPECT_EQ(run.status, 0) << run.out;
    static const struct {
        const char* file;
        const char* reason;
    } refused[] = {
        {"huge-header.png",
         "declares 60000x60000: larger than the decoders' limit (536,870,911 pixels)"},
        {"cmyk.jpg", "CMYK JPEG: not supported"},
        {"wide.png", "rows wider than an SDL 1.2 surface can hold (16,383)"},
        {"big-header.jpg", "refused: larger than the demo's decoded-pixel budget (100,000,000 "
                           "pixels, --max-pixels)"},
        {"cut.png", "no size: the file is damaged or cut short"},
        {"huge.xbm", "declares 30000x30000: larger than the decoders' limit (536,870,911 pixels)"},
        {"tall.xbm",
         "declares 1x70000: larger than the XBM decoder's limit (65,535 pixels a side)"},
    };
    for (const auto& image : refused) {
        std::string line = tableLine(run.out, image.file);
        EXPECT_NE(line.find(image.reason), std::string::npos) << line << "\n" << run.out;
    }
    EXPECT_NE(tableLine(run.out, "big-header.jpg").find("16000x16000"), std::string::npos);

    // The budget is the user's to set.
    writeBytes(m_folder + "/small.jpg", jpegBytes(200, 100));
    DemoRun tight = runDemo("--max-pixels 10000 small.jpg");
    EXPECT_EQ(tight.status, 0) << tight.out;
    EXPECT_NE(tableLine(tight.out, "small.jpg").find("(10,000 pixels, --max-pixels)"),
              std::string::npos)
        << tight.out;
    // Its 20,000 pixels and the file's bytes held while it decodes fit in 30,000 pixels' bytes.
    EXPECT_NE(tableLine(runDemo("--max-pixels=30000 small.jpg").out, "small.jpg")
                  .find("200x100       1 "),
              std::string::npos);
    EXPECT_EQ(runDemo("--max-pixels lots small.jpg").status, 2);
    EXPECT_EQ(runDemo("--max-pixels 0 small.jpg").status, 2);
}

// Each image is drawn and freed before the next: eight large photos need no more memory at
// their peak than one does.
TEST_F(DemoTest, PeakMemoryDoesNotGrowWithTheFilesGiven) {
    const int side = 4000;
    const long frameKilobytes = static_cast<long>(side) * side * 4 / 1024;
    writeBytes(m_folder + "/large.jpg", jpegBytes(side, side));
    DemoRun one = runMeasured({"large.jpg"});
    ASSERT_EQ(one.status, 0) << one.out;
    EXPECT_NE(tableLine(one.out, "large.jpg").find("4000x4000"), std::string::npos) << one.out;
    ASSERT_GT(one.peakKilobytes, frameKilobytes);

    std::vector<std::string> eight(8, "large.jpg");
    DemoRun many = runMeasured(eight);
    ASSERT_EQ(many.status, 0) << many.out;
    EXPECT_LT(many.peakKilobytes, one.peakKilobytes + frameKilobytes)
        << "one: " << one.peakKilobytes << " KB, eight: " << many.peakKilobytes << " KB";
}

// The small things a user runs into.
TEST_F(DemoTest, OutputNamesItsFilesTruly) {
    // An output folder that is a file is named as such.
    writeBytes(m_folder + "/demo-out", "not a folder");
    DemoRun blocked = runDemo("");
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.out.find("demo-out: exists and is not a folder"), std::string::npos)
        << blocked.out;
    unlink((m_folder + "/demo-out").c_str());

    // A link to nothing was "No such file or directory".
    ASSERT_EQ(symlink("gone/out", (m_folder + "/demo-out").c_str()), 0);
    DemoRun dangling = runDemo("");
    EXPECT_EQ(dangling.status, 1);
    EXPECT_NE(dangling.out.find(
                  "demo-out: a link to nothing: it points to gone/out, which does not exist"),
              std::string::npos)
        << dangling.out;
    unlink((m_folder + "/demo-out").c_str());

    // A folder at the sheet's name is not the demo's: the sheet goes beside it, and the closing
    // line names where.
    ASSERT_EQ(mkdir((m_folder + "/demo-out").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((m_folder + "/demo-out/contact-sheet.png").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((m_folder + "/demo-out/text").c_str(), 0755), 0);
    writeBytes(m_folder + "/demo-out/text/old.txt", "not the demo's");
    DemoRun beside = runDemo("'" + cSamples + "/images/photo-opaque.png'");
    EXPECT_EQ(beside.status, 0) << beside.out;
    EXPECT_NE(beside.out.find("Contact sheet: demo-out/contact-sheet-2.png ("), std::string::npos)
        << beside.out;
    // A file the demo did not write stays.
    EXPECT_EQ(readWhole(m_folder + "/demo-out/text/old.txt"), "not the demo's");
    // Without a text there is no charsets.txt: an empty one was written and named.
    EXPECT_NE(beside.out.find("Texts as UTF-8: none written, so no charsets.txt\n"),
              std::string::npos)
        << beside.out;
    struct stat info;
    EXPECT_NE(stat((m_folder + "/demo-out/charsets.txt").c_str(), &info), 0);
    ASSERT_EQ(rmdir((m_folder + "/demo-out/contact-sheet.png").c_str()), 0);

    // Texts of one name from two folders, and names in other scripts, can be told apart and
    // keep the table's columns.
    for (const char* folder : {"/one", "/two"}) {
        ASSERT_EQ(mkdir((m_folder + folder).c_str(), 0755), 0);
        writeBytes(m_folder + folder + "/readme.txt", folder);
    }
    writeBytes(m_folder + "/\xE6\x97\xA5\xE6\x9C\xAC.txt", "wide");
    writeBytes(m_folder + "/cafe\xCC\x81.txt", "combining");
    writeBytes(m_folder + "/tab\tname.txt", "control");
    DemoRun run = runDemo("one two \xE6\x97\xA5\xE6\x9C\xAC.txt cafe\xCC\x81.txt 'tab\tname.txt'");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(tableLine(run.out, "one/readme.txt").find("text "), std::string::npos) << run.out;
    EXPECT_NE(tableLine(run.out, "two/readme.txt").find("written as text/readme-2.txt"),
              std::string::npos)
        << run.out;
    std::string charsets = readWhole(m_folder + "/demo-out/charsets.txt");
    size_t second = charsets.find("readme-2.txt: ");
    ASSERT_NE(second, std::string::npos) << charsets;
    EXPECT_EQ(charsets.substr(charsets.find(", from ", second), 22), ", from two/readme.txt\n")
        << charsets;
    EXPECT_EQ(readWhole(m_folder + "/demo-out/text/readme-2.txt"), "/two");
    // The kind column starts at the same terminal column on every line: the wide characters
    // take two, the combining accent none, and the tab shows escaped.
    std::vector<std::pair<std::string, size_t>> lines = {{"one/readme.txt", 14},
                                                         {"\xE6\x97\xA5\xE6\x9C\xAC.txt", 8},
                                                         {"cafe\xCC\x81.txt", 8},
                                                         {"tab\\tname.txt", 13}};
    size_t column = std::string::npos;
    for (const auto& [name, width] : lines) {
        std::string line = tableLine(run.out, name);
        size_t kind = line.find("  text ");
        ASSERT_NE(kind, std::string::npos) << line;
        size_t at = width + (kind - name.size());
        if (column == std::string::npos)
            column = at;
        EXPECT_EQ(at, column) << line;
    }
}

} // namespace
