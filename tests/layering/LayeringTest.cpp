// The layering rule of the tree, stated once here (the READMEs point to this file):
//
// The engine's units (engine/) and the stand-ins for the rest of the engine (outside/core) are
// sorted into areas, and the areas are ordered, lowest first:
//
//   platform   engine/platform, core/platform, core/recorders (any stand-in may record calls)
//   graphics   engine/graphics, core/graphics
//   network    engine/loader/network, core/loader/network
//   cache      engine/loader/cache, core/loader/cache
//   dom        engine/document/dom, core/dom, core/html
//   style      engine/document/style, core/style, core/css
//   rendering  engine/document/rendering, core/rendering
//   animation  engine/document/animation, core/animation
//   editing    engine/document/editing, core/editing
//   loader     the rest of engine/loader, core/loader, core/page
//   bindings   engine/bindings, core/bindings
//
// A file of an area includes only headers of its own area and of lower areas, in either tree
// (the engine half and the core half of one area are one), followed through every header it
// reaches. Below all areas sit the template library (zarn) and the script engine (qvl). The
// few places where a source file reaches upward, as the rest of the engine does, are listed in
// `reachesUp` below, each with its reason; a header never does.
//
// outside/ keeps an order of its own: zarn includes only zarn, qvl only qvl and zarn, targetos
// only targetos. The os/ pieces see only the target OS, never the engine.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Area {
    std::string_view name;
    std::vector<std::string_view> folders; // below the source root
};

// Lowest first; a file belongs to the area of the longest folder that holds it.
const std::array<Area, 11> areas = {{
    {"platform", {"engine/platform", "outside/core/platform", "outside/core/recorders"}},
    {"graphics", {"engine/graphics", "outside/core/graphics"}},
    {"network", {"engine/loader/network", "outside/core/loader/network"}},
    {"cache", {"engine/loader/cache", "outside/core/loader/cache"}},
    {"dom", {"engine/document/dom", "outside/core/dom", "outside/core/html"}},
    {"style", {"engine/document/style", "outside/core/style", "outside/core/css"}},
    {"rendering", {"engine/document/rendering", "outside/core/rendering"}},
    {"animation", {"engine/document/animation", "outside/core/animation"}},
    {"editing", {"engine/document/editing", "outside/core/editing"}},
    {"loader", {"engine/loader", "outside/core/loader", "outside/core/page"}},
    {"bindings", {"engine/bindings", "outside/core/bindings"}},
}};

struct ReachUp {
    std::string_view file;
    std::string_view area;
    std::string_view why;
};

// Source files (never headers) that include headers of a higher area.
const std::array<ReachUp, 11> reachesUp = {{
    {"outside/core/dom/Document.cpp", "style", "the document makes its style selector"},
    {"outside/core/dom/Document.cpp", "rendering",
     "the document makes the arena, view and accessibility cache of its render tree"},
    {"outside/core/dom/Node.cpp", "style", "a node gives its renderer's style"},
    {"outside/core/dom/Node.cpp", "rendering", "a node attaches and destroys its renderer"},
    {"outside/core/dom/Range.cpp", "editing", "a range's text walks visible positions"},
    {"outside/core/html/HTMLFrameElementBase.cpp", "style", "a frame element cleans up its URL"},
    {"engine/document/dom/SelectorNodeList.cpp", "style", "selectors match through the style"},
    {"engine/document/style/StyleCachedImage.cpp", "rendering",
     "a style image makes the renderer a client of its cached image"},
    {"engine/document/rendering/HitTestResult.cpp", "loader",
     "a link's target frame is looked up in the frame tree"},
    {"engine/loader/network/BCFormDataVmo.cpp", "loader",
     "a body's generated files come from the page's client"},
    {"outside/core/page/ScriptController.cpp", "bindings",
     "the frame's script side makes the global object it holds"},
}};

const fs::path root = VELMORA_SOURCE_DIR;

std::string fromRoot(const fs::path& p) {
    return fs::relative(p, root).generic_string();
}

bool isSource(const fs::path& p) {
    const auto ext = p.extension();
    return ext == ".cpp" || ext == ".c" || ext == ".h";
}

bool isUnder(std::string_view path, std::string_view folder) {
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
           path[folder.size()] == '/';
}

// The rank of the area holding `path`, or -1.
int areaOf(std::string_view path) {
    int best = -1;
    size_t bestLength = 0;
    for (size_t rank = 0; rank < areas.size(); ++rank) {
        for (std::string_view folder : areas[rank].folders) {
            if (isUnder(path, folder) && folder.size() > bestLength) {
                best = static_cast<int>(rank);
                bestLength = folder.size();
            }
        }
    }
    return best;
}

int rankOf(std::string_view name) {
    for (size_t rank = 0; rank < areas.size(); ++rank) {
        if (areas[rank].name == name)
            return static_cast<int>(rank);
    }
    ADD_FAILURE() << "no area " << name;
    return -1;
}

// The quoted name of an `#include "..."` line, or empty.
std::string quotedInclude(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#')
        return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0)
        return {};
    const size_t open = line.find('"', i + 7);
    const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos)
        return {};
    return line.substr(open + 1, close - open - 1);
}

struct Include {
    int line;
    std::string name;     // as written
    std::string resolved; // relative to the root; empty when it names no file of the tree
};

// Every source file of the tree with its quoted includes, resolved as the build does: beside the
// including file first, then below engine/, outside/, os/ and tests/.
class Tree {
public:
    Tree() {
        for (const char* top : {"engine", "outside", "os", "tools"}) {
            for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
                if (entry.is_regular_file() && isSource(entry.path()))
                    read(entry.path());
            }
        }
    }

    const std::map<std::string, std::vector<Include>>& files() const { return m_files; }

    // The first header reached from `file` through headers whose area is above `rank`, as the
    // chain of files from `file` to it; empty when there is none.
    std::vector<std::string> firstBreach(const std::string& file, int rank) const {
        std::map<std::string, std::string> cameFrom{{file, ""}};
        std::vector<std::string> queue{file};
        for (size_t next = 0; next < queue.size(); ++next) {
            const auto found = m_files.find(queue[next]);
            if (found == m_files.end())
                continue;
            for (const Include& include : found->second) {
                if (include.resolved.empty() || cameFrom.count(include.resolved))
                    continue;
                cameFrom[include.resolved] = queue[next];
                if (areaOf(include.resolved) > rank) {
                    std::vector<std::string> chain{include.resolved};
                    for (std::string at = queue[next]; !at.empty(); at = cameFrom[at])
                        chain.insert(chain.begin(), at);
                    return chain;
                }
                queue.push_back(include.resolved);
            }
        }
        return {};
    }

private:
    void read(const fs::path& path) {
        std::vector<Include> includes;
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::string name = quotedInclude(line);
            if (!name.empty())
                includes.push_back({number, name, resolve(path, name)});
        }
        m_files[fromRoot(path)] = std::move(includes);
    }

    static std::string resolve(const fs::path& from, const std::string& name) {
        std::vector<fs::path> candidates{from.parent_path() / name};
        for (const char* top : {"engine", "outside", "os", "tests"})
            candidates.push_back(root / top / name);
        for (const fs::path& candidate : candidates) {
            if (fs::is_regular_file(candidate))
                return fromRoot(candidate.lexically_normal());
        }
        return {};
    }

    std::map<std::string, std::vector<Include>> m_files;
};

const Tree& tree() {
    static const Tree t;
    return t;
}

std::string describe(const std::vector<std::string>& chain) {
    std::string text;
    for (const std::string& file : chain) {
        text += text.empty() ? "" : " -> ";
        text += file + " (" + std::string(areas[static_cast<size_t>(areaOf(file))].name) + ")";
    }
    return text;
}

TEST(Layering, EveryEngineAndCoreFileHasAnArea) {
    int files = 0;
    for (const auto& [file, includes] : tree().files()) {
        if (isUnder(file, "engine") || isUnder(file, "outside/core")) {
            ++files;
            EXPECT_GE(areaOf(file), 0) << file << " lies in no area";
        }
    }
    EXPECT_GT(files, 500);
}

TEST(Layering, AreasIncludeOnlyTheirOwnAndLowerAreasThroughEveryHeader) {
    for (const auto& [file, includes] : tree().files()) {
        const int rank = areaOf(file);
        if (rank < 0)
            continue;
        // A listed source file may reach up to its listed areas, but no further through them.
        int reach = rank;
        for (const ReachUp& up : reachesUp) {
            if (up.file == file)
                reach = std::max(reach, rankOf(up.area));
        }
        const std::vector<std::string> chain = tree().firstBreach(file, reach);
        EXPECT_TRUE(chain.empty()) << describe(chain);
    }
}

// The list only shrinks: an entry that no longer reaches up, or names a header, fails.
TEST(Layering, EveryListedReachUpIsStillNeeded) {
    for (const ReachUp& up : reachesUp) {
        EXPECT_NE(fs::path(up.file).extension(), ".h") << up.file << ": headers never reach up";
        const auto found = tree().files().find(std::string(up.file));
        if (found == tree().files().end()) {
            ADD_FAILURE() << up.file << " is gone";
            continue;
        }
        bool reaches = false;
        for (const Include& include : found->second)
            reaches |= !include.resolved.empty() && areaOf(include.resolved) == rankOf(up.area);
        EXPECT_TRUE(reaches) << up.file << " no longer includes " << up.area;
    }
}

// The outside libraries, the hobby OS and the host tools keep to their own folders.
TEST(Layering, OutsideLibrariesAndOsPiecesKeepTheirOrder) {
    const std::map<std::string, std::set<std::string>> allowed = {
        {"outside/zarn", {"outside/zarn"}},
        {"outside/qvl", {"outside/qvl", "outside/zarn"}},
        {"outside/targetos", {"outside/targetos"}},
        {"os", {"os", "outside/targetos"}},
        {"tools", {"tools"}},
    };
    for (const auto& [file, includes] : tree().files()) {
        for (const auto& [folder, permitted] : allowed) {
            if (!isUnder(file, folder))
                continue;
            for (const Include& include : includes) {
                bool ok = include.resolved.empty();
                for (const std::string& p : permitted)
                    ok |= isUnder(include.resolved, p);
                EXPECT_TRUE(ok) << file << ":" << include.line << " (" << folder << ") includes "
                                << include.resolved;
            }
        }
    }
    // Every folder of outside/ has its place: the three above, or core's areas.
    for (const auto& entry : fs::directory_iterator(root / "outside")) {
        const std::string name = fromRoot(entry.path());
        if (entry.is_directory()) {
            EXPECT_TRUE(allowed.count(name) || name == "outside/core") << name << " has no rule";
        }
    }
}

// Engine and core code may use zarn and qvl below them, but nothing of the hobby OS or tests.
TEST(Layering, EngineAndCoreSeeNoOsPieceAndNoTest) {
    for (const auto& [file, includes] : tree().files()) {
        if (areaOf(file) < 0)
            continue;
        for (const Include& include : includes) {
            EXPECT_TRUE(include.resolved.empty() || areaOf(include.resolved) >= 0 ||
                        isUnder(include.resolved, "outside/zarn") ||
                        isUnder(include.resolved, "outside/qvl"))
                << file << ":" << include.line << " includes " << include.resolved;
        }
    }
}

} // namespace
