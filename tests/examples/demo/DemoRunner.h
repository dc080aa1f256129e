#pragma once
// The demo program run as a user runs it, in a scratch folder of its own, with what the tests of
// its units need to see: its output and status, its peak memory, its standard error on a
// terminal, its standard output on a device of the test's choosing, and a run without root's
// rights, which would read any folder.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace DemoRunning {

struct RunOptions {
    std::string stdoutPath = "stdout.txt"; // in the scratch folder, or absolute
    std::string stderrPath = "stderr.txt"; // in the scratch folder
    bool stderrOnTerminal = false;         // a pseudo-terminal, as a user's shell gives it
    bool stdoutClosed = false;             // as `>&-` leaves it
    bool stderrClosed = false;             // as `2>&-` leaves it
    bool withoutRoot = false;              // as the user "nobody" when the tests run as root
};

struct RunResult {
    int status = -1; // the exit status; -1 when it did not exit (killed, or hung)
    std::string out; // standard output, when it went to a file
    std::string err; // standard error, as the terminal got it with stderrOnTerminal
    long peakKilobytes = 0;
};

inline std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The line of the summary table that starts with the file's name.
inline std::string tableLine(const std::string& out, const std::string& name) {
    size_t at = out.starts_with(name + " ") ? 0 : out.find("\n" + name + " ");
    if (at == std::string::npos)
        return "<no line for " + name + ">";
    at += at ? 1 : 0;
    return out.substr(at, out.find('\n', at) - at);
}

class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/velmora-demo-scratch-XXXXXX";
        ASSERT_TRUE(mkdtemp(folder));
        m_folder = folder;
        // A run without root's rights writes its output here too.
        ASSERT_EQ(chmod(folder, 0777), 0);
    }
    void TearDown() override {
        std::string command = "chmod -R u+rwx '" + m_folder + "' && rm -rf '" + m_folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    std::string at(const std::string& name) const { return m_folder + "/" + name; }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(at(name), std::ios::binary) << bytes;
    }

    // The demo as a child of this process, in the scratch folder: standard output to the
    // options' file, standard error to stderr.txt or to the terminal side given.
    pid_t start(const std::vector<std::string>& arguments, const RunOptions& options = {},
                int terminalSide = -1) {
        std::string stdoutPath =
            options.stdoutPath.starts_with("/") ? options.stdoutPath : at(options.stdoutPath);
        pid_t child = fork();
        if (!child) {
            if (chdir(m_folder.c_str()))
                _exit(126);
            if (options.withoutRoot && !geteuid() && (setgid(65534) || setuid(65534)))
                _exit(126);
            int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = terminalSide >= 0
                          ? terminalSide
                          : open(options.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0)
                _exit(126);
            for (int fd : {out, err}) {
                if (fd > STDERR_FILENO)
                    close(fd);
            }
            if (options.stdoutClosed)
                close(STDOUT_FILENO);
            if (options.stderrClosed)
                close(STDERR_FILENO);
            std::vector<char*> argv = {const_cast<char*>(VELMORA_DEMO_PROGRAM)};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(VELMORA_DEMO_PROGRAM, argv.data());
            _exit(127);
        }
        return child;
    }

    // Runs the demo with the arguments and waits for it, up to two minutes.
    RunResult run(const std::vector<std::string>& arguments, const RunOptions& options = {}) {
        int terminal = -1;
        int terminalSide = -1;
        if (options.stderrOnTerminal &&
            openpty(&terminal, &terminalSide, nullptr, nullptr, nullptr))
            ADD_FAILURE() << "no pseudo-terminal: " << strerror(errno);
        std::string stdoutPath =
            options.stdoutPath.starts_with("/") ? options.stdoutPath : at(options.stdoutPath);
        pid_t child = start(arguments, options, terminalSide);
        if (terminalSide >= 0)
            close(terminalSide);
        RunResult result;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (;;) {
            if (terminal >= 0)
                drainTerminal(terminal, result.err);
            int status = 0;
            struct rusage usage = {};
            pid_t ended = wait4(child, &status, WNOHANG, &usage);
            if (ended == child) {
                result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                result.peakKilobytes = usage.ru_maxrss;
                break;
            }
            if (std::chrono::steady_clock::now() > until) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                ADD_FAILURE() << "the demo did not end within two minutes";
                break;
            }
            if (terminal < 0)
                usleep(20000);
        }
        if (terminal >= 0) {
            drainTerminal(terminal, result.err);
            close(terminal);
        } else {
            result.err = readWhole(at(options.stderrPath));
        }
        if (!options.stdoutPath.starts_with("/"))
            result.out = readWhole(stdoutPath);
        return result;
    }

    // Runs the shell commands (no single quotes among them) in the scratch folder, in a mount
    // namespace of their own, which goes with them, with what `mount` gives ("-t tmpfs -o
    // size=1m tmpfs", say) mounted over demo-out/, which must be there; "$0" is the demo and the
    // arguments, quoted, follow it. True when the commands end with status 0; the mount needs
    // root's rights, and exits 100 without them.
    bool runWithOutputMounted(const std::string& mount, const std::string& commands,
                              const std::vector<std::string>& arguments) {
        std::string script = "cd '" + m_folder +
                             "' && unshare --mount --propagation private sh -c 'mount " + mount +
                             " demo-out || exit 100; " + commands + "' '" VELMORA_DEMO_PROGRAM "'";
        for (const std::string& argument : arguments)
            script += " '" + argument + "'";
        return std::system(script.c_str()) == 0;
    }

    std::string m_folder;

private:
    // What the terminal has for its reader so far, waiting at most 20 ms for the first of it.
    static void drainTerminal(int terminal, std::string& into) {
        struct pollfd ready = {terminal, POLLIN, 0};
        for (int wait = 20; poll(&ready, 1, wait) > 0; wait = 0) {
            char chunk[4096];
            ssize_t got = read(terminal, chunk, sizeof chunk);
            if (got <= 0)
                return;
            into.append(chunk, static_cast<size_t>(got));
        }
    }
};

} // namespace DemoRunning
