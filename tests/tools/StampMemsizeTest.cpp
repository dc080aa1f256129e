// stamp-memsize run as a program over synthetic images; cmp and od read the results back.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int status = -1; // exit status, or -1 when the program did not exit normally
    std::string output;
};

// Runs the tool with argv[0] = "stamp-memsize" and the given arguments. A file-size limit, when
// given, applies to the tool with SIGXFSZ ignored, so a write past it fails with EFBIG.
ToolRun runTool(const std::vector<std::string>& arguments, rlim_t fileSizeLimit = RLIM_INFINITY) {
    std::vector<char*> argv;
    std::string name = "stamp-memsize";
    argv.push_back(name.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        if (fileSizeLimit != RLIM_INFINITY) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit = {fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execv(STAMP_MEMSIZE_PATH, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    ToolRun run;
    char buffer[256];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string shell(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

class StampMemsize : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::path(::testing::TempDir()) /
                ("stamp-memsize-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // An image of the given length whose byte i is (i * 7 + 3) mod 256, and a copy to compare.
    std::string makeImage(size_t length) {
        std::string bytes(length, '\0');
        for (size_t i = 0; i < length; ++i)
            bytes[i] = char(i * 7 + 3);
        std::ofstream(m_dir / "test.app", std::ios::binary) << bytes;
        std::ofstream(m_dir / "original.app", std::ios::binary) << bytes;
        return (m_dir / "test.app").string();
    }

    // cmp's list of changed bytes as "offset:old:new;" (offsets from 1, bytes in octal), or
    // cmp's complaint when the lengths differ.
    std::string changes() const {
        const std::string listed = shell("cmp -l '" + (m_dir / "original.app").string() + "' '" +
                                         (m_dir / "test.app").string() + "' 2>&1");
        std::istringstream in(listed);
        std::string offset, old, now, changed;
        while (in >> offset >> old >> now)
            changed += offset + ":" + old + ":" + now + ";";
        return in.eof() ? changed : listed;
    }

    std::string wordAt20() const {
        return shell("od -A n -t x1 -j 20 -N 4 '" + (m_dir / "test.app").string() + "'");
    }

    fs::path m_dir;
};

const char kUsage[] = "Usage:\nstamp-memsize filename memsize_hex\n"
                      "Example:\n\tstamp-memsize test.app 100000\n";

// The expected cmp -l lines when bytes 20 to 23 of the pattern image become `word`.
std::string stamped(const uint8_t word[4]) {
    std::string lines;
    for (int i = 0; i < 4; ++i) {
        const unsigned old = uint8_t((20 + i) * 7 + 3);
        if (old == word[i])
            continue;
        char line[64];
        std::snprintf(line, sizeof line, "%d:%o:%o;", 21 + i, old, unsigned(word[i]));
        lines += line;
    }
    return lines;
}

TEST_F(StampMemsize, CommandLinesAndSizes) {
    struct Case {
        const char* label;
        std::vector<std::string> arguments; // "IMAGE" stands for the image's path
        size_t imageLength;
        int status;
        std::string output;
        std::string word; // od's view of bytes 20-23 afterwards; empty: the image is unchanged
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"no arguments", {}, 64, 255, kUsage, ""},
        {"only a path", {"IMAGE"}, 64, 255, kUsage, ""},
        {"size is no hexadecimal number", {"IMAGE", "zz"}, 64, 255, kUsage, ""},
        {"just below the range", {"IMAGE", "ffff"}, 64, 255, "Impossibly large memory size ffff\n", ""},
        {"lowest size", {"IMAGE", "10000"}, 64, 0, "", " 00 00 01 00\n"},
        {"highest size", {"IMAGE", "2000000"}, 64, 0, "", " 00 00 00 02\n"},
        {"just above the range", {"IMAGE", "2000001"}, 64, 255, "Impossibly large memory size 2000001\n", ""},
        {"negative wraps to a huge size", {"IMAGE", "-1"}, 64, 255, "Impossibly large memory size ffffffff\n", ""},
        {"beyond 32 bits is not cut to its low bits", {"IMAGE", "100010000"}, 64, 255, "Impossibly large memory size 100010000\n", ""},
        {"beyond 64 bits", {"IMAGE", "123456789abcdef01"}, 64, 255, "Impossibly large memory size ffffffffffffffff\n", ""},
        {"only blanks", {"IMAGE", "  "}, 64, 255, kUsage, ""},
        {"1 MiB on 64 bytes", {"IMAGE", "100000"}, 64, 0, "", " 00 00 10 00\n"},
        {"0x prefix", {"IMAGE", "0x20000"}, 64, 0, "", " 00 00 02 00\n"},
        {"blanks before, text after", {"IMAGE", "  abcdefgh"}, 64, 0, "", " ef cd ab 00\n"},
        {"extra arguments ignored", {"IMAGE", "123456", "more"}, 64, 0, "", " 56 34 12 00\n"},
        {"24 bytes hold the word", {"IMAGE", "10000"}, 24, 0, "", " 00 00 01 00\n"},
        {"23 bytes are too short", {"IMAGE", "10000"}, 23, 255, "File too short to hold the memory size\n", ""},
        {"empty image", {"IMAGE", "10000"}, 0, 255, "File too short to hold the memory size\n", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string image = makeImage(c.imageLength);
        std::vector<std::string> arguments = c.arguments;
        for (std::string& argument : arguments)
            if (argument == "IMAGE")
                argument = image;
        const ToolRun run = runTool(arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(fs::file_size(image), c.imageLength);
        if (c.word.empty()) {
            EXPECT_EQ(changes(), "");
            continue;
        }
        EXPECT_EQ(wordAt20(), c.word);
        uint8_t word[4];
        ASSERT_EQ(std::sscanf(c.word.c_str(), " %hhx %hhx %hhx %hhx", &word[0], &word[1], &word[2],
                              &word[3]),
                  4);
        EXPECT_EQ(changes(), stamped(word)) << "only bytes 20 to 23 change";
    }
}

TEST_F(StampMemsize, MissingFileOrDirectoryIsNotOpened) {
    const fs::path missing = m_dir / "missing.app";
    ToolRun run = runTool({missing.string(), "100000"});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.output, "Unable to open file\n");
    EXPECT_FALSE(fs::exists(missing)) << "nothing is created";

    run = runTool({m_dir.string(), "100000"});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.output, "Unable to open file\n");
}

// A write refused by the file-size limit, at the word's start or part way into it, leaves the
// image as it was and is reported.
TEST_F(StampMemsize, FailedWriteLeavesTheImageAsItWas) {
    for (rlim_t limit : {rlim_t(0), rlim_t(20), rlim_t(21), rlim_t(22), rlim_t(23)}) {
        SCOPED_TRACE(limit);
        const std::string image = makeImage(4096);
        const ToolRun run = runTool({image, "100000"}, limit);
        EXPECT_EQ(run.status, 255);
        EXPECT_EQ(run.output, "Unable to write file\n");
        EXPECT_EQ(changes(), "");
        EXPECT_EQ(fs::file_size(image), 4096u);
    }
    // Just enough room: the stamp succeeds.
    const std::string image = makeImage(4096);
    const ToolRun run = runTool({image, "100000"}, 24);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(wordAt20(), " 00 00 10 00\n");
}

} // namespace
