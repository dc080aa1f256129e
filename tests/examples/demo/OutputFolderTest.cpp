// The demo's output folder: a run removes what the one before it wrote and nothing else, and
// an input that lies inside the folder is refused before anything is read or removed.

#include "demo/OutputFolder.h"

#include "tests/examples/demo/DemoRunner.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace OutputFolderTests {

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
        std::vector<std::string> notTheDemos;
        ASSERT_TRUE(output.open(at("out"), error)) << error;
        ASSERT_TRUE(output.removeEarlierOutput({}, notRemoved, notTheDemos, error)) << error;
        EXPECT_EQ(notRemoved, std::vector<std::string>{});
        EXPECT_EQ(notTheDemos, std::vector<std::string>{});
    }
    // Writes the file until the system has it changed after `earlier` was last modified (or,
    // with `afterChange`, last changed status): a clock that ticks by milliseconds can give both
    // one time.
    void putAfter(const std::string& name, const std::string& bytes, const std::string& earlier,
                  bool afterChange = false) {
        struct stat before;
        ASSERT_EQ(stat(at(earlier).c_str(), &before), 0);
        const timespec& then = afterChange ? before.st_ctim : before.st_mtim;
        for (int attempt = 0; attempt < 1000; ++attempt) {
            put(name, bytes);
            struct stat after;
            ASSERT_EQ(stat(at(name).c_str(), &after), 0);
            if (after.st_ctim.tv_sec > then.tv_sec ||
                (after.st_ctim.tv_sec == then.tv_sec && after.st_ctim.tv_nsec > then.tv_nsec))
                return;
            usleep(1000);
        }
        FAIL() << name << " is never newer than " << earlier;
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

    // Nor does one whose entries give the identity of a file outside.
    struct stat target;
    ASSERT_EQ(stat(at("target.txt").c_str(), &target), 0);
    std::string identity = std::to_string(target.st_dev) + " " + std::to_string(target.st_ino) +
                           " " + std::to_string(target.st_size) + " " +
                           std::to_string(target.st_mtim.tv_sec) + "." +
                           std::to_string(target.st_mtim.tv_nsec) + " ";
    manifest = std::string("velmora-demo output list 2") + '\0';
    for (const char* entry : {"../target.txt", "text/../../target.txt"})
        manifest += identity + entry + '\0' + "- - - - " + entry + '\0';
    put("out/.manifest", manifest);
    writeRun({});
    EXPECT_EQ(readWhole(at("target.txt")), "outside");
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
    ASSERT_TRUE(
        output.startDraft(Demo::OutputFolder::Place::Top, "contact-sheet.png", sheet, error))
        << error;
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
        std::vector<std::string> notTheDemos;
        ASSERT_TRUE(stopped.open(at("out"), error)) << error;
        EXPECT_FALSE(stopped.removeEarlierOutput({}, notRemoved, notTheDemos, error));
        EXPECT_NE(error.find(manifest.reason), std::string::npos) << error;
        EXPECT_EQ(readWhole(at("target.txt")), "outside");
        EXPECT_EQ(readWhole(at("out/charsets-2.txt")), "list");
    }
}

// Lists of earlier versions name their files alone. One left empty, or with its last entry cut
// by a failed write, stopped the run until moved away; a file put at a name they list was
// removed. A listed file goes when nothing has made, moved or changed it since the list was last
// written; the cut entry is left out.
TEST_F(OutputFolderTest, ListsOfEarlierVersionsAreReadByTheirNames) {
    const std::string mark = std::string("velmora-demo output list 1") + '\0';
    const std::string whole = std::string("old.png") + '\0' + "text/old.txt" + '\0' + "new.png";
    static const std::set<std::string> none;
    const struct {
        const char* what;
        std::string manifest;
        bool read;
        std::set<std::string> removed;
        bool newNamed; // new.png is named as the user's
    } cases[] = {
        {"names alone", whole + '\0', true, {"old.png", "text/old.txt"}, true},
        {"names after the mark", mark + whole + '\0', true, {"old.png", "text/old.txt"}, true},
        {"empty", "", true, none, false},
        {"the last entry cut", whole, true, {"old.png", "text/old.txt"}, false},
        {"the last entry cut after the mark",
         mark + "old.png" + '\0' + "text/ol",
         true,
         {"old.png"},
         false},
        {"one entry, cut: a user's file as likely", "old.png", false, none, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(std::system(("rm -rf '" + at("out") + "'").c_str()), 0);
        ASSERT_EQ(mkdir(at("out").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(at("out/text").c_str(), 0755), 0);
        put("out/old.png", "the demo's");
        put("out/text/old.txt", "the demo's");
        put("out/.manifest", c.manifest);
        putAfter("out/new.png", "the user's", "out/.manifest");

        Demo::OutputFolder output;
        std::string error;
        std::vector<std::string> notRemoved;
        std::vector<std::string> notTheDemos;
        ASSERT_TRUE(output.open(at("out"), error)) << error;
        EXPECT_EQ(output.removeEarlierOutput({}, notRemoved, notTheDemos, error), c.read) << error;
        for (const char* name : {"old.png", "text/old.txt", "new.png"})
            EXPECT_EQ(exists("out/" + std::string(name)), !c.removed.contains(name)) << name;
        EXPECT_EQ(readWhole(at("out/new.png")), "the user's");
        EXPECT_EQ(notTheDemos, c.newNamed ? std::vector<std::string>{at("out/new.png")}
                                          : std::vector<std::string>{});
        EXPECT_EQ(notRemoved, std::vector<std::string>{});
    }
}

// The version before gave each whole file's device, inode, size and modification time but not
// its status change time, and its temporaries by name: such a file goes while those match and
// nothing has changed its status since the list was last written. A file changed in place with
// its time put back, or put at a temporary's name, after the list, was removed.
TEST_F(OutputFolderTest, ListsOfTheVersionBeforeAreReadWithTheirLastWrite) {
    ASSERT_EQ(mkdir(at("out").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(at("out/text").c_str(), 0755), 0);
    std::string manifest = std::string("velmora-demo output list 2") + '\0';
    for (const char* name : {"old.png", "text/old.txt", "text/changed.txt"}) {
        put("out/" + std::string(name), "the demo's");
        struct stat info;
        ASSERT_EQ(stat(at("out/" + std::string(name)).c_str(), &info), 0);
        char modified[32];
        snprintf(modified, sizeof modified, "%lld.%09ld",
                 static_cast<long long>(info.st_mtim.tv_sec), info.st_mtim.tv_nsec);
        manifest += std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " " +
                    std::to_string(info.st_size) + " " + modified + " " + name + '\0';
    }
    put("out/.demo-part-1", "half");
    manifest += std::string("- - - - .demo-part-1") + '\0' + "- - - - .demo-part-2" + '\0';
    put("out/.manifest", manifest);
    putAfter("out/.demo-part-2", "the user's", "out/.manifest");
    // Changed in place after the list, and its time put back.
    struct stat written;
    ASSERT_EQ(stat(at("out/text/changed.txt").c_str(), &written), 0);
    putAfter("out/text/changed.txt", "the user's", "out/.manifest");
    const timespec times[] = {written.st_atim, written.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, at("out/text/changed.txt").c_str(), times, 0), 0);

    Demo::OutputFolder output;
    std::string error;
    std::vector<std::string> notRemoved;
    std::vector<std::string> notTheDemos;
    ASSERT_TRUE(output.open(at("out"), error)) << error;
    EXPECT_TRUE(output.removeEarlierOutput({}, notRemoved, notTheDemos, error)) << error;
    for (const char* gone : {"out/old.png", "out/text/old.txt", "out/.demo-part-1"})
        EXPECT_FALSE(exists(gone)) << gone;
    EXPECT_EQ(readWhole(at("out/text/changed.txt")), "the user's");
    EXPECT_EQ(readWhole(at("out/.demo-part-2")), "the user's");
    EXPECT_EQ(notTheDemos,
              (std::vector<std::string>{at("out/text/changed.txt"), at("out/.demo-part-2")}));
    EXPECT_EQ(notRemoved, std::vector<std::string>{});
}

// Each further text of a name tried NAME, NAME-2, ... from the start, a failed rename each, so
// 2,000 folders of an index.html cost two million tries. A name's copies go on from its last.
TEST_F(OutputFolderTest, TextsOfOneNameCostATryEach) {
    ASSERT_EQ(mkdir(at("out").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(at("out/text").c_str(), 0755), 0);
    put("out/text/index-3.html", "the user's");
    Demo::OutputFolder output;
    startRun(output);
    std::string error;
    std::string written;
    for (int copy = 1; copy <= 300; ++copy) {
        ASSERT_TRUE(output.writeText("index.html", "a page", written, error)) << error;
        if (copy == 3) {
            EXPECT_EQ(written, "index-4.html");
        }
    }
    EXPECT_EQ(written, "index-301.html");
    ASSERT_TRUE(output.writeText("other.html", "a page", written, error)) << error;
    EXPECT_EQ(written, "other.html");
    // One for each text, and one for the user's index-3.html.
    EXPECT_EQ(output.namesTried(), 302u);
    EXPECT_EQ(readWhole(at("out/text/index-3.html")), "the user's");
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
        ASSERT_TRUE(output.startDraft(Demo::OutputFolder::Place::Text, "page.html", text, error))
            << error;
        ASSERT_EQ(write(text.fd, "half", 4), 4);
        Demo::OutputFolder::Draft discarded;
        ASSERT_TRUE(output.startDraft(Demo::OutputFolder::Place::Top, "contact-sheet.png",
                                      discarded, error))
            << error;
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
    EXPECT_NE(
        readWhole(at("demo-out/.manifest")).find(" text/uk-utf-8.html" + std::string(1, '\0')),
        std::string::npos);
    // The new text could not be written either, and its row and the closing lines say so.
    EXPECT_NE(tableLine(blocked.out, "uk-utf-8.html")
                  .find("not written: demo-out/text/uk-utf-8.html: Permission denied"),
              std::string::npos)
        << blocked.out;
    EXPECT_NE(blocked.out.find("Texts as UTF-8: none written, so no charsets.txt"),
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

// A run that cannot start its list once went on to remove: as a user without root, after
// `chmod 555 demo-out` the earlier texts went (text/ could still be written), and the run failed
// saying only ".manifest.new: Permission denied". Root meets the same failure where a folder
// stands at the new list's name.
TEST_F(OutputFolderTest, ARunThatCannotStartItsListRemovesNothing) {
    const std::string texts = VELMORA_DEMO_SAMPLES_DIR "/texts";
    DemoRunning::RunOptions nobody;
    nobody.withoutRoot = true;
    RunResult first = run({texts}, nobody);
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const std::set<std::string> written = listing("demo-out/text");
    const std::string manifest = readWhole(at("demo-out/.manifest"));
    ASSERT_EQ(chmod(at("demo-out").c_str(), 0555), 0);
    RunResult blocked = run({texts}, nobody);
    EXPECT_EQ(blocked.status, 1) << blocked.out << blocked.err;
    EXPECT_NE(blocked.err.find("demo-out/.manifest.new: Permission denied (this run could not "
                               "list what it writes, so it removed and wrote nothing)"),
              std::string::npos)
        << blocked.err;
    EXPECT_EQ(listing("demo-out/text"), written);
    EXPECT_EQ(readWhole(at("demo-out/.manifest")), manifest);

    ASSERT_EQ(chmod(at("demo-out").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(at("demo-out/.manifest.new").c_str(), 0755), 0);
    RunResult inTheWay = run({texts});
    EXPECT_EQ(inTheWay.status, 1) << inTheWay.out << inTheWay.err;
    EXPECT_NE(inTheWay.err.find("demo-out/.manifest.new: in the way"), std::string::npos)
        << inTheWay.err;
    EXPECT_EQ(listing("demo-out/text"), written);
    EXPECT_EQ(readWhole(at("demo-out/.manifest")), manifest);

    // A file of someone else's there stays, and the run says so: the new list cannot start.
    ASSERT_EQ(rmdir(at("demo-out/.manifest.new").c_str()), 0);
    put("demo-out/.manifest.new", "half a list");
    RunResult kept = run({texts});
    EXPECT_EQ(kept.status, 1) << kept.out << kept.err;
    EXPECT_NE(kept.err.find("demo-out/.manifest.new: in the way"), std::string::npos) << kept.err;
    EXPECT_EQ(readWhole(at("demo-out/.manifest.new")), "half a list");
    EXPECT_EQ(listing("demo-out/text"), written);

    // A new list that a stopped run left half made is the demo's, which its list names: it opens
    // naming itself by its own device and inode.
    struct stat info;
    ASSERT_EQ(stat(at("demo-out/.manifest.new").c_str(), &info), 0);
    put("demo-out/.manifest.new", std::string("velmora-demo output list 3") + '\0' +
                                      std::to_string(info.st_dev) + " " +
                                      std::to_string(info.st_ino) + " - - - .manifest.new" + '\0');
    RunResult after = run({texts});
    EXPECT_EQ(after.status, 0) << after.out << after.err;
    EXPECT_FALSE(exists("demo-out/.manifest.new"));
    EXPECT_EQ(listing("demo-out/text"), written);
}

// A full disk at the new list's first line was told as "demo-out/.manifest: No space left on
// device": the wrong file, and not that nothing was removed or written. The disk is a small
// tmpfs over demo-out/, mounted in a mount namespace of the runs' own, which goes with them.
TEST_F(OutputFolderTest, AFullDiskAtTheListsFirstLineNamesTheNewListAndRemovesNothing) {
    const std::string text = VELMORA_DEMO_SAMPLES_DIR "/texts/uk-utf-8.html";
    ASSERT_EQ(mkdir(at("demo-out").c_str(), 0755), 0);
    ASSERT_TRUE(runWithOutputMounted(
        "-t tmpfs -o size=1m tmpfs",
        "\"$0\" \"$1\" >first.out 2>first.err || exit 101; "
        "cat /dev/zero >demo-out/filler 2>/dev/null; "
        "ls -A demo-out demo-out/text >before.ls; cp demo-out/.manifest before.manifest; "
        "\"$0\" \"$1\" >second.out 2>second.err; echo $? >second.status; "
        "ls -A demo-out demo-out/text >after.ls; cp demo-out/.manifest after.manifest",
        {text}))
        << "no tmpfs in a mount namespace of its own (the test needs root's mount rights): "
        << readWhole(at("first.err"));
    EXPECT_EQ(readWhole(at("second.status")), "1\n") << readWhole(at("second.err"));
    EXPECT_NE(readWhole(at("second.err"))
                  .find("demo-out/.manifest.new: No space left on device (this run could not "
                        "list what it writes, so it removed and wrote nothing)"),
              std::string::npos)
        << readWhole(at("second.err"));
    EXPECT_NE(readWhole(at("before.ls")).find("uk-utf-8.html"), std::string::npos);
    EXPECT_EQ(readWhole(at("after.ls")), readWhole(at("before.ls")));
    EXPECT_EQ(readWhole(at("after.manifest")), readWhole(at("before.manifest")));
}

// A text a full disk could not take left an empty demo-out/text/, though a run that writes no
// text makes none. One page of a small tmpfs is left free: room for the new list, not the text.
TEST_F(OutputFolderTest, ATextAFullDiskCannotTakeLeavesNoTextFolder) {
    const std::string text = VELMORA_DEMO_SAMPLES_DIR "/texts/uk-utf-8.html";
    ASSERT_EQ(mkdir(at("demo-out").c_str(), 0755), 0);
    ASSERT_TRUE(runWithOutputMounted("-t tmpfs -o size=1m tmpfs",
                                     "cat /dev/zero >demo-out/filler 2>/dev/null; "
                                     "truncate -s -4096 demo-out/filler || exit 101; "
                                     "\"$0\" \"$1\" >run.out 2>run.err; echo $? >run.status; "
                                     "ls -A demo-out >after.ls",
                                     {text}))
        << "no tmpfs in a mount namespace of its own (the test needs root's mount rights): "
        << readWhole(at("run.err"));
    const std::string err = readWhole(at("run.err"));
    EXPECT_EQ(readWhole(at("run.status")), "1\n") << err;
    EXPECT_NE(err.find("demo-out/text/uk-utf-8.html: No space left on device"), std::string::npos)
        << err;
    EXPECT_EQ(readWhole(at("after.ls")), ".manifest\nfiller\n");
}

// A run without texts made an empty demo-out/text/; the first text makes it now.
TEST_F(OutputFolderTest, ARunWithoutTextsMakesNoTextFolder) {
    const std::string image = VELMORA_DEMO_SAMPLES_DIR "/images/photo-opaque.png";
    const std::string text = VELMORA_DEMO_SAMPLES_DIR "/texts/uk-utf-8.html";
    RunResult images = run({image});
    EXPECT_EQ(images.status, 0) << images.out << images.err;
    EXPECT_TRUE(exists("demo-out/contact-sheet.png"));
    EXPECT_FALSE(exists("demo-out/text"));

    RunResult texts = run({image, text});
    EXPECT_EQ(texts.status, 0) << texts.out << texts.err;
    EXPECT_EQ(readWhole(at("demo-out/text/uk-utf-8.html")), readWhole(text));
    // Its texts go with the next run, the folder they were in stays.
    RunResult again = run({image});
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(listing("demo-out/text"), std::set<std::string>{});
}

// A file of the user's at a name the last run listed was removed by the next, with status 0 and
// no word, though a file put in demo-out/ stays.
TEST_F(OutputFolderTest, AUsersFileAtANameTheLastRunListedStays) {
    const std::string image = VELMORA_DEMO_SAMPLES_DIR "/images/photo-opaque.png";
    const std::string text = VELMORA_DEMO_SAMPLES_DIR "/texts/uk-utf-8.html";
    RunResult first = run({image, text});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    ASSERT_EQ(rename(at("demo-out/contact-sheet.png").c_str(), at("kept.png").c_str()), 0);
    put("demo-out/contact-sheet.png", "mine");
    // The same file, changed where it lies.
    std::ofstream(at("demo-out/text/uk-utf-8.html"), std::ios::app) << "my note";
    const std::string changed = readWhole(at("demo-out/text/uk-utf-8.html"));

    RunResult second = run({image, text});
    EXPECT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_EQ(readWhole(at("demo-out/contact-sheet.png")), "mine");
    EXPECT_EQ(readWhole(at("demo-out/text/uk-utf-8.html")), changed);
    for (const std::string file : {"demo-out/contact-sheet.png", "demo-out/text/uk-utf-8.html"}) {
        EXPECT_NE(second.err.find(file + ": not the file an earlier run wrote there (put there or "
                                         "changed since), so it stays as yours"),
                  std::string::npos)
            << second.err;
    }
    EXPECT_NE(second.out.find("Contact sheet: demo-out/contact-sheet-2.png ("), std::string::npos)
        << second.out;
    EXPECT_NE(tableLine(second.out, "uk-utf-8.html").find("written as text/uk-utf-8-2.html"),
              std::string::npos)
        << second.out;

    // They are the user's now: the run after leaves them unlisted, in silence, and removes only
    // what the last run wrote.
    RunResult third = run({image});
    EXPECT_EQ(third.status, 0) << third.out << third.err;
    EXPECT_EQ(third.err, "");
    EXPECT_EQ(readWhole(at("demo-out/contact-sheet.png")), "mine");
    EXPECT_EQ(readWhole(at("demo-out/text/uk-utf-8.html")), changed);
    EXPECT_FALSE(exists("demo-out/text/uk-utf-8-2.html"));
    EXPECT_FALSE(exists("demo-out/contact-sheet-3.png"));
}

// Two ways a user's file matched a listed file's device, inode, size and modification time and
// was removed with status 0 and no word: a file of the same size put in its place with its time
// (`cp -p`, `touch -r`) at the inode the file system gave again, and the file's bytes changed in
// place and its time put back. Neither keeps the status change time of the rename that placed the
// listed file.
TEST_F(OutputFolderTest, AUsersFileWithTheListedSizeAndTimeStays) {
    const std::string image = VELMORA_DEMO_SAMPLES_DIR "/images/photo-opaque.png";
    const std::string text = VELMORA_DEMO_SAMPLES_DIR "/texts/uk-utf-8.html";
    RunResult first = run({image, text});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const std::string sheet = at("demo-out/contact-sheet.png");
    const std::string page = at("demo-out/text/uk-utf-8.html");
    struct stat sheetWritten;
    struct stat pageWritten;
    ASSERT_EQ(stat(sheet.c_str(), &sheetWritten), 0);
    ASSERT_EQ(stat(page.c_str(), &pageWritten), 0);
    // The changes below come after both renames by the file system's clock.
    putAfter("probe", "", "demo-out/contact-sheet.png", true);
    putAfter("probe", "", "demo-out/text/uk-utf-8.html", true);

    // The text removed, and a file of its size and time put in its place.
    const std::string mine(static_cast<size_t>(pageWritten.st_size), 'm');
    ASSERT_EQ(unlink(page.c_str()), 0);
    put("demo-out/text/uk-utf-8.html", mine);
    const timespec pageTimes[] = {pageWritten.st_atim, pageWritten.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, page.c_str(), pageTimes, 0), 0);
    struct stat put;
    ASSERT_EQ(stat(page.c_str(), &put), 0);
    // Where the file system gave another inode, the list is made to name the one it gave.
    if (put.st_ino != pageWritten.st_ino) {
        std::string manifest = readWhole(at("demo-out/.manifest"));
        const std::string listedInode = " " + std::to_string(pageWritten.st_ino) + " ";
        size_t entry = manifest.find(" text/uk-utf-8.html" + std::string(1, '\0'));
        ASSERT_NE(entry, std::string::npos);
        size_t field = manifest.rfind(listedInode, entry);
        ASSERT_NE(field, std::string::npos);
        manifest.replace(field, listedInode.size(), " " + std::to_string(put.st_ino) + " ");
        this->put("demo-out/.manifest", manifest);
    }

    // The sheet's bytes changed in place, and its time put back.
    std::string changed = readWhole(sheet);
    changed.back() ^= 1;
    int fd = open(sheet.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, &changed.back(), 1, static_cast<off_t>(changed.size() - 1)), 1);
    ASSERT_EQ(close(fd), 0);
    const timespec sheetTimes[] = {sheetWritten.st_atim, sheetWritten.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, sheet.c_str(), sheetTimes, 0), 0);

    RunResult second = run({image, text});
    EXPECT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_EQ(readWhole(page), mine);
    EXPECT_EQ(readWhole(sheet), changed);
    for (const std::string file : {"demo-out/contact-sheet.png", "demo-out/text/uk-utf-8.html"}) {
        EXPECT_NE(second.err.find(file + ": not the file an earlier run wrote there (put there or "
                                         "changed since), so it stays as yours"),
                  std::string::npos)
            << second.err;
    }
}

// A user's file at a temporary's name, listed by name alone, was removed with status 0 and no
// word: `echo mine >` each of demo-out/.manifest.new, demo-out/.demo-part-1 and
// demo-out/text/.demo-part-1 after a run. A temporary is listed by its device and inode as made.
TEST_F(OutputFolderTest, AUsersFileAtATemporarysNameStays) {
    const std::string image = VELMORA_DEMO_SAMPLES_DIR "/images/photo-opaque.png";
    const std::string text = VELMORA_DEMO_SAMPLES_DIR "/texts/uk-utf-8.html";
    RunResult first = run({image, text});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const std::string manifest = readWhole(at("demo-out/.manifest"));
    for (const char* name : {".manifest.new", ".demo-part-1", "text/.demo-part-1"})
        EXPECT_NE(manifest.find(" " + std::string(name) + '\0'), std::string::npos) << name;
    for (const char* name :
         {"demo-out/.manifest.new", "demo-out/.demo-part-1", "demo-out/text/.demo-part-1"})
        put(name, "mine");

    // The new list cannot start where a file of someone else's is: the run stops, and says so.
    RunResult stopped = run({image, text});
    EXPECT_EQ(stopped.status, 1) << stopped.out << stopped.err;
    EXPECT_NE(stopped.err.find("demo-out/.manifest.new: in the way, and not a file the demo "
                               "wrote (move it away to run)"),
              std::string::npos)
        << stopped.err;
    for (const char* name :
         {"demo-out/.manifest.new", "demo-out/.demo-part-1", "demo-out/text/.demo-part-1"})
        EXPECT_EQ(readWhole(at(name)), "mine") << name;

    ASSERT_EQ(rename(at("demo-out/.manifest.new").c_str(), at("moved").c_str()), 0);
    RunResult beside = run({image, text});
    EXPECT_EQ(beside.status, 0) << beside.out << beside.err;
    for (const char* name : {"demo-out/.demo-part-1", "demo-out/text/.demo-part-1"}) {
        EXPECT_EQ(readWhole(at(name)), "mine") << name;
        EXPECT_NE(beside.err.find(std::string(name) +
                                  ": not the file an earlier run wrote there (put there or "
                                  "changed since), so it stays as yours"),
                  std::string::npos)
            << beside.err;
    }
    // Said once, though the last run listed the name for each file it wrote.
    EXPECT_EQ(beside.err.find("demo-out/.demo-part-1: not",
                              beside.err.find("demo-out/.demo-part-1: not") + 1),
              std::string::npos)
        << beside.err;
    EXPECT_EQ(readWhole(at("demo-out/text/uk-utf-8.html")), readWhole(text));

    // They are unlisted now: the run after keeps them in silence.
    RunResult after = run({image, text});
    EXPECT_EQ(after.status, 0) << after.out << after.err;
    EXPECT_EQ(after.err, "");
    for (const char* name : {"demo-out/.demo-part-1", "demo-out/text/.demo-part-1"})
        EXPECT_EQ(readWhole(at(name)), "mine") << name;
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

// A file of the user's at one of the demo's own names was written over, though the demo's README
// promised it stays; a user's .manifest was taken for the demo's list.
TEST_F(OutputFolderTest, TheDemoWritesBesideAUsersFileAtItsOwnNames) {
    const std::string image = VELMORA_DEMO_SAMPLES_DIR "/images/photo-opaque.png";
    const std::string text = VELMORA_DEMO_SAMPLES_DIR "/texts/uk-utf-8.html";
    ASSERT_EQ(mkdir(at("demo-out").c_str(), 0755), 0);
    put("demo-out/charsets.txt", "mine");
    put("demo-out/contact-sheet.png", "pic");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        RunResult beside = run({image, text});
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

} // namespace OutputFolderTests
