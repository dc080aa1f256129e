// The demo's output folder: a run removes what the one before it wrote and nothing else, and
// an input that lies inside the folder is refused before anything is read or removed.

#include "demo/DemoOutput.h"

#include "tests/examples/demo/DemoRunner.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace DemoOutputTests {

using DemoRunning::readWhole;
using DemoRunning::RunResult;
using DemoRunning::tableLine;

class OutputFolderTest : public DemoRunning::ScratchFolderTest {
protected:
    bool exists(const std::string& name) const {
        struct stat info;
        return !lstat(at(name).c_str(), &info);
    }
    // A run of the folder's writer as the demo makes it: earlier output removed, texts written.
    std::vector<std::string> writeRun(const std::vector<std::string>& texts) {
        Demo::OutputFolder output;
        std::string error;
        EXPECT_TRUE(output.open(at("out"), error)) << error;
        EXPECT_TRUE(output.removeEarlierOutput({}, error)) << error;
        std::vector<std::string> names;
        for (const std::string& text : texts) {
            std::string written;
            EXPECT_TRUE(output.writeText(text, "bytes of " + text, written, error)) << error;
            names.push_back(written);
        }
        EXPECT_TRUE(output.writeFile("charsets.txt", "list", error)) << error;
        return names;
    }
};

// Each run once removed every regular file in text/, a user's too.
TEST_F(OutputFolderTest, OnlyWhatTheLastRunWroteIsRemoved) {
    ASSERT_EQ(mkdir(at("out").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(at("out/text").c_str(), 0755), 0);
    put("out/text/mine.txt", "the user's");
    put("out/text/page.html", "the user's page");
    put("out/keep.png", "the user's picture");
    put("target.txt", "outside");
    ASSERT_EQ(symlink("../../target.txt", at("out/text/link.txt").c_str()), 0);

    // A name a user's file holds is left to it: the text is written beside it.
    EXPECT_EQ(writeRun({"page.html", "notes.txt", "notes.txt", "link.txt"}),
              (std::vector<std::string>{"page-2.html", "notes.txt", "notes-2.txt", "link-2.txt"}));
    EXPECT_EQ(readWhole(at("out/text/page.html")), "the user's page");
    EXPECT_EQ(readWhole(at("out/text/notes-2.txt")), "bytes of notes.txt");
    EXPECT_EQ(readWhole(at("target.txt")), "outside");

    // The next run takes the names it wrote back, and leaves what it did not write.
    EXPECT_EQ(writeRun({"other.txt"}), std::vector<std::string>{"other.txt"});
    for (const char* gone : {"out/text/page-2.html", "out/text/notes.txt", "out/text/notes-2.txt"})
        EXPECT_FALSE(exists(gone)) << gone;
    EXPECT_EQ(readWhole(at("out/text/mine.txt")), "the user's");
    EXPECT_EQ(readWhole(at("out/text/page.html")), "the user's page");
    EXPECT_EQ(readWhole(at("out/keep.png")), "the user's picture");
    EXPECT_TRUE(exists("out/text/link.txt"));
    EXPECT_EQ(readWhole(at("out/charsets.txt")), "list");

    // A manifest that names anything but the demo's own files removes nothing of it.
    std::string entries[] = {"../target.txt", "text/../../target.txt", "text/", "keep.png/", "/tmp",
                             "text/sub/x"};
    std::string manifest;
    for (const std::string& entry : entries)
        manifest += entry + std::string(1, '\0');
    put("out/.manifest", manifest);
    writeRun({});
    EXPECT_EQ(readWhole(at("target.txt")), "outside");
    EXPECT_EQ(readWhole(at("out/keep.png")), "the user's picture");
}

// The demo's own names hold a link or a folder of someone else's: nothing is written through
// them, and the run says why.
TEST_F(OutputFolderTest, LinksInTheDemosOwnPlacesAreNotWrittenThrough) {
    ASSERT_EQ(mkdir(at("out").c_str(), 0755), 0);
    put("target.txt", "outside");
    ASSERT_EQ(symlink("../target.txt", at("out/charsets.txt").c_str()), 0);
    ASSERT_EQ(mkdir(at("out/contact-sheet.png").c_str(), 0755), 0);
    Demo::OutputFolder output;
    std::string error;
    ASSERT_TRUE(output.open(at("out"), error)) << error;
    ASSERT_TRUE(output.removeEarlierOutput({}, error)) << error;
    EXPECT_FALSE(output.writeFile("charsets.txt", "list", error));
    EXPECT_NE(error.find("charsets.txt: not a regular file"), std::string::npos) << error;
    EXPECT_EQ(output.claim("contact-sheet.png", error), "");
    EXPECT_EQ(readWhole(at("target.txt")), "outside");

    Demo::OutputFolder linked;
    ASSERT_EQ(unlink(at("out/.manifest").c_str()), 0);
    ASSERT_EQ(symlink("../target.txt", at("out/.manifest").c_str()), 0);
    ASSERT_TRUE(linked.open(at("out"), error)) << error;
    EXPECT_FALSE(linked.removeEarlierOutput({}, error));
    EXPECT_NE(error.find(".manifest: "), std::string::npos) << error;
    EXPECT_EQ(readWhole(at("target.txt")), "outside");
}

// `demo; demo demo-out/text/uk-utf-8.html` once removed its own input first and failed with
// "No such file or directory"; a user's file in demo-out/text/ was lost with it.
TEST_F(OutputFolderTest, TheDemoKeepsUserFilesAndRefusesInputsFromItsOutput) {
    const std::string text = VELMORA_DEMO_SAMPLES_DIR "/texts/uk-utf-8.html";
    RunResult first = run({text});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    put("demo-out/text/mine.txt", "kept");
    ASSERT_EQ(symlink("demo-out/text/uk-utf-8.html", at("outside-link.html").c_str()), 0);

    RunResult inside =
        run({"demo-out/text/uk-utf-8.html", "outside-link.html", "demo-out/text/mine.txt"});
    EXPECT_EQ(inside.status, 1) << inside.out << inside.err;
    const char* reason =
        "skipped  inside the demo's output folder demo-out/, which each run rewrites";
    for (const char* name : {"uk-utf-8.html", "outside-link.html", "mine.txt"})
        EXPECT_NE(tableLine(inside.out, name).find(reason), std::string::npos) << inside.out;
    EXPECT_NE(inside.err.find("demo-out/text/mine.txt: inside the demo's output folder"),
              std::string::npos)
        << inside.err;
    // A refused input is kept, the demo's own output too; the user's file is as it was.
    EXPECT_EQ(readWhole(at("demo-out/text/uk-utf-8.html")), readWhole(text));
    EXPECT_EQ(readWhole(at("demo-out/text/mine.txt")), "kept");

    // Not refused, the demo's output goes with the next run; the user's file never does.
    RunResult later = run({"demo-out/text/mine.txt"});
    EXPECT_EQ(later.status, 1) << later.out << later.err;
    EXPECT_FALSE(exists("demo-out/text/uk-utf-8.html"));
    EXPECT_EQ(readWhole(at("demo-out/text/mine.txt")), "kept");

    // The output folder as a whole is refused, and what else is given goes through.
    RunResult whole = run({"demo-out", text});
    EXPECT_EQ(whole.status, 1) << whole.out << whole.err;
    EXPECT_NE(tableLine(whole.out, "demo-out").find(reason), std::string::npos) << whole.out;
    EXPECT_NE(tableLine(whole.out, "uk-utf-8.html").find("text "), std::string::npos) << whole.out;
    EXPECT_EQ(readWhole(at("demo-out/text/uk-utf-8.html")), readWhole(text));
    EXPECT_EQ(readWhole(at("demo-out/text/mine.txt")), "kept");
}

} // namespace DemoOutputTests
