// File-system functions in a temporary directory, checked against coreutils (mkdir -p, dirname,
// stat, ls -a with grep -E).
#include "platform/FileSystem.h"
#include "tests/support/TestStrings.h"

#include "ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Tessaron;

namespace {

using TestStrings::utf8;

String fromUTF8(const std::string& s) {
    return String::fromUTF8(s.data(), s.size());
}

// Quotes a text for the shell.
std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    // A quote cannot be escaped inside single quotes, so each one closes the quoting, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'. All other bytes, multi-byte UTF-8
    // included, pass through unchanged.
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a shell command; its output, and its exit status through status.
std::string run(const std::string& command, int* status = nullptr) {
    std::string output;
    // The command goes through the shell, so pipes, cd and redirections work in it, and any file
    // name put into it needs shellQuoted first. Only standard output is captured.
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), pipe)))
        output.append(buffer, count);
    // This is the raw wait status, not the bare exit code, so callers compare it only with 0.
    // Without a status pointer a nonzero result fails the test; commands that may rightly fail
    // must pass one.
    int result = pclose(pipe);
    if (status)
        *status = result;
    else
        EXPECT_EQ(result, 0) << command;
    return output;
}

// Splits at newlines and keeps only terminated lines: "a\nb\n" gives "a" and "b", an empty text
// gives an empty list, and anything after the last newline is dropped.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

class FileSystem : public ScratchDirectoryTest {
protected:
    void touch(const std::string& name, const std::string& bytes = "") { writeFile(name, bytes); }
};

TEST(FileSystemStrings, HomeDirectoryIsDecodedAsUTF8) {
    const char* saved = std::getenv("HOME");
    // The value is copied because setenv and unsetenv may invalidate the pointer from getenv.
    // Afterwards the pointer only tells whether HOME was set at all.
    std::string original = saved ? saved : "";
    setenv("HOME", "/home/j\xC3\xBCrgen", 1);
    EXPECT_EQ(utf8(homeDirectoryPath()), "/home/j\xC3\xBCrgen");
    // The length counts UTF-16 units, not bytes: the ü takes two bytes but one unit, so the 13
    // bytes give 12.
    EXPECT_EQ(homeDirectoryPath().length(), 12U);
    unsetenv("HOME");
    EXPECT_TRUE(homeDirectoryPath().isNull());
    // If HOME was unset before the test, it stays unset rather than becoming an empty value.
    if (saved)
        setenv("HOME", original.c_str(), 1);
}

TEST(FileSystemStrings, PathsCrossAsUTF8) {
    String path = fromUTF8("/tmp/\xC3\xA4\xE2\x82\xAC.txt");
    // Five units for "/tmp/", one each for ä and €, and four for ".txt" make 11, from 14 bytes of
    // UTF-8.
    EXPECT_EQ(path.length(), 11U);
    CString bytes = fileSystemRepresentation(path);
    EXPECT_STREQ(bytes.data(), "/tmp/\xC3\xA4\xE2\x82\xAC.txt");
    EXPECT_EQ(filenameToString(bytes.data()), path);
    EXPECT_TRUE(filenameToString(nullptr).isNull());

    // The result is a heap copy that belongs to the caller and is released with free; the check
    // below that the pointers differ shows it does not share the CString's buffer.
    char* copy = filenameFromString(path);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, bytes.data());
    EXPECT_NE(copy, bytes.data());
    free(copy);
    EXPECT_EQ(filenameFromString(String()), nullptr);
    EXPECT_TRUE(fileSystemRepresentation(String()).isNull());
}

TEST(FileSystemStrings, FileNamesAndComponents) {
    struct {
        const char* path;
        const char* fileName;
    } names[] = {
        {"/usr/lib/libx.so", "libx.so"}, {"plain", "plain"}, {"dir/", ""}, {"/", ""}, {"", ""}};
    // The name is whatever follows the last slash, so "dir/" gives an empty name, where the
    // basename command would give "dir".
    for (const auto& c : names)
        EXPECT_EQ(utf8(pathGetFileName(c.path)), c.fileName) << c.path;

    // Exactly one "/" between directory and component, with or without a trailing one.
    EXPECT_EQ(utf8(pathByAppendingComponent("/a/b", "c")), "/a/b/c");
    EXPECT_EQ(utf8(pathByAppendingComponent("/a/b/", "c")), "/a/b/c");
    EXPECT_EQ(utf8(pathByAppendingComponent("/", "etc")), "/etc");
    // An empty directory still gets the slash, so the result is an absolute path.
    EXPECT_EQ(utf8(pathByAppendingComponent("", "x")), "/x");
}

TEST(FileSystemStrings, DirectoryNameMatchesDirname) {
    for (const char* path : {"/a/b/c", "/a/b/", "a", "a/b", "/", "///x", ".", "..", "/usr//lib//",
                             "rel/\xC3\xBC/f\xC3\xB6", "a/.", "/x"}) {
        // The "--" ends option parsing, so a path starting with a dash would still be taken as an
        // operand.
        std::string expected = run("dirname -- " + shellQuoted(path));
        // Drops the newline that dirname prints after its result.
        expected.pop_back();
        EXPECT_EQ(utf8(directoryName(fromUTF8(path))), expected) << path;
    }
    // Exactly two slashes are the C library's affair (POSIX leaves them open): its dirname
    // keeps both where coreutils keeps one; both name the root.
    std::string rootTwice = utf8(directoryName("//"));
    EXPECT_TRUE(rootTwice == "/" || rootTwice == "//") << rootTwice;
    // Here the function departs from the command, which prints "." for an empty operand.
    EXPECT_TRUE(directoryName("").isNull());
    EXPECT_TRUE(directoryName(String()).isNull());
}

TEST_F(FileSystem, ExistenceSizesAndTimesMatchStat) {
    touch("f\xC3\xA9", std::string(12345, 'x'));
    String file = fromUTF8(path("f\xC3\xA9"));
    EXPECT_TRUE(fileExists(file));
    EXPECT_TRUE(fileExists(fromUTF8(m_dir)));
    EXPECT_FALSE(fileExists(fromUTF8(path("missing"))));
    EXPECT_FALSE(fileExists(""));
    EXPECT_FALSE(fileExists(String()));

    // A starting value no file size can have, so a call that returns true without storing anything
    // is noticed.
    long long size = -5;
    ASSERT_TRUE(getFileSize(file, size));
    EXPECT_EQ(std::to_string(size) + "\n", run("stat -c %s " + shellQuoted(path("f\xC3\xA9"))));
    long time = -5;
    ASSERT_TRUE(getFileModificationTime(file, time));
    EXPECT_EQ(std::to_string(time) + "\n", run("stat -c %Y " + shellQuoted(path("f\xC3\xA9"))));

    // Sizes past 32 bits come through whole (a sparse file takes no space).
    ASSERT_EQ(truncate(path("f\xC3\xA9").c_str(), 5LL << 30), 0);
    ASSERT_TRUE(getFileSize(file, size));
    // 5 << 30 is 5368709120; cut to 32 bits it would come out as 1073741824.
    EXPECT_EQ(size, 5LL << 30);
    EXPECT_EQ(std::to_string(size) + "\n", run("stat -c %s " + shellQuoted(path("f\xC3\xA9"))));

    // Failures leave the outputs alone.
    size = -5;
    time = -5;
    EXPECT_FALSE(getFileSize(fromUTF8(path("missing")), size));
    EXPECT_FALSE(getFileModificationTime(fromUTF8(path("missing")), time));
    EXPECT_EQ(size, -5);
    EXPECT_EQ(time, -5);
}

TEST_F(FileSystem, PathsHoldingANulNameNoFile) {
    // The system would see "<dir>/f" and act on it.
    touch("f", "x");
    // The NUL is added as a counted string, since a literal holding it would end there when
    // converted.
    std::string bytes = path("f") + std::string(1, '\0') + "tail";
    Zarn::Vector<UChar> units;
    // Going through unsigned char keeps bytes above 0x7F from being sign-extended into wrong
    // units.
    for (unsigned char c : bytes)
        units.append(static_cast<UChar>(c));
    String withNul(units.data(), static_cast<unsigned>(units.size()));
    long long size = -5;
    EXPECT_FALSE(fileExists(withNul));
    EXPECT_FALSE(getFileSize(withNul, size));
    EXPECT_FALSE(deleteFile(withNul));
    EXPECT_FALSE(makeAllDirectories(withNul));
    EXPECT_TRUE(listDirectory(withNul, ".*").isEmpty());
    // Had deleteFile stopped at the NUL, "f" would be gone by now.
    EXPECT_TRUE(fileExists(fromUTF8(path("f"))));
}

TEST_F(FileSystem, DeletesFilesAndEmptyDirectories) {
    touch("file");
    ASSERT_EQ(mkdir(path("empty").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(path("full").c_str(), 0700), 0);
    touch("full/inside");

    EXPECT_FALSE(deleteFile(fromUTF8(path("empty"))));
    EXPECT_TRUE(deleteFile(fromUTF8(path("file"))));
    EXPECT_FALSE(fileExists(fromUTF8(path("file"))));
    EXPECT_FALSE(deleteFile(fromUTF8(path("file"))));
    EXPECT_FALSE(deleteFile(""));

    EXPECT_FALSE(deleteEmptyDirectory(fromUTF8(path("full"))));
    EXPECT_TRUE(deleteEmptyDirectory(fromUTF8(path("empty"))));
    EXPECT_FALSE(fileExists(fromUTF8(path("empty"))));
    EXPECT_FALSE(deleteEmptyDirectory(""));
}

TEST_F(FileSystem, MakeAllDirectoriesMatchesMkdirP) {
    // Two trees start out identical; makeAllDirectories works in one and mkdir -p in the other, so
    // both results and final contents can be compared.
    ASSERT_EQ(mkdir(path("ours").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(path("theirs").c_str(), 0700), 0);
    touch("ours/file");
    touch("theirs/file");
    // The order matters: repeated paths meet directories made earlier in the loop, and
    // "file/below" must fail because "file" is a regular file.
    for (const char* relative : {"a/b/c", "a/b/d", "a/b/c/", "x//y///z", "\xC3\xBC/\xC3\xB6",
                                 "file/below", "a/b/c", "deep/1/2/3/4/5/6/7/8/9"}) {
        SCOPED_TRACE(relative);
        int status;
        run("mkdir -p " + shellQuoted(path("theirs/") + relative) + " 2>/dev/null", &status);
        EXPECT_EQ(makeAllDirectories(fromUTF8(path("ours/") + relative)), status == 0);
    }
    // Prints type and path of each entry. Changing directory first makes the paths relative and so
    // comparable, and sorting removes find's arbitrary order. Modes are left out because mkdir -p
    // derives them from the umask.
    EXPECT_EQ(run("cd " + shellQuoted(path("ours")) + " && find . -printf '%y %p\\n' | sort"),
              run("cd " + shellQuoted(path("theirs")) + " && find . -printf '%y %p\\n' | sort"));
    // New directories are private to their owner.
    EXPECT_EQ(run("stat -c %a " + shellQuoted(path("ours/deep/1/2"))), "700\n");

    // Existing directories need no mkdir, even where none could be made.
    EXPECT_TRUE(makeAllDirectories("/"));
    EXPECT_TRUE(makeAllDirectories("/proc/self"));
    EXPECT_FALSE(makeAllDirectories("/proc/new/dir"));
    EXPECT_FALSE(makeAllDirectories(""));
}

// The names listDirectory gives, without the directory part, sorted.
std::vector<std::string> listedNames(const std::string& dir, const String& filter) {
    std::vector<std::string> names;
    for (const String& entry : listDirectory(fromUTF8(dir), filter)) {
        std::string full = utf8(entry);
        // Each entry must begin with the directory and one slash; the same size() + 1 characters
        // are then cut off, so "/d/a.txt" in "/d" gives "a.txt".
        EXPECT_EQ(full.compare(0, dir.size() + 1, dir + "/"), 0) << full;
        names.push_back(full.substr(dir.size() + 1));
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(FileSystem, ListDirectoryFiltersLikeGrepE) {
    for (const char* name : {"a.txt", "b.TXT", "c.png", ".hidden", "\xC3\xBC.txt", "aa", "aaa"})
        touch(name);
    ASSERT_EQ(mkdir(path("sub").c_str(), 0700), 0);
    for (const char* filter : {"", ".*", "\\.txt$", "^[ab]", "\xC3\xBC", "^\\.", "a{2,}",
                               "^(sub|c\\.png)$", "[[:upper:]]", "nothing"}) {
        SCOPED_TRACE(filter);
        int status;
        // The status is taken but not checked, because grep exits with 1 when no name matches, as
        // for "nothing". The C locale makes grep match bytes, independent of the user's settings.
        std::vector<std::string> expected = lines(run(
            "cd " + shellQuoted(m_dir) + " && ls -a | LC_ALL=C grep -E -- " + shellQuoted(filter),
            &status));
        // Both sides need the same byte order, as ls sorts by locale.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listedNames(m_dir, fromUTF8(filter)), expected);
    }
    // A null filter is the empty one, which matches every name.
    EXPECT_EQ(listedNames(m_dir, String()).size(), 10U);
}

TEST_F(FileSystem, ListDirectoryFailuresGiveEmptyLists) {
    touch("x");
    EXPECT_TRUE(listDirectory(fromUTF8(m_dir), "(").isEmpty());
    EXPECT_TRUE(listDirectory(fromUTF8(m_dir), "a{1").isEmpty());
    EXPECT_TRUE(listDirectory(fromUTF8(path("missing")), ".*").isEmpty());
    // "x" exists but is a regular file, so it cannot be listed.
    EXPECT_TRUE(listDirectory(fromUTF8(path("x")), ".*").isEmpty());
    EXPECT_TRUE(listDirectory("", ".*").isEmpty());
}

TEST(FileSystemStubs, UnsupportedCallsFail) {
    // An arbitrary value that the failing calls must leave as it is.
    int handle = 7;
    EXPECT_EQ(openTemporaryFile("prefix", handle).length(), 0U);
    EXPECT_EQ(handle, 7);
    EXPECT_EQ(writeToFile(handle, "abc", 3), -1);
    closeFile(handle);
    EXPECT_EQ(handle, 7);
    EXPECT_FALSE(unloadModule(nullptr));
}

} // namespace
