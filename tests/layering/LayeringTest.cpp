// The layering rule of the tree. The engine's areas, their folders and the few source files
// that reach into a higher area are listed once, in engine/areas.txt, which the build reads too;
// this test holds the tree to it, in two ways:
//
// - includes: a file of an area includes only headers of its own area and of lower areas, in
//   either tree (the engine half and the core half of one area are one), with quotes or angle
//   brackets, followed through every header it reaches; a listed source file may also reach its
//   listed areas, and no other above its own. A header never reaches up.
// - symbols: each object of velmora-engine, as this build made it, uses only symbols defined in
//   its own and lower areas, or in the areas listed for its source file; a symbol defined nowhere
//   in the engine comes from the libraries underneath.
//
// outside/ keeps an order of its own: zarn includes only zarn, qvl only qvl and zarn, targetos
// only targetos. The os/ pieces see only the target OS, never the engine.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path root = VELMORA_SOURCE_DIR;

struct Area {
    std::string name;
    std::string group;                // one object library of the engine
    std::vector<std::string> folders; // below the source root
};

struct ReachUp {
    std::string file;
    std::string area;
    std::string why;
};

// engine/areas.txt: "area <name> <group> <folders...>" lowest first, "reach <file> <area> <why>".
struct Table {
    std::vector<Area> areas;
    std::vector<ReachUp> reachesUp;
    std::vector<std::string> errors;

    Table() {
        std::ifstream in(root / "engine/areas.txt");
        if (!in)
            errors.push_back("engine/areas.txt cannot be read");
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::istringstream fields(line);
            std::string kind;
            if (!(fields >> kind) || kind[0] == '#')
                continue;
            if (kind == "area") {
                Area area;
                fields >> area.name >> area.group;
                for (std::string folder; fields >> folder;)
                    area.folders.push_back(folder);
                if (area.folders.empty())
                    errors.push_back("line " + std::to_string(number) +
                                     ": an area without folders");
                areas.push_back(std::move(area));
            } else if (kind == "reach") {
                ReachUp up;
                fields >> up.file >> up.area >> std::ws;
                std::getline(fields, up.why);
                if (up.why.empty())
                    errors.push_back("line " + std::to_string(number) +
                                     ": a reach-up says not why");
                reachesUp.push_back(std::move(up));
            } else {
                errors.push_back("line " + std::to_string(number) + ": unknown kind " + kind);
            }
        }
    }
};

const Table& table() {
    static const Table t;
    return t;
}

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

const std::vector<Area>& areas() {
    return table().areas;
}

// The rank of the area holding `path`: the area of the longest folder that holds it, or -1.
int areaOf(std::string_view path) {
    int best = -1;
    size_t bestLength = 0;
    for (size_t rank = 0; rank < areas().size(); ++rank) {
        for (std::string_view folder : areas()[rank].folders) {
            if (isUnder(path, folder) && folder.size() > bestLength) {
                best = static_cast<int>(rank);
                bestLength = folder.size();
            }
        }
    }
    return best;
}

int rankOf(std::string_view name) {
    for (size_t rank = 0; rank < areas().size(); ++rank) {
        if (areas()[rank].name == name)
            return static_cast<int>(rank);
    }
    return -1;
}

// A set of areas, one bit a rank.
using AreaSet = std::uint64_t;

AreaSet bit(int rank) {
    return rank < 0 ? 0 : AreaSet{1} << rank;
}

// The areas a file of the tree may reach: its own, the lower ones and its listed reach-ups.
AreaSet allowedFor(std::string_view file) {
    const int rank = areaOf(file);
    AreaSet allowed = bit(rank + 1) - 1;
    for (const ReachUp& up : table().reachesUp) {
        if (up.file == file)
            allowed |= bit(rankOf(up.area));
    }
    return allowed;
}

struct Include {
    int line;
    std::string name;     // as written
    std::string resolved; // relative to the root; empty when it names no file of the tree
};

// The name of an `#include "..."` or `#include <...>` line, or empty; `angled` for the second.
std::string includedName(const std::string& line, bool& angled) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#')
        return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0)
        return {};
    const size_t open = line.find_first_not_of(" \t", i + 7);
    if (open == std::string::npos || (line[open] != '"' && line[open] != '<'))
        return {};
    angled = line[open] == '<';
    const size_t close = line.find(angled ? '>' : '"', open + 1);
    if (close == std::string::npos)
        return {};
    return line.substr(open + 1, close - open - 1);
}

// Every source file of the tree with its includes, resolved as the build does: a quoted name
// beside the including file first, then either kind below engine/, outside/, os/ and tests/.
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

    // The first file of an area outside `allowed` reached from `file` through its headers, as
    // the chain of files from `file` to it; empty when there is none.
    std::vector<std::string> firstBreach(const std::string& file, AreaSet allowed) const {
        const std::vector<Reach> reaches = walk(file);
        for (const Reach& reach : reaches) {
            const int rank = areaOf(reach.file);
            if (rank < 0 || (allowed & bit(rank)))
                continue;
            std::vector<std::string> chain{reach.file};
            for (std::string at = reach.from; at != file;) {
                chain.insert(chain.begin(), at);
                for (const Reach& earlier : reaches) {
                    if (earlier.file == at) {
                        at = earlier.from;
                        break;
                    }
                }
            }
            chain.insert(chain.begin(), file);
            return chain;
        }
        return {};
    }

    // The areas of every file reached from `file` through its headers.
    AreaSet reached(const std::string& file) const {
        AreaSet areas = 0;
        for (const Reach& reach : walk(file))
            areas |= bit(areaOf(reach.file));
        return areas;
    }

private:
    struct Reach {
        std::string file;
        std::string from; // the file that includes it
    };

    // Every file of the tree reached from `file` through its includes, nearest first.
    std::vector<Reach> walk(const std::string& file) const {
        std::vector<Reach> reaches;
        std::set<std::string> seen{file};
        std::vector<std::string> queue{file};
        for (size_t next = 0; next < queue.size(); ++next) {
            const auto found = m_files.find(queue[next]);
            if (found == m_files.end())
                continue;
            for (const Include& include : found->second) {
                if (!include.resolved.empty() && seen.insert(include.resolved).second) {
                    reaches.push_back({include.resolved, queue[next]});
                    queue.push_back(include.resolved);
                }
            }
        }
        return reaches;
    }

    void read(const fs::path& path) {
        std::vector<Include> includes;
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            bool angled = false;
            std::string name = includedName(line, angled);
            if (!name.empty())
                includes.push_back({number, name, resolve(path, name, angled)});
        }
        m_files[fromRoot(path)] = std::move(includes);
    }

    static std::string resolve(const fs::path& from, const std::string& name, bool angled) {
        std::vector<fs::path> candidates;
        if (!angled)
            candidates.push_back(from.parent_path() / name);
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

std::string areaName(int rank) {
    return rank < 0 ? "no area" : areas()[static_cast<size_t>(rank)].name;
}

std::string describe(const std::vector<std::string>& chain) {
    std::string text;
    for (const std::string& file : chain) {
        text += text.empty() ? "" : " -> ";
        text += file + " (" + areaName(areaOf(file)) + ")";
    }
    return text;
}

TEST(Layering, TheTableOfAreasReadsWhole) {
    for (const std::string& error : table().errors)
        ADD_FAILURE() << "engine/areas.txt: " << error;
    ASSERT_GE(areas().size(), 2u);
    EXPECT_LE(areas().size(), 63u) << "an area set holds 63 areas";
    std::set<std::string> names;
    std::set<std::string> groups;
    for (size_t rank = 0; rank < areas().size(); ++rank) {
        const Area& area = areas()[rank];
        EXPECT_TRUE(names.insert(area.name).second) << "area " << area.name << " twice";
        // The build links a group against the one below it: its areas follow each other.
        if (rank == 0 || area.group != areas()[rank - 1].group) {
            EXPECT_TRUE(groups.insert(area.group).second) << "group " << area.group << " split";
        }
        for (const std::string& folder : area.folders)
            EXPECT_TRUE(fs::is_directory(root / folder)) << area.name << ": no folder " << folder;
    }
    for (const ReachUp& up : table().reachesUp) {
        EXPECT_GE(rankOf(up.area), 0) << up.file << " reaches into no area " << up.area;
        EXPECT_GT(rankOf(up.area), areaOf(up.file))
            << up.file << " reaches no higher to " << up.area;
    }
}

// The folders tell the order: a folder inside another belongs to the same area or a higher one,
// so that a reader who goes up the tree never steps down the areas.
TEST(Layering, NoAreaLiesInsideTheFolderOfAHigherArea) {
    for (size_t lower = 0; lower < areas().size(); ++lower) {
        for (size_t higher = lower + 1; higher < areas().size(); ++higher) {
            for (const std::string& inner : areas()[lower].folders) {
                for (const std::string& outer : areas()[higher].folders) {
                    EXPECT_FALSE(isUnder(inner, outer))
                        << areas()[lower].name << "'s folder " << inner << " lies inside " << outer
                        << " of the higher area " << areas()[higher].name;
                }
            }
        }
    }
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
        if (areaOf(file) < 0)
            continue;
        const std::vector<std::string> chain = tree().firstBreach(file, allowedFor(file));
        EXPECT_TRUE(chain.empty()) << describe(chain);
    }
}

// The list only shrinks: an entry that no longer reaches its area, or names a header, fails.
TEST(Layering, EveryListedReachUpIsStillNeeded) {
    for (const ReachUp& up : table().reachesUp) {
        EXPECT_NE(fs::path(up.file).extension(), ".h") << up.file << ": headers never reach up";
        if (!tree().files().count(up.file)) {
            ADD_FAILURE() << up.file << " is gone";
            continue;
        }
        EXPECT_TRUE(tree().reached(up.file) & bit(rankOf(up.area)))
            << up.file << " no longer reaches " << up.area;
    }
}

std::string demangled(const std::string& symbol) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : symbol;
}

// The source file an object of the engine was compiled from: CMake names it after the source's
// path from engine/, with "__" for "..".
std::string sourceOfObject(const std::string& object) {
    const size_t dir = object.find(".dir/");
    if (dir == std::string::npos || object.size() < 2 || object.substr(object.size() - 2) != ".o")
        return {};
    fs::path source = root / "engine";
    for (const fs::path& part : fs::path(object.substr(dir + 5, object.size() - 2 - (dir + 5))))
        source /= part == "__" ? fs::path("..") : part;
    return fromRoot(source.lexically_normal());
}

struct ObjectSymbols {
    std::string source;
    std::set<std::string> undefined;
};

// The global symbols of the engine's objects, read with this build's nm in one run.
bool readObjects(std::map<std::string, ObjectSymbols>& objects,
                 std::map<std::string, AreaSet>& definedIn) {
    std::ifstream list(fs::path(VELMORA_BINARY_DIR) / "engine/objects.txt");
    std::string command = std::string("'") + VELMORA_NM + "' -A -P -g";
    for (std::string object; std::getline(list, object);) {
        if (object.empty())
            continue;
        const std::string source = sourceOfObject(object);
        EXPECT_TRUE(tree().files().count(source)) << object << " has no source file in the tree";
        objects[object].source = source;
        command += " '" + object + "'";
    }
    if (objects.empty()) {
        ADD_FAILURE() << "no objects listed in engine/objects.txt of the build";
        return false;
    }
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << VELMORA_NM;
        return false;
    }
    char buffer[4096];
    std::string line;
    while (fgets(buffer, sizeof buffer, pipe)) {
        line += buffer;
        if (line.back() != '\n')
            continue;
        const size_t colon = line.find(": ");
        std::istringstream fields(line.substr(colon == std::string::npos ? 0 : colon + 2));
        std::string symbol, type;
        fields >> symbol >> type;
        const auto object =
            colon == std::string::npos ? objects.end() : objects.find(line.substr(0, colon));
        line.clear();
        if (object == objects.end() || type.size() != 1)
            continue;
        if (type == "U" || type == "w" || type == "v")
            object->second.undefined.insert(symbol);
        else
            definedIn[symbol] |= bit(areaOf(object->second.source));
    }
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command << " failed";
    return status == 0;
}

// What the includes promise, the objects keep: a call into a higher area, made through a
// declaration of one's own, still fails here.
TEST(Layering, ObjectsUseOnlySymbolsOfTheAreasTheirFilesMayReach) {
    std::map<std::string, ObjectSymbols> objects;
    std::map<std::string, AreaSet> definedIn;
    if (!readObjects(objects, definedIn))
        return;
    EXPECT_GT(objects.size(), 300u);
    for (const auto& [object, symbols] : objects) {
        const AreaSet allowed = allowedFor(symbols.source);
        for (const std::string& symbol : symbols.undefined) {
            const auto defined = definedIn.find(symbol);
            if (defined == definedIn.end() || (defined->second & allowed))
                continue;
            std::string where;
            for (int rank = 0; rank < static_cast<int>(areas().size()); ++rank) {
                if (defined->second & bit(rank))
                    where += (where.empty() ? "" : ", ") + areaName(rank);
            }
            ADD_FAILURE() << symbols.source << " (" << areaName(areaOf(symbols.source)) << ") uses "
                          << demangled(symbol) << ", defined in " << where;
        }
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
