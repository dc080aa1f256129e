// File: modes, closed-file results, whole-file reads over short reads, partial writes.
#include "platform/File.h"

#include "ScratchDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <pthread.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Tessaron;

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

int openDescriptorCount() {
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    while (readdir(dir))
        ++count;
    closedir(dir);
    return count;
}

// The bytes of a buffer from File::read, which the test then frees.
std::string taken(char* buffer, size_t size) {
    if (!buffer)
        return "<null>";
    std::string bytes(buffer, size);
    EXPECT_EQ(buffer[size], '\0');
    Zarn::fastFree(buffer);
    return bytes;
}

using FileTest = ScratchDirectoryTest;

TEST_F(FileTest, ClosedFileResults) {
    File file(path("never").c_str());
    EXPECT_EQ(file.read(10), nullptr);
    EXPECT_EQ(file.write("abc", 3), -1);
    file.write(String("abc"));
    EXPECT_EQ(file.getSize(), -1);
    EXPECT_EQ(file.close(), -1);
    EXPECT_EQ(access(path("never").c_str(), F_OK), -1);

    // Modes other than 'r' and 'w' open nothing; a missing file cannot be read.
    EXPECT_EQ(file.open('a'), -1);
    EXPECT_EQ(file.open('r'), -1);
    EXPECT_EQ(file.close(), -1);
    UChar withNul[] = {'/', 't', 'm', 'p', 0, 'x'};
    EXPECT_EQ(File(String(withNul, 6)).open('w'), -1);
    EXPECT_EQ(File("").open('w'), -1);
}

TEST_F(FileTest, WritesAndReadsTheWholeFile) {
    std::string name = path("t\xC3\xA9st");
    File out(String::fromUTF8(name.c_str()));
    ASSERT_GE(out.open('w'), 0);
    EXPECT_EQ(out.write("bytes\0", 6), 6);
    // Non-ASCII text goes out as its full UTF-8 sequence.
    const UChar text[] = {'-', 0xE9, 0x20AC, 0xD83D, 0xDE00};
    out.write(String(text, 5));
    EXPECT_EQ(out.getSize(), 16);
    EXPECT_EQ(out.close(), 0);
    EXPECT_EQ(contents(name), std::string("bytes\0-\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 16));

    File in(String::fromUTF8(name.c_str()));
    ASSERT_GE(in.open('r'), 0);
    long long size = in.getSize();
    EXPECT_EQ(taken(in.read(static_cast<unsigned>(size)), 16), contents(name));
    // At the end nothing is left: zeros and the NUL.
    EXPECT_EQ(taken(in.read(4), 4), std::string(4, '\0'));
    EXPECT_EQ(taken(in.read(0), 0), "");
}

TEST_F(FileTest, ShortFileLeavesZerosAfterItsBytes) {
    std::ofstream(path("short")) << "abc";
    File file(path("short").c_str());
    ASSERT_GE(file.open('r'), 0);
    EXPECT_EQ(taken(file.read(8), 8), std::string("abc\0\0\0\0\0", 8));
}

TEST_F(FileTest, RefusesTheSizeOfAFailedGetSize) {
    std::ofstream(path("f")) << "abc";
    File file(path("f").c_str());
    ASSERT_GE(file.open('r'), 0);
    // getSize()'s -1 becomes 0xFFFFFFFF, whose size + 1 wraps to 0.
    EXPECT_EQ(file.read(static_cast<unsigned>(-1)), nullptr);
    EXPECT_EQ(file.read(UINT_MAX), nullptr);
}

TEST_F(FileTest, OpeningForWritingTruncatesAndReopeningClosesFirst) {
    std::ofstream(path("f")) << "old contents";
    File file(path("f").c_str());
    int before = openDescriptorCount();
    ASSERT_GE(file.open('r'), 0);
    ASSERT_GE(file.open('r'), 0);
    ASSERT_GE(file.open('w'), 0);
    EXPECT_EQ(openDescriptorCount(), before + 1);
    EXPECT_EQ(contents(path("f")), "");
    EXPECT_EQ(file.getSize(), 0);
    EXPECT_EQ(file.write("new", 3), 3);
    EXPECT_EQ(file.close(), 0);
    EXPECT_EQ(openDescriptorCount(), before);
    EXPECT_EQ(contents(path("f")), "new");

    {
        File destroyed(path("f").c_str());
        ASSERT_GE(destroyed.open('r'), 0);
    }
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST_F(FileTest, GetSizeKeepsThePosition) {
    std::ofstream(path("f")) << "0123456789";
    File file(path("f").c_str());
    ASSERT_GE(file.open('r'), 0);
    EXPECT_EQ(taken(file.read(3), 3), "012");
    EXPECT_EQ(file.getSize(), 10);
    EXPECT_EQ(taken(file.read(3), 3), "345");
}

TEST_F(FileTest, ReadGathersShortReadsFromAPipe) {
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    std::string sent;
    for (int i = 0; i < 5000; ++i)
        sent += static_cast<char>('a' + i % 26);
    // The writer sends in pieces, so each read of the pipe returns only part of the text.
    std::thread writer([&] {
        int fd = ::open(path("fifo").c_str(), O_WRONLY);
        for (size_t at = 0; at < sent.size(); at += 700) {
            size_t n = std::min<size_t>(700, sent.size() - at);
            EXPECT_EQ(::write(fd, sent.data() + at, n), static_cast<ssize_t>(n));
            usleep(2000);
        }
        ::close(fd);
    });
    File file(path("fifo").c_str());
    ASSERT_GE(file.open('r'), 0);
    EXPECT_EQ(taken(file.read(6000), 5000), sent);
    writer.join();
}

// Runs in a child process with a file-size limit of 1000 bytes, which makes the system take
// only part of a write; the exit status tells what went wrong.
[[noreturn]] void writePastTheSizeLimit(const std::string& name) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = 1000;
    setrlimit(RLIMIT_FSIZE, &limit);
    File file(name.c_str());
    if (file.open('w') < 0)
        _exit(10);
    std::string bytes(5000, 'x');
    if (file.write(bytes.data(), 5000) != 1000)
        _exit(11);
    // Nothing more fits: a failure, not a count of 0 bytes taken.
    if (file.write(bytes.data(), 10) != -1)
        _exit(12);
    file.close();
    _exit(contents(name).size() == 1000 ? 0 : 13);
}

TEST_F(FileTest, PartialWriteReportsTheCountWritten) {
    EXPECT_EXIT(writePastTheSizeLimit(path("limited")), ::testing::ExitedWithCode(0), "");
}

void ignoreSignal(int) {}

TEST_F(FileTest, WriteContinuesAfterInterruptedWrites) {
    // Signals without SA_RESTART cut pipe writes short (or fail them with EINTR when nothing
    // went yet); the write carries on until every byte is through.
    struct sigaction action = {}, saved;
    action.sa_handler = ignoreSignal;
    sigaction(SIGUSR1, &action, &saved);
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);

    std::string sent(4 << 20, '\0');
    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<char>(i * 7 + i / 4096);
    std::string received;
    std::thread reader([&] {
        int fd = ::open(path("fifo").c_str(), O_RDONLY);
        char buffer[16384];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof(buffer))) > 0;) {
            received.append(buffer, n);
            usleep(20);
        }
        ::close(fd);
    });
    // Opening a pipe waits for its reader, so the signals start once it is open.
    File file(path("fifo").c_str());
    int fd = file.open('w');
    EXPECT_GE(fd, 0);
    if (fd < 0)
        ::close(::open(path("fifo").c_str(), O_WRONLY)); // lets the reader finish

    std::atomic<bool> done{false};
    pthread_t writerThread = pthread_self();
    std::thread signaller([&] {
        while (!done) {
            pthread_kill(writerThread, SIGUSR1);
            usleep(200);
        }
    });
    EXPECT_EQ(file.write(sent.data(), static_cast<unsigned>(sent.size())),
              fd < 0 ? -1 : static_cast<int>(sent.size()));
    done = true;
    signaller.join();
    file.close();
    reader.join();
    sigaction(SIGUSR1, &saved, nullptr);
    EXPECT_TRUE(received == sent) << received.size() << " of " << sent.size() << " bytes";
}

} // namespace
