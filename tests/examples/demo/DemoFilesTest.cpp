// How the demo sorts the files it is given: kind and size before reading, links that lead
// nowhere, folders it cannot list, empty files, X bitmaps that open with a comment.

#include "demo/DemoFiles.h"
#include "demo/VisibleText.h"

#include "tests/examples/demo/DemoRunner.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace DemoFilesTests {

using DemoRunning::RunOptions;
using DemoRunning::RunResult;
using DemoRunning::tableLine;

class DemoFilesRun : public DemoRunning::ScratchFolderTest {};

TEST(DemoFiles, XbmDefineIsFoundPastCommentsAndBlanks) {
    static const struct {
        std::string bytes;
        size_t offset;
    } cases[] = {
        {"#define w 1\n", 0},
        {"/* made by hand */\n#define w 1\n", 19},
        {"// one\n// two\n\n#define w 1\n", 15},
        {" \t\r\n/**/#define w 1\n", 8},
        {"/* not closed #define w 1\n", std::string::npos},
        {"// no line end", std::string::npos},
        {"/* a */ static char bits[] = {0};\n", std::string::npos},
        {"#define", std::string::npos},
        {"#include <x.h>\n#define w 1\n", std::string::npos},
        {"", std::string::npos},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Demo::xbmDefineOffset(c.bytes.data(), c.bytes.size()), c.offset) << c.bytes;
}

// Bytes with a weak signature are no evidence against a text's name; a strong one is. Sizes are
// of files longer than the bytes, so that offsets into the file can lie past the bytes shown.
TEST(DemoFiles, StrongSignaturesAreThoseNoTextStartsWithByChance) {
    using namespace std::string_literals;
    using Tessaron::ImageFormat;
    // A BMP file header and the size field of the info header after it: "BM", the file's size,
    // 4 reserved bytes, where the pixels start, the info header's size.
    auto bmp = [](const std::string& pixelsAt, const std::string& headerSize) {
        return "BM\x46\0\0\0\0\0\0\0"s + pixelsAt + headerSize;
    };
    // An icon directory of one entry (reserved, type, count), then the entry: its image's byte
    // count at 8 and its offset at 12.
    auto icon = [](const std::string& offset) {
        return "\0\0\1\0\1\0"s + "\x10\x10\0\0\1\0\x20\0\x68\x04\0\0"s + offset;
    };
    const struct {
        ImageFormat format;
        std::string bytes;
        bool strong;
    } cases[] = {
        {ImageFormat::PNG, "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR"s, true},
        {ImageFormat::PNG, "\x89PNG and then text", false},
        {ImageFormat::GIF, "GIF87a\x10\0\x10\0"s, true},
        {ImageFormat::GIF, "GIF89a\x10\0\x10\0"s, true},
        {ImageFormat::GIF, "GIF8 is how a GIF starts", false},
        {ImageFormat::JPEG, "\xFF\xD8\xFF\xE0", true},
        {ImageFormat::BMP, bmp("\x36\0\0\0"s, "\x28\0\0\0"s), true},
        {ImageFormat::BMP, bmp("\x1A\0\0\0"s, "\x0C\0\0\0"s), true},
        // The pixels inside the header, at the file's end; a header of a size no BMP has.
        {ImageFormat::BMP, bmp("\x20\0\0\0"s, "\x28\0\0\0"s), false},
        {ImageFormat::BMP, bmp("\0\x10\0\0"s, "\x28\0\0\0"s), false},
        {ImageFormat::BMP, bmp("\x36\0\0\0"s, "\x29\0\0\0"s), false},
        {ImageFormat::BMP, "BMW and Audi are car makers.", false},
        {ImageFormat::ICO, icon("\x16\0\0\0"s), true},
        // The image inside the directory, at the file's end; no entries; a directory longer than
        // the bytes.
        {ImageFormat::ICO, icon("\x10\0\0\0"s), false},
        {ImageFormat::ICO, icon("\0\x10\0\0"s), false},
        {ImageFormat::ICO, "\0\0\1\0\0\0"s, false},
        {ImageFormat::ICO, "\0\0\1\0 and a text"s, false},
        {ImageFormat::XBM, "#define logo_width 0x10\n#define logo_height 010\nstatic", true},
        {ImageFormat::XBM, "/* hand made */\n#define a_width 1\n#define a_height 1\n", true},
        {ImageFormat::XBM, "#define MAX 10\n#define MIN 1\n", false},
        {ImageFormat::XBM, "#define a_width 16\nint height = 16;\n", false},
        {ImageFormat::XBM, "#define a_height 1\n#define a_width 1\n", false},
        {ImageFormat::XBM, "#define a_width -1\n#define a_height 1\n", false},
        {ImageFormat::XBM, "#define _width 1\n#define _height 1\n", false},
        {ImageFormat::XBM, "#define a_width 1\n#define a_height 1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Demo::hasStrongImageSignature(c.format, c.bytes.data(), c.bytes.size(), 4096),
                  c.strong)
            << Demo::visibleText(c.bytes);
    }
}

// A text named as one was taken for a damaged image when it started like one ("BMW ..." read as
// a BMP declaring 1830842977x1919249249). A file named as a text is now an image only by a strong
// signature, which every sample image has; a file not named as a text keeps the first bytes' say.
TEST_F(DemoFilesRun, ATextNamedAsOneIsAnImageOnlyByAStrongSignature) {
    using namespace std::string_literals;
    static const struct {
        const char* name;
        std::string bytes;
    } texts[] = {
        {"cars.txt", "BMW and Audi are car makers.\n"},
        {"limits.txt", "#define MAX 10\n#define MIN 1\n"},
        {"gif.html", "GIF8 is how a GIF starts\n"},
        {"icon.text", "\0\0\1\0 is an icon's first four bytes\n"s},
        {"size.xml", "#define logo_width 16\nwithout a height\n"},
    };
    std::vector<std::string> names;
    for (const auto& text : texts) {
        put(text.name, text.bytes);
        names.push_back(text.name);
    }
    static const struct {
        const char* sample;
        const char* format;
    } images[] = {{"animation.gif", "GIF"},          {"photo-16-32-48.ico", "ICO"},
                  {"photo-opaque.png", "PNG"},       {"photo-palette.bmp", "BMP"},
                  {"photo-progressive.jpg", "JPEG"}, {"xlogo64.xbm", "XBM"}};
    for (const auto& image : images) {
        std::string name = std::string(image.sample) + ".txt";
        put(name, DemoRunning::readWhole(std::string(VELMORA_DEMO_SAMPLES_DIR "/images/") +
                                         image.sample));
        names.push_back(name);
    }
    put("cars.bmp", "BMW and Audi are car makers.\n");
    names.push_back("cars.bmp");

    RunResult result = run(names);
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    for (const auto& text : texts)
        EXPECT_NE(tableLine(result.out, text.name).find(" text "), std::string::npos) << result.out;
    for (const auto& image : images) {
        std::string line = tableLine(result.out, std::string(image.sample) + ".txt");
        EXPECT_NE(line.find(std::string(" image    ") + image.format + " "), std::string::npos)
            << line;
        EXPECT_EQ(line.find("damaged"), std::string::npos) << line;
    }
    EXPECT_NE(tableLine(result.out, "cars.bmp").find("image    BMP"), std::string::npos)
        << result.out;
}

// A 1 GB file once was read whole before its kind was known (1.06 GB at its peak, 17 s); texts
// and transcripts of any size were read and decoded whole, and so was an image whose bytes alone
// pass the budget (2.1 GB at its peak, to be refused). Now none is read: the runs with and
// without the large files peak alike.
TEST_F(DemoFilesRun, KindAndSizeAreKnownBeforeAnythingIsRead) {
    put("small.bin", "\x01\x02 of no kind");
    RunResult small = run({"small.bin"});
    ASSERT_EQ(small.status, 0) << small.out << small.err;

    const long gigabyte = 1L << 30;
    for (const char* name : {"movie.mp4", "long.txt", "long.cookies", "large.png"}) {
        put(name, std::string(name) == "large.png" ? "\x89PNG\r\n\x1A\n" : "");
        ASSERT_EQ(truncate(at(name).c_str(), gigabyte), 0) << name;
    }
    put("notes.txt", std::string((16 << 20) + 1, 'a'));
    RunResult large = run({"movie.mp4", "long.txt", "long.cookies", "notes.txt", "large.png"});
    ASSERT_EQ(large.status, 0) << large.out << large.err;
    EXPECT_NE(tableLine(large.out, "movie.mp4").find("skipped  neither an image format"),
              std::string::npos)
        << large.out;
    EXPECT_NE(tableLine(large.out, "long.txt")
                  .find("refused: 1,073,741,824 bytes, more than the 16 MiB the demo reads of "
                        "texts"),
              std::string::npos)
        << large.out;
    EXPECT_NE(tableLine(large.out, "notes.txt").find("refused: 16,777,217 bytes"),
              std::string::npos)
        << large.out;
    EXPECT_NE(tableLine(large.out, "long.cookies")
                  .find("more than the 1 MiB the demo reads of cookie transcripts"),
              std::string::npos)
        << large.out;
    EXPECT_NE(tableLine(large.out, "large.png")
                  .find("refused: 1,073,741,824 bytes, held twice while it decodes, more than the "
                        "decoded-pixel budget allows (400 MB"),
              std::string::npos)
        << large.out;
    EXPECT_LT(large.peakKilobytes, small.peakKilobytes + 32 * 1024)
        << "small: " << small.peakKilobytes << " KB, large: " << large.peakKilobytes << " KB";
}

// Empty texts and transcripts were decoded as if they held something.
TEST_F(DemoFilesRun, EmptyFilesAreSkippedWhateverTheirName) {
    std::vector<std::string> names = {"blank.txt", "blank.html", "blank.cookies", "blank.png"};
    for (const std::string& name : names)
        put(name, "");
    RunResult result = run(names);
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    for (const std::string& name : names)
        EXPECT_NE(tableLine(result.out, name).find("skipped  an empty file"), std::string::npos)
            << result.out;
}

// A link in a loop failed the whole run where a link to nothing was only skipped: both are now
// skipped with the reason in a folder, and both fail the run when named on the command line.
TEST_F(DemoFilesRun, LinksInALoopAndToNothingAreTreatedAlike) {
    ASSERT_EQ(mkdir(at("box").c_str(), 0755), 0);
    ASSERT_EQ(symlink("round.png", at("box/about.png").c_str()), 0);
    ASSERT_EQ(symlink("about.png", at("box/round.png").c_str()), 0);
    ASSERT_EQ(symlink("nowhere.png", at("box/gone.png").c_str()), 0);
    put("box/kept.txt", "a text beside them");

    RunResult folder = run({"box"});
    EXPECT_EQ(folder.status, 0) << folder.out << folder.err;
    for (const char* name : {"about.png", "round.png"})
        EXPECT_NE(tableLine(folder.out, name)
                      .find("skipped  a link in a loop: following it never reaches a file"),
                  std::string::npos)
            << folder.out;
    EXPECT_NE(tableLine(folder.out, "gone.png")
                  .find("skipped  a link to nothing: its target does not exist"),
              std::string::npos)
        << folder.out;
    EXPECT_NE(tableLine(folder.out, "kept.txt").find("text "), std::string::npos) << folder.out;

    for (const char* name : {"box/about.png", "box/gone.png"}) {
        RunResult named = run({name, "box/kept.txt"});
        EXPECT_EQ(named.status, 1) << named.out << named.err;
        EXPECT_NE(named.err.find(std::string(name) + ": a link "), std::string::npos) << named.err;
        EXPECT_NE(tableLine(named.out, "kept.txt").find("text "), std::string::npos) << named.out;
    }
}

// A folder that could not be listed was skipped with no reason and the run counted as whole.
TEST_F(DemoFilesRun, AFolderThatCannotBeListedSaysWhyAndFailsTheRun) {
    ASSERT_EQ(mkdir(at("locked").c_str(), 0), 0);
    put("open.txt", "readable");
    RunOptions options;
    options.withoutRoot = true;
    RunResult result = run({"locked", "open.txt"}, options);
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_NE(
        tableLine(result.out, "locked").find("skipped  cannot list the folder: Permission denied"),
        std::string::npos)
        << result.out;
    EXPECT_NE(result.err.find("locked: cannot list the folder: Permission denied"),
              std::string::npos)
        << result.err;
    EXPECT_NE(tableLine(result.out, "open.txt").find("text "), std::string::npos) << result.out;
}

// A real X bitmap may open with a comment; the engine's sniffer wants "#define" first, so the
// demo hands its decoder the file from there. The sample bitmap decodes to the same size either
// way.
TEST_F(DemoFilesRun, AnXBitmapThatOpensWithACommentIsAnImage) {
    std::string bitmap = DemoRunning::readWhole(VELMORA_DEMO_SAMPLES_DIR "/images/xlogo64.xbm");
    ASSERT_FALSE(bitmap.empty());
    put("commented.xbm", "/* Drawn by hand.\n * Second line. */\n\n// and one more\n" + bitmap);
    put("notabitmap.xbm", "/* only a comment */\nstatic char bits[] = {0};\n");
    RunResult result = run({"commented.xbm", "notabitmap.xbm"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(tableLine(result.out, "commented.xbm").find("image    XBM"), std::string::npos)
        << result.out;
    EXPECT_NE(tableLine(result.out, "commented.xbm").find("64x64       1 "), std::string::npos)
        << result.out;
    EXPECT_NE(tableLine(result.out, "notabitmap.xbm").find("skipped  neither an image format"),
              std::string::npos)
        << result.out;
}

} // namespace DemoFilesTests
