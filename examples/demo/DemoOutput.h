#pragma once
// The demo's output folder. What a run writes there is listed, as it is written, in the folder's
// manifest (.manifest), so that the next run removes exactly that: a file a user put in the
// folder, or beside a text of the same name, is never removed or written over.

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace Demo {

class OutputFolder {
public:
    OutputFolder() = default;
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Makes the folder and its text/ folder where they are missing. False, with the reason in
    // `error`, when it cannot (a file of the folder's name is in the way, say).
    bool open(const std::string& path, std::string& error);
    const std::string& path() const { return m_path; }
    // The folder's real path, which an input must not lie in.
    const std::string& realPath() const { return m_realPath; }

    // Removes what the manifest lists, regular files only, and starts this run's manifest.
    // What lies in one of the kept paths (real paths: inputs the run refused for lying in the
    // folder) stays, and stays listed.
    bool removeEarlierOutput(const std::vector<std::string>& keptRealPaths, std::string& error);

    // Writes a text into text/ under its name or, when the name is taken by a file this run
    // wrote or the demo did not write, under the name with "-2", "-3", ... before the extension.
    // `written` is the name used, under text/.
    bool writeText(const std::string& name, const std::string& bytes, std::string& written,
                   std::string& error);
    // One of the demo's own files at the top of the folder (charsets.txt): written over.
    bool writeFile(const std::string& name, const std::string& bytes, std::string& error);
    // For a file another unit writes (the sheet): listed, and its path given.
    std::string claim(const std::string& name, std::string& error);

private:
    bool record(const std::string& entry, std::string& error);

    std::string m_path;
    std::string m_realPath;
    FILE* m_manifest = nullptr;
    std::set<std::string> m_usedTexts;
};

} // namespace Demo
