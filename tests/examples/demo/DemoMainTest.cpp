// The demo's command line, exit status and terminal output as a user meets them.

#include "demo/ContactSheet.h"
#include "tests/examples/demo/DemoRunner.h"

#include <cstdlib>
#include <regex>
#include <string>

namespace DemoMainTests {

using DemoRunning::readWhole;
using DemoRunning::RunOptions;
using DemoRunning::RunResult;

class DemoCommandLine : public DemoRunning::ScratchFolderTest {};

// Output that could not be written (here to the always-full device) once ended with status 0
// and no word of it.
TEST_F(DemoCommandLine, AFailedWriteToStandardOutputFailsTheRun) {
    put("note.txt", "a note");
    RunOptions full;
    full.stdoutPath = "/dev/full";
    RunResult result = run({"note.txt"}, full);
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find("velmora-demo: cannot write the output: No space left on device"),
              std::string::npos)
        << result.err;

    // --help once ended with 1 and no word of why.
    RunResult help = run({"--help"}, full);
    EXPECT_EQ(help.status, 1) << help.err;
    EXPECT_NE(help.err.find("velmora-demo: cannot write the output: No space left on device"),
              std::string::npos)
        << help.err;

    RunResult written = run({"note.txt"});
    EXPECT_EQ(written.status, 0) << written.err;
    // The output starts with the table's head, not an empty line.
    EXPECT_TRUE(written.out.starts_with("file ")) << written.out.substr(0, 80);
}

// With standard output closed the manifest took its number: the whole report went into
// demo-out/.manifest and the run ended with 0; with standard error closed, the messages did.
TEST_F(DemoCommandLine, ClosedStandardStreamsAreNoOutputFilesNumbers) {
    put("note.txt", "a note");
    RunOptions closedOut;
    closedOut.stdoutClosed = true;
    RunResult report = run({"note.txt"}, closedOut);
    EXPECT_EQ(report.status, 1) << report.err;
    EXPECT_NE(report.err.find("velmora-demo: cannot write the output: standard output is closed"),
              std::string::npos)
        << report.err;
    // --help said nothing, and a bad command line ended with 1 where the rule is 2.
    RunResult help = run({"--help"}, closedOut);
    EXPECT_EQ(help.status, 1);
    EXPECT_NE(help.err.find("velmora-demo: cannot write the output: standard output is closed"),
              std::string::npos)
        << help.err;
    RunResult bad = run({"--no-such-option"}, closedOut);
    EXPECT_EQ(bad.status, 2) << bad.err;
    EXPECT_NE(bad.err.find("unknown option --no-such-option"), std::string::npos) << bad.err;

    RunOptions closedErr;
    closedErr.stderrClosed = true;
    RunResult message = run({"note.txt", "missing.png"}, closedErr);
    EXPECT_EQ(message.status, 1) << message.out;
    EXPECT_NE(message.out.find("Contact sheet: demo-out/contact-sheet.png"), std::string::npos)
        << message.out;
    // No output file holds a word of the report or of the message.
    EXPECT_NE(std::system(
                  ("grep -rqa -e 'Contact sheet' -e missing.png '" + at("demo-out") + "'").c_str()),
              0);
    EXPECT_EQ(readWhole(at("demo-out/text/note.txt")), "a note");
}

// On a terminal, a message printed during the run went on after the progress line's text.
TEST_F(DemoCommandLine, MessagesDuringTheRunStandOnLinesOfTheirOwn) {
    put("first.txt", "one");
    put("last.txt", "two");
    RunOptions terminal;
    terminal.stderrOnTerminal = true;
    RunResult result = run({"first.txt", "missing.png", "last.txt"}, terminal);
    EXPECT_EQ(result.status, 1) << result.err;
    size_t message = result.err.find("velmora-demo: missing.png: cannot read: No such file");
    ASSERT_NE(message, std::string::npos) << result.err;
    // The progress line, "[1/3] missing.png", is cleared before the message.
    ASSERT_GE(message, 4u);
    EXPECT_EQ(result.err.substr(message - 4, 4), "\r\033[K") << result.err;
    EXPECT_NE(result.err.find("[1/3] missing.png"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("[2/3] last.txt"), std::string::npos) << result.err;
}

// A budget past what 64 bits hold was called "not a whole number above 0".
TEST_F(DemoCommandLine, PixelBudgetsTooLargeSaySoAndGiveTheLargest) {
    put("note.txt", "a note");
    static const struct {
        const char* value;
        int status;
        const char* message;
    } cases[] = {
        {"99999999999999999999999", 2,
         "--max-pixels 99999999999999999999999 is too large: the largest allowed is "
         "4,611,686,018,427,387,903"},
        {"4611686018427387904", 2, "the largest allowed is 4,611,686,018,427,387,903"},
        {"4611686018427387903", 0, ""},
        {"0", 2, "--max-pixels needs a whole number above 0"},
        {"000", 2, "--max-pixels needs a whole number above 0"},
        {"-1", 2, "--max-pixels needs a whole number above 0"},
    };
    for (const auto& c : cases) {
        RunResult result = run({"--max-pixels", c.value, "note.txt"});
        EXPECT_EQ(result.status, c.status) << c.value << "\n" << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.value << "\n" << result.err;
    }
}

// The sheet's limit of 64 images was said only in the closing line of a run that passed it;
// the README gave the frames decoded of its largest animation as "845,678", which the demo
// prints as 845678.
TEST_F(DemoCommandLine, HelpAndReadmeSayWhatTheSheetHoldsAndQuoteTheDemosFigures) {
    const std::string limit = "the first " + std::to_string(Demo::cMaxSheetRows) + " images";
    RunResult help = run({"--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_NE(help.out.find("contact-sheet.png      the contact sheet: " + limit),
              std::string::npos)
        << help.out;

    const std::string readme = readWhole(VELMORA_SOURCE_DIR "/examples/demo/README.md");
    size_t writes = readme.find("## What it writes");
    ASSERT_NE(writes, std::string::npos);
    const std::string section = readme.substr(writes, readme.find("\n## ", writes + 1) - writes);
    EXPECT_NE(section.find("- `contact-sheet.png`, the sheet: " + limit), std::string::npos)
        << section;
    // The budget note of the demo's own wording, numbers as it prints them.
    EXPECT_TRUE(std::regex_search(readme, std::regex("`only [0-9]+ of [0-9]+ frames decoded`")));
    EXPECT_EQ(readme.find("845,678"), std::string::npos);
}

} // namespace DemoMainTests
