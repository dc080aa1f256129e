// Guards the layering of the tree by the `#include "folder/..."` lines of each source folder.
// Inside engine/ each subsystem includes only the ones below it (the frame lookup is the one call
// from document into loader). outside/ has an order of its own: zarn stands alone, qvl builds on
// zarn, core on both and on engine/platform, graphics, document and loader (core is the rest of
// the engine and shares its library), targetos on nothing. The os/ pieces see only the target OS,
// never the engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using Folders = std::set<std::string>;

const Folders engineSubsystems = {"platform", "graphics", "document", "loader", "bindings"};

// Calls `visit(file, lineNumber, line, folder)` for every quoted include that names a folder,
// in every .cpp, .c and .h below `dir`; returns how many files were read.
int forEachFolderInclude(const fs::path& dir,
                         const std::function<void(const fs::path&, int, const std::string&,
                                                  const std::string&)>& visit) {
    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([A-Za-z0-9_]+)/)re");
    int filesRead = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".c" && ext != ".h"))
            continue;
        ++filesRead;
        std::ifstream in(entry.path());
        std::string line;
        int lineNumber = 0;
        while (std::getline(in, line)) {
            ++lineNumber;
            std::smatch m;
            if (std::regex_search(line, m, includeLine))
                visit(entry.path(), lineNumber, line, m[1]);
        }
    }
    return filesRead;
}

std::string where(const fs::path& file, int lineNumber) {
    return fs::relative(file, VELMORA_SOURCE_DIR).string() + ":" + std::to_string(lineNumber);
}

Folders with(Folders folders, const Folders& more) {
    folders.insert(more.begin(), more.end());
    return folders;
}

TEST(Layering, EngineFoldersIncludeOnlyLowerSubsystems) {
    const std::map<std::string, Folders> lower = {
        {"platform", {"platform"}},
        {"graphics", {"platform", "graphics"}},
        {"loader", {"platform", "graphics", "loader"}},
        {"document", {"platform", "graphics", "document", "loader"}},
        {"bindings", {"platform", "graphics", "document", "loader", "bindings"}},
    };
    const fs::path engine = fs::path(VELMORA_SOURCE_DIR) / "engine";
    int filesRead = 0;
    for (const auto& [subsystem, allowed] : lower) {
        if (!fs::exists(engine / subsystem))
            continue;
        // Any stand-in but the target OS's; no os/ piece.
        const Folders permitted = with(allowed, {"zarn", "qvl", "core"});
        filesRead += forEachFolderInclude(
            engine / subsystem, [&](const fs::path& file, int lineNumber, const std::string& line,
                                    const std::string& folder) {
                if (!permitted.count(folder))
                    ADD_FAILURE() << where(file, lineNumber) << " (" << subsystem << ") includes "
                                  << folder << ": " << line;
            });
    }
    EXPECT_GT(filesRead, 0);
}

TEST(Layering, OutsideLibrariesKeepTheirOrder) {
    const std::map<std::string, Folders> allowed = {
        {"zarn", {"zarn"}},
        {"qvl", {"qvl", "zarn"}},
        // The font stand-ins fill in graphics' own classes (glyph pages, font data).
        // The cookie manager keeps the loader's cookie maps; the request and response
        // stand-ins hold its bodies and header maps; the element stand-in keeps its attributes
        // in the document subsystem's attribute maps.
        {"core", {"core", "zarn", "qvl", "platform", "graphics", "document", "loader"}},
        {"targetos", {"targetos"}},
    };
    const fs::path outside = fs::path(VELMORA_SOURCE_DIR) / "outside";
    for (const auto& [library, permitted] : allowed) {
        ASSERT_TRUE(fs::exists(outside / library)) << library;
        forEachFolderInclude(outside / library,
                             [&](const fs::path& file, int lineNumber, const std::string& line,
                                 const std::string& folder) {
                                 if (!permitted.count(folder))
                                     ADD_FAILURE() << where(file, lineNumber) << " (" << library
                                                   << ") includes " << folder << ": " << line;
                             });
    }
    // Every folder of outside/ has its place in the order above.
    for (const auto& entry : fs::directory_iterator(outside)) {
        if (entry.is_directory()) {
            EXPECT_TRUE(allowed.count(entry.path().filename().string()))
                << entry.path().filename() << " has no rule";
        }
    }
}

TEST(Layering, OsPiecesSeeOnlyTheTargetOs) {
    const fs::path os = fs::path(VELMORA_SOURCE_DIR) / "os";
    const Folders forbidden = with(engineSubsystems, {"zarn", "qvl", "core"});
    const int filesRead =
        forEachFolderInclude(os, [&](const fs::path& file, int lineNumber, const std::string& line,
                                     const std::string& folder) {
            if (forbidden.count(folder))
                ADD_FAILURE() << where(file, lineNumber) << " includes engine code: " << line;
        });
    EXPECT_GT(filesRead, 0);
}

} // namespace
