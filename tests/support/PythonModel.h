#pragma once
// Runs one of the Python models kept beside the tests (/usr/bin/python3 <source>/<script>) and
// gives what it printed. Empty, with `error` set, when python3 is missing or the model fails.

#include <cstdio>
#include <string>
#include <unistd.h>

namespace PythonModel {

inline std::string run(const std::string& script, std::string& error) {
    static const char python[] = "/usr/bin/python3";
    if (access(python, X_OK) != 0) {
        error = std::string(python) + " is missing: the model " + script + " needs python3";
        return {};
    }
    const std::string command =
        std::string(python) + " " + VELMORA_SOURCE_DIR + "/" + script + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        error = "cannot run " + command;
        return {};
    }
    std::string output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    if (pclose(pipe) != 0) {
        error = "the model " + script + " failed: " + output;
        return {};
    }
    if (output.empty())
        error = "the model " + script + " printed nothing";
    return output;
}

} // namespace PythonModel
