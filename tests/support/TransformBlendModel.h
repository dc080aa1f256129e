#pragma once
// The cases of tests/outside/core/graphics/geometry/transform_blend_model.py, which computes
// transform blends with numpy and scipy independently of the engine, run at test time.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace TransformBlendModel {

struct Case {
    std::string kind; // "rotate" or "matrix"
    std::vector<double> values;
};

// Empty, with `error` set, when the model cannot run.
inline std::vector<Case> load(std::string& error) {
    const std::string command =
        std::string("/usr/bin/python3 ") + VELMORA_SOURCE_DIR +
        "/tests/outside/core/graphics/geometry/transform_blend_model.py 2>&1";
    std::vector<Case> cases;
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        if (pclose(pipe) != 0) {
            error =
                "the blend model failed (python3-numpy and python3-scipy are needed): " + output;
            return {};
        }
    }
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Case c;
        fields >> c.kind;
        for (double v; fields >> v;)
            c.values.push_back(v);
        cases.push_back(c);
    }
    if (cases.empty())
        error = "the blend model printed no cases";
    return cases;
}

} // namespace TransformBlendModel
