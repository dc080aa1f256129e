// The demo's output folder: a run removes what the one before it wrote and nothing else, and
// an input that lies inside the folder is refused before anything is read or removed.

#include "demo/DemoOutput.h"

#include "tests/examples/demo/DemoRunner.h"

#include <cstring>
#include <dirent.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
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
    // The names in a folder (in the scratch folder, or absolute), dotfiles too, sorted.
    std::set<std::string> listing(const std::string& folder) const {
        std::set<std::string> names;
        DIR* listed = opendir(folder.starts_with("/") ? folder.c_str() : at(folder).c_str());
        EXPECT_TRUE(listed) << folder;
        while (const dirent* entry = listed ? readdir(listed) : nullptr) {
            if (strcmp(entry->d_name, ".") && strcmp(entry->d_name, ".."))
                names.insert(entry->d_name);
        }
        if (listed)
            closedir(listed);
        return names;
    }
    // The folder opened, and what the last run wrote removed, as a run of the demo starts.
    void startRun(Demo::OutputFolder& output) {
        std::string error;
        std::vector<std::string> notRemoved;
        ASSERT_TRUE(output.open(at("out"), error)) << error;
        ASSERT_TRUE(output.removeEarlierOutput({}, notRemoved, error)) << error;
        EXPECT_EQ(notRemoved, std::vector<std::string>{});
    }
    // A run of the folder's writer as the demo makes it: earlier output removed, texts written.
    std::vector<std::string> writeRun(const std::vector<std::string>& texts) {
        Demo::OutputFolder output;
        startRun(output);
        std::string error;
        std::vector<std::string> names;
        for (const std::string& text : texts) {
            std::string written;
            EXPECT_TRUE(output.writeText(text, "bytes of " + text, written, error)) << error;
            names.push_back(written);
        }
        std::string written;
        EXPECT_TRUE(output.writeFile("charsets.txt", "list", written, error)) << error;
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
    std::string entries[] = {"velmora-demo output list 1",
                             "../target.txt",
                             "text/../../target.txt",
                             "text/",
                             "keep.png/",
                             "/tmp",
                             "text/sub/x"};
    std::string manifest;
    for (const std::string& entry : entries)
        manifest += entry + std::string(1, '\0');
    put("out/.manifest", manifest);
    writeRun({});
    EXPECT_EQ(readWhole(at("target.txt")), "outside");
    EXPECT_EQ(readWhole(at("out/keep.png")), "the user's picture");
}

// The demo's own names hold a link, a folder or a file of someone else's: nothing is written
// over them or through them; the demo's files go beside them, and a manifest that is not the
// demo's stops the run before anything is removed or written.
TEST_F(OutputFolderTest, WhatHoldsTheDemosOwnNamesIsNotWrittenOverOrThrough) {
    ASSERT_EQ(mkdir(at("out").c_str(), 0755), 0);
    put("target.txt", "outside");
    ASSERT_EQ(symlink("../target.txt", at("out/charsets.txt").c_str()), 0);
    ASSERT_EQ(mkdir(at("out/contact-sheet.png").c_str(), 0755), 0);
    Demo::OutputFolder output;
    startRun(output);
    std::string error;
    std::string written;
    EXPECT_TRUE(output.writeFile("charsets.txt", "list", written, error)) << error;
    EXPECT_EQ(written, "charsets-2.txt");
    Demo::OutputFolder::Draft sheet;
    ASSERT_TRUE(output.startDraft(false, "contact-sheet.png", sheet, error)) << error;
    ASSERT_EQ(close(sheet.fd), 0);
    EXPECT_TRUE(output.place(sheet, "contact-sheet.png", written, error)) << error;
    EXPECT_EQ(written, "contact-sheet-2.png");
    EXPECT_EQ(readWhole(at("target.txt")), "outside");
    EXPECT_EQ(readWhole(at("out/charsets-2.txt")), "list");

    struct {
        const char* what;
        std::string reason;
        bool link;
    } manifests[] = {
        {"a link", ".manifest: not a regular file, so not the demo's to write over", true},
        {"a user's file", ".manifest: not a list the demo wrote, so not the demo's to write over",
         false},
    };
    for (const auto& manifest : manifests) {
        SCOPED_TRACE(manifest.what);
        ASSERT_EQ(unlink(at("out/.manifest").c_str()), 0);
        if (manifest.link)
            ASSERT_EQ(symlink("../target.txt", at("out/.manifest").c_str()), 0);
        else
            put("out/.manifest", "charsets-2.txt\n");
        Demo::OutputFolder stopped;
        std::vector<std::string> notRemoved;
        ASSERT_TRUE(stopped.open(at("out"), error)) << error;
        EXPECT_FALSE(stopped.removeEarlierOutput({}, notRemoved, error));
        EXPECT_NE(error.find(manifest.reason), std::string::npos) << error;
        EXPECT_EQ(readWhole(at("target.txt")), "outside");
        EXPECT_EQ(readWhole(at("out/charsets-2.txt")), "list");
    }
}

// A text whose name had no room for its "-2" failed, and its draft was left behind.
TEST_F(OutputFolderTest, ANameWithNoRoomForItsSuffixIsNotWrittenAndSaysWhy) {
    std::string name = std::string(249, 'a') + ".html";
    writeRun({name});
    Demo::OutputFolder output;
    startRun(output);
    std::string error;
    std::string written;
    ASSERT_TRUE(output.writeText(name, "first", written, error)) << error;
    EXPECT_FALSE(output.writeText(name, "second", written, error));
    EXPECT_TRUE(error.ends_with("a-2.html: File name too long")) << error;
    EXPECT_FALSE(exists("out/text/.demo-part-1"));
    EXPECT_EQ(readWhole(at("out/text/" + name)), "first");
}

// A linked text/ once had the earlier run's texts removed and new ones written through it.
TEST_F(OutputFolderTest, ALinkedTextFolderIsNeitherEmptiedNorWrittenThrough) {
    writeRun({"uk-utf-8.html"});
    ASSERT_EQ(mkdir(at("mydocs").c_str(), 0755), 0);
    put("mydocs/uk-utf-8.html", "mine");
    ASSERT_EQ(rename(at("out/text").c_str(), at("old-text").c_str()), 0);
    ASSERT_EQ(symlink("../mydocs", at("out/text").c_str()), 0);

    Demo::OutputFolder output;
    startRun(output);
    std::string error;
    EXPECT_NE(output.textFolderProblem().find("out/text: a link, not the demo's folder"),
              std::string::npos)
        << output.textFolderProblem();
    std::string written;
    EXPECT_FALSE(output.writeText("uk-utf-8.html", "new", written, error));
    EXPECT_EQ(error, output.textFolderProblem());
    EXPECT_EQ(readWhole(at("mydocs/uk-utf-8.html")), "mine");
    EXPECT_FALSE(exists("mydocs/.demo-part-1"));
}

// A run stopped while it writes leaves its file under a temporary name, listed: the next run
// removes it, and nothing under the file's own name was ever partly written.
TEST_F(OutputFolderTest, AnUnfinishedDraftIsRemovedByTheNextRun) {
    {
        Demo::OutputFolder output;
        startRun(output);
        std::string error;
        Demo::OutputFolder::Draft text;
        ASSERT_TRUE(output.startDraft(true, "page.html", text, error)) << error;
        ASSERT_EQ(write(text.fd, "half", 4), 4);
        Demo::OutputFolder::Draft discarded;
        ASSERT_TRUE(output.startDraft(false, "contact-sheet.png", discarded, error)) << error;
        std::string discardedName = discarded.name;
        output.discard(discarded);
        EXPECT_FALSE(exists("out/" + discardedName));
        ASSERT_TRUE(exists("out/text/" + text.name));
        EXPECT_FALSE(exists("out/text/page.html"));
        close(text.fd);
    }
    writeRun({"page.html"});
    EXPECT_FALSE(exists("out/text/.demo-part-1"));
    EXPECT_FALSE(exists("out/.manifest.new"));
    EXPECT_EQ(readWhole(at("out/text/page.html")), "bytes of page.html");
}

// A file the last run wrote that cannot be removed was dropped from the list in silence, and
// later runs took it for a user's. Root removes it anyway, so the run is made as "nobody".
TEST_F(OutputFolderTest, AFileThatCannotBeRemovedIsNamedAndStaysListed) {
    const std::string text = VELMORA_DEMO_SAMPLES_DIR "/texts/uk-utf-8.html";
    DemoRunning::RunOptions nobody;
    nobody.withoutRoot = true;
    RunResult first = run({text}, nobody);
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    ASSERT_EQ(chmod(at("demo-out/text").c_str(), 0555), 0);

    RunResult blocked = run({text}, nobody);
    EXPECT_EQ(blocked.status, 1) << blocked.out << blocked.err;
    EXPECT_NE(blocked.err.find("cannot remove an earlier run's demo-out/text/uk-utf-8.html: "
                               "Permission denied (it stays listed"),
              std::string::npos)
        << blocked.err;
    EXPECT_NE(readWhole(at("demo-out/.manifest")).find(std::string(1, '\0') + "text/uk-utf-8.html"),
              std::string::npos);
    // The new text could not be written either, and its row and the closing lines say so.
    EXPECT_NE(tableLine(blocked.out, "uk-utf-8.html")
                  .find("not written: demo-out/text/uk-utf-8.html: Permission denied"),
              std::string::npos)
        << blocked.out;
    EXPECT_NE(blocked.out.find("Texts as UTF-8: none written, charsets in "
                               "demo-out/charsets.txt"),
              std::string::npos)
        << blocked.out;

    // Once it can, the next run removes it and writes the text under its own name.
    ASSERT_EQ(chmod(at("demo-out/text").c_str(), 0777), 0);
    RunResult later = run({text}, nobody);
    EXPECT_EQ(later.status, 0) << later.out << later.err;
    EXPECT_EQ(tableLine(later.out, "uk-utf-8.html").find("written as"), std::string::npos)
        << later.out;
    EXPECT_FALSE(exists("demo-out/text/uk-utf-8-2.html"));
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

// As a user met it: a second run removed the texts of the first through a linked text/, and
// wrote its own there, with status 0 and no word.
TEST_F(OutputFolderTest, TheDemoLeavesWhatALinkedTextFolderReaches) {
    const std::string text = VELMORA_DEMO_SAMPLES_DIR "/texts/uk-utf-8.html";
    ASSERT_EQ(run({text}).status, 0);
    ASSERT_EQ(mkdir(at("mydocs").c_str(), 0755), 0);
    put("mydocs/uk-utf-8.html", "mine");
    ASSERT_EQ(std::system(("rm -r '" + at("demo-out/text") + "'").c_str()), 0);
    ASSERT_EQ(symlink("../mydocs", at("demo-out/text").c_str()), 0);

    RunResult linked = run({text});
    EXPECT_EQ(linked.status, 1) << linked.out << linked.err;
    EXPECT_EQ(readWhole(at("mydocs/uk-utf-8.html")), "mine");
    EXPECT_EQ(std::system(("test \"$(ls -A '" + at("mydocs") + "')\" = uk-utf-8.html").c_str()), 0);
    EXPECT_NE(linked.err.find("demo-out/text: a link, not the demo's folder"), std::string::npos)
        << linked.err;
    EXPECT_NE(tableLine(linked.out, "uk-utf-8.html").find("not written: demo-out/text: a link"),
              std::string::npos)
        << linked.out;
    EXPECT_EQ(linked.out.find("demo-out/text/"), std::string::npos) << linked.out;
}

// A file of the user's at one of the demo's own names was written over, though the README
// promised it stays; a user's .manifest was taken for the demo's list.
TEST_F(OutputFolderTest, TheDemoWritesBesideAUsersFileAtItsOwnNames) {
    const std::string image = VELMORA_DEMO_SAMPLES_DIR "/images/photo-opaque.png";
    ASSERT_EQ(mkdir(at("demo-out").c_str(), 0755), 0);
    put("demo-out/charsets.txt", "mine");
    put("demo-out/contact-sheet.png", "pic");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        RunResult beside = run({image});
        EXPECT_EQ(beside.status, 0) << beside.out << beside.err;
        EXPECT_EQ(readWhole(at("demo-out/charsets.txt")), "mine");
        EXPECT_EQ(readWhole(at("demo-out/contact-sheet.png")), "pic");
        EXPECT_NE(beside.out.find("Contact sheet: demo-out/contact-sheet-2.png ("),
                  std::string::npos)
            << beside.out;
        EXPECT_NE(beside.out.find("charsets in demo-out/charsets-2.txt"), std::string::npos)
            << beside.out;
        EXPECT_TRUE(exists("demo-out/contact-sheet-2.png"));
        EXPECT_FALSE(exists("demo-out/contact-sheet-3.png"));
    }

    ASSERT_EQ(std::system(("rm -r '" + at("demo-out") + "'/*").c_str()), 0);
    put("demo-out/.manifest", "mine");
    RunResult refused = run({image});
    EXPECT_EQ(refused.status, 1) << refused.out << refused.err;
    EXPECT_NE(refused.err.find("demo-out/.manifest: not a list the demo wrote"), std::string::npos)
        << refused.err;
    EXPECT_EQ(readWhole(at("demo-out/.manifest")), "mine");
    EXPECT_FALSE(exists("demo-out/contact-sheet.png"));
}

// Two runs at once in one folder each dropped the other's texts from the manifest, and those
// texts were never removed: uk-utf-8.html, -2, -3, -4 piled up. One run waits for the other.
TEST_F(OutputFolderTest, RunsAtOnceTakeTheFolderInTurn) {
    const std::string texts = VELMORA_DEMO_SAMPLES_DIR "/texts";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<pid_t> runs;
        for (const char* name : {"a", "b"}) {
            DemoRunning::RunOptions options;
            options.stdoutPath = std::string(name) + ".out";
            options.stderrPath = std::string(name) + ".err";
            runs.push_back(start({texts}, options));
        }
        for (pid_t child : runs) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << readWhole(at("a.err")) << readWhole(at("b.err"));
        }
        EXPECT_EQ(listing("demo-out/text"), listing(texts));
    }
}

} // namespace DemoOutputTests
