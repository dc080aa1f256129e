// Guards the subsystem order inside engine/: each folder may include only the folders below it
// (and outside/ stand-ins). The frame lookup is the one call from document into loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

const std::map<std::string, std::set<std::string>>& allowedIncludes() {
    static const std::map<std::string, std::set<std::string>> allowed = {
        {"platform", {"platform"}},
        {"graphics", {"platform", "graphics"}},
        {"loader", {"platform", "graphics", "loader"}},
        {"document", {"platform", "graphics", "document", "loader"}},
        {"bindings", {"platform", "graphics", "document", "loader", "bindings"}},
    };
    return allowed;
}

TEST(Layering, EngineFoldersIncludeOnlyLowerSubsystems) {
    namespace fs = std::filesystem;
    const fs::path engine = fs::path(VELMORA_SOURCE_DIR) / "engine";
    const std::regex includeLine(R"re(^\s*#\s*include\s*"([a-z]+)/)re");
    const std::set<std::string> subsystems = {"platform", "graphics", "document", "loader",
                                              "bindings"};
    int filesRead = 0;
    for (const auto& [folder, allowed] : allowedIncludes()) {
        const fs::path dir = engine / folder;
        if (!fs::exists(dir))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            ++filesRead;
            std::ifstream in(entry.path());
            std::string line;
            int lineNumber = 0;
            while (std::getline(in, line)) {
                ++lineNumber;
                std::smatch m;
                if (!std::regex_search(line, m, includeLine))
                    continue;
                const std::string target = m[1];
                if (subsystems.count(target) && !allowed.count(target))
                    ADD_FAILURE() << entry.path().string() << ":" << lineNumber << " (" << folder
                                  << ") includes " << target << ": " << line;
                if (target == "os")
                    ADD_FAILURE() << entry.path().string() << ":" << lineNumber
                                  << " engine code must not include os/: " << line;
            }
        }
    }
    RecordProperty("filesRead", filesRead);
}

TEST(Layering, OsPiecesDoNotIncludeTheEngine) {
    namespace fs = std::filesystem;
    const fs::path os = fs::path(VELMORA_SOURCE_DIR) / "os";
    if (!fs::exists(os))
        return;
    const std::regex engineInclude(
        R"re(^\s*#\s*include\s*"(platform|graphics|document|loader|bindings|core|qvl|zarn)/)re");
    for (const auto& entry : fs::recursive_directory_iterator(os)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line))
            if (std::regex_search(line, engineInclude))
                ADD_FAILURE() << entry.path().string() << " includes engine code: " << line;
    }
}

} // namespace
